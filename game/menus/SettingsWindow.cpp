/*
 * Connects the settings widgets with the stored settings and the engine. Awake attaches the toggle
 * listeners, and OnEnable copies stored values back into the widgets each time the window is
 * enabled. Toggles write to the store as they change, while the volume is only tried out by
 * SetVolume and is stored by Save. SetPlayerControls works on the cars in the world and stores
 * nothing.
 */
#include "game/menus/SettingsWindow.h"

#include "engine/audio/audio_listener.h"
#include "engine/core/game_object.h"
#include "engine/engine.h"
#include "engine/kits/vehicle_controller.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"
#include "game/core/GameManager.h"
#include "game/core/Helper.h"

namespace {
constexpr const char* kVolumeKey = "MASTER_VOLUME";
constexpr const char* kQualityKey = "GRAPHICS_QUALITY";
constexpr const char* kLeftHandedKey = "LEFT_HANDED";
constexpr const char* kShowFpsKey = "ShowFps";

// Suits toggles that act as alternatives: the one switched off stays silent, so a change of choice
// runs only the action of the one switched on.
void WhenOn(const eng::Ref<eng::Toggle>& t, std::function<void()> action) {
    if (t)
        t->onValueChanged.AddListener([action](bool on) {
            if (on) action();
        });
}
}  // namespace

// Listeners are added here and not in OnEnable, where each new showing would add them again.
void SettingsWindow::Awake() {
    WhenOn(low, [this] { SetGraphicsQuality(0); });
    WhenOn(medium, [this] { SetGraphicsQuality(1); });
    WhenOn(high, [this] { SetGraphicsQuality(2); });
    WhenOn(leftHand, [this] { SetControlButtonsOrientation(true); });
    WhenOn(rightHand, [this] { SetControlButtonsOrientation(false); });
    // Unlike the alternatives above, this toggle stands alone, so both on and off are stored.
    if (showFps)
        showFps->onValueChanged.AddListener([this](bool on) {
            auto& store = engine().settings();
            store.SetInt(kShowFpsKey, on ? 1 : 0);
            store.Save();
        });
}

void SettingsWindow::OnEnable() {
    auto& store = engine().settings();
    // Each block runs only if its key exists, so a setting never stored leaves its widget as it
    // was.
    if (store.HasKey(kVolumeKey))
        if (auto* s = volumeSlider.get()) s->value = store.GetFloat(kVolumeKey);
    if (store.HasKey(kQualityKey)) {
        // All three are cleared first so that no old choice stays on; a stored level outside 0 to
        // 2 then leaves none selected.
        for (auto* t : {&low, &medium, &high})
            if (auto* tg = t->get()) tg->isOn = false;
        const int level = store.GetInt(kQualityKey);
        SetGraphicsQuality(level);
        eng::Toggle* chosen = level == 2   ? high.get()
                              : level == 1 ? medium.get()
                              : level == 0 ? low.get()
                                           : nullptr;
        if (chosen) chosen->isOn = true;
    }
    if (store.HasKey(kLeftHandedKey)) {
        for (auto* t : {&leftHand, &rightHand})
            if (auto* tg = t->get()) tg->isOn = false;
        const int left = store.GetInt(kLeftHandedKey);
        // Same scheme as for quality: 1 selects the left hand, 0 the right, and another value
        // neither.
        eng::Toggle* chosen = left == 1 ? leftHand.get() : left == 0 ? rightHand.get() : nullptr;
        if (chosen) chosen->isOn = true;
    }
    if (store.HasKey(kShowFpsKey))
        if (auto* t = showFps.get()) t->isOn = store.GetInt(kShowFpsKey) == 1;
}

void SettingsWindow::SetGraphicsQuality(int index) {
    // Applies the level at once; the value is put in the store here, without a call to the store's
    // Save.
    engine().platform().SetQualityLevel(index, false);
    engine().settings().SetInt(kQualityKey, index);
}

void SettingsWindow::SetVolume() {
    if (auto* s = volumeSlider.get()) eng::AudioListener::SetVolume(s->value);
}

void SettingsWindow::Save() {
    // Without a slider the volume now in use is stored, so saving does not change what is heard.
    const float v = volumeSlider ? volumeSlider->value : eng::AudioListener::volume();
    auto& store = engine().settings();
    store.SetFloat(kVolumeKey, v);
    store.Save();
    eng::AudioListener::SetVolume(v);
    if (messageText)
        Helper::ShowMessage(messageText.get(), "Settigns Saved Successfully!", kSavedColor,
                            kSavedMessageSeconds);
}

void SettingsWindow::SetPlayerControls(int controlsType) {
    // Accepts 0 for touch buttons and 1 for the steering wheel; other values leave the current
    // choice untouched.
    if (controlsType != 0 && controlsType != 1) return;
    steeringControlType = controlsType;
    const auto mode = controlsType == 1 ? eng::VehicleControlMode::SteeringWheel
                                        : eng::VehicleControlMode::TouchButtons;
    // Reaches only cars that exist at this moment; steeringControlType keeps the choice.
    for (auto* car : world().FindObjectsOfType<eng::VehicleController>(true))
        car->controlMode = mode;
}

void SettingsWindow::SetControlButtonsOrientation(bool lefthanded) {
    auto& store = engine().settings();
    // Stored as 1 or 0, the two values OnEnable looks for.
    store.SetInt(kLeftHandedKey, lefthanded ? 1 : 0);
    store.Save();
    GameManager::CustomDebugLog(std::to_string(store.GetInt(kLeftHandedKey)));
}

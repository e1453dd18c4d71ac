/*
 * Runs one level from set-up to result. SetUpLevel opens the stored level's layout and fills
 * playerCars; cars leave that list through RemovePlayerFromList or by being destroyed, and Update
 * starts the win once it is empty. LevelFailed starts the loss, which can still overrule a win
 * whose routine is waiting. The time scale is shared by the tutorial, the pause and the result
 * panels, so the waits around them use real time.
 */
#include "game/minigames/ClearTheLotHandler.h"

#include <algorithm>
#include <memory>

#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/engine.h"
#include "engine/platform/device_extras.h"
#include "engine/platform/log.h"
#include "engine/platform/random.h"
#include "engine/scene/scene_manager.h"
#include "engine/settings/settings_store.h"
#include "engine/ui/text.h"
#include "game/ads/KZT_AdsManager.h"
#include "game/core/Saturating.h"
#include "game/gen2/GameManagernew.h"
#include "game/gen2/KZT_SaveLoadnew.h"
#include "game/gen2/SaveDatanew.h"
#include "game/menus/MenuCommon.h"
#include "game/minigames/LevelDataCTL.h"
#include "game/minigames/RampPlayerCarHandler.h"

using menus::SetActive;

namespace {

// Level 0 pays 100 coins and level 4 pays 500.
int Reward(int levelNo) {
    return 100 + 100 * levelNo;
}

// Gives null when the prompt is empty or has no parent, so callers test the result before use.
eng::GameObject* Holder(const eng::Ref<eng::GameObject>& prompt) {
    if (!prompt) return nullptr;
    auto* parent = prompt->transform().parent();
    return parent ? &parent->gameObject() : nullptr;
}

}  // namespace

void ClearTheLotHandler::Awake() {
    OnMessage("Tutorial", [this] { Tutorial(); });
    TapInput = false;
    Instance = this;
    // SetUpLevel sets LevelNo before its first wait, and OnEnable reads LevelNo to decide whether
    // to start the tutorial.
    StartCoroutine(SetUpLevel());
    GameManagernew::Instance().ClearTheLOT_Completed = false;
}

void ClearTheLotHandler::OnEnable() {
    // This mode shows no adverts: the banners the menus left up come down.
    KZT_AdsManager::HideBanner();
    KZT_AdsManager::HideAdaptiveBanner();
    eng::DeviceExtras::SetSafeAreaSpriteShown(false);
    // This mode loads the second record on every visit until another mode marks it loaded.
    if (!GameManagernew::Instance().Initialized) {
        SaveDatanew::Instance = std::make_unique<SaveDatanew>();
        KZT_SaveLoadnew::LoadProgress();
    }
    if (LevelNo == 0) {
        SetActive(TapToPlayObj, false);
        if (auto* holder = Holder(TapToPlayObj)) holder->SetActive(false);
        Invoke("Tutorial", kTutorialDelay);
    }
}

void ClearTheLotHandler::OnDisable() {
    eng::DeviceExtras::SetSafeAreaSpriteShown(true);
}

int ClearTheLotHandler::LayoutCount() const {
    return Levels ? Levels->transform().childCount() : 0;
}

eng::Routine ClearTheLotHandler::SetUpLevel() {
    SetActive(LoadingPanel, true);
    const int stored = isDebug ? DebugLevelNo : engine().settings().GetInt(kLevelNoKey);
    const int layouts = LayoutCount();
    // With no layouts the clamp below would get an upper bound of -1, under its lower bound of 0,
    // which std::clamp does not allow.
    if (layouts == 0) {
        eng::LogWarning("Clear the lot: the scene has no level layouts");
        co_return;
    }
    // A stored level past the last layout (or below the first) plays the nearest layout: there
    // is no layout to open for it.
    LevelNo = std::clamp(stored, 0, layouts - 1);
    if (LevelNo != stored)
        eng::LogWarning("Clear the lot: level " + std::to_string(stored) +
                        " has no layout; playing level " + std::to_string(LevelNo));
    menus::SetText(LevelNoText, "LEVEL : " + std::to_string(LevelNo + 1));
    eng::GameObject& layout = Levels->transform().GetChild(LevelNo).gameObject();
    layout.SetActive(true);
    auto* data = layout.GetComponent<LevelDataCTL>();
    // There is no wait between setting this count and queueing the first car. Update treats a
    // positive count with an empty queue as a win, so a wait placed here would end the level at
    // once.
    CarsToSpawn = data ? data->CarToPark : 0;
    for (int i = 0; i < CarsToSpawn && SpawnPoint && !RampCarPrefab.empty(); ++i) {
        const int pick = engine().random().Range(0, static_cast<int>(RampCarPrefab.size()));
        eng::Transform& spawn = SpawnPoint->transform();
        // The queue runs back along the world's Z axis, whatever the spawn point's rotation: with
        // a gap of 6, the first three cars stand 0, 6 and 12 units behind it.
        eng::Vector3 at = spawn.position() - eng::Vector3::forward() * (CarsBtwDistance * i);
        eng::GameObject* car =
            world().Instantiate(RampCarPrefab[size_t(pick)], at, spawn.rotation(), &spawn);
        // Only cars that carry a handler join the queue and so count towards the win.
        if (auto* handler = car ? car->GetComponent<RampPlayerCarHandler>() : nullptr)
            playerCars.emplace_back(handler);
        // One car appears per frame, so Update already runs while the queue is filling.
        co_await eng::NextFrame{};
    }
    co_await countDownTimerDelay;
    SetActive(LoadingPanel, false);
}

void ClearTheLotHandler::Update() {
    // Cars whose object is gone (a crash knocked one into the removal volume) no longer wait.
    std::erase_if(playerCars, [](const eng::Ref<RampPlayerCarHandler>& c) { return !c; });
    // This holds on every frame after the last car has gone; isComplete turns the repeated calls
    // into no-ops.
    if (playerCars.empty() && CarsToSpawn > 0) LevelComplete();
    if (RampPlayerCarHandler::Destroyed) GameManagernew::Instance().ClearTheLOT_Completed = false;
}

void ClearTheLotHandler::Tutorial() {
    // The freeze lasts until a press reaches TapInputAction, which restores the time scale and
    // schedules the next freeze.
    eng::Time::SetTimeScale(0);
    SetActive(TutorialPanel, true);
    if (auto* holder = Holder(TapToPlayObj)) holder->SetActive(true);
}

void ClearTheLotHandler::TapInputAction(bool val) {
    // The flag is set on every level, before the tutorial check. The rest serves level 0 only, and
    // stops once the level is decided so that a late press cannot unfreeze a result panel.
    TapInput = val;
    if (LevelNo != 0 || !val || isComplete || isFailed) return;
    if (auto* holder = Holder(TapToPlayObj)) holder->SetActive(false);
    eng::Time::SetTimeScale(1);
    SetActive(TutorialPanel, false);
    // One freeze pending at a time: a second press during the play spell moves it, it does not
    // add another.
    CancelInvoke("Tutorial");
    Invoke("Tutorial", kTutorialDelay);
}

void ClearTheLotHandler::RemovePlayerFromList(RampPlayerCarHandler* car) {
    // Empty references go out with the given car. Removing the last one makes the next Update
    // start the win.
    std::erase_if(playerCars,
                  [car](const eng::Ref<RampPlayerCarHandler>& c) { return !c || c.get() == car; });
}

void ClearTheLotHandler::LevelComplete() {
    if (isComplete) return;
    isComplete = true;
    StartCoroutine(LevelCompleteRoutine());
}

// The win takes about four real seconds to settle. A crash in that time sets isFailed, which is
// tested before the effect and again before the coins are paid, so a level lost late pays nothing.
eng::Routine ClearTheLotHandler::LevelCompleteRoutine() {
    // A tutorial freeze still pending would otherwise stop the game during the win sequence.
    if (LevelNo == 0) CancelInvoke("Tutorial");
    co_await eng::WaitForSecondsRealtime{1};
    // The remaining action plays at one and a half times speed; the waits are in real time, so
    // they do not shrink with it.
    eng::Time::SetTimeScale(1.5f);
    TapInput = false;
    co_await eng::WaitForSecondsRealtime{1};
    if (!isFailed) SetActive(LevelCompleteEffect, true);
    co_await eng::WaitForSecondsRealtime{2};
    if (BG_Source) BG_Source->Stop();
    if (isFailed) {
        GameManagernew::Instance().ClearTheLOT_Completed = false;
        co_return;
    }
    const int reward = Reward(LevelNo);
    menus::SetText(LevelCompleteRewardText, std::to_string(reward));
    if (!SaveDatanew::Instance) SaveDatanew::Instance = std::make_unique<SaveDatanew>();
    SaveDatanew::Instance->Coins = SaturatingAdd(SaveDatanew::Instance->Coins, reward);
    // The coins are saved before the panel opens, so leaving from any of its buttons keeps them.
    KZT_SaveLoadnew::SaveProgress();
    LevelCompleteBlock();
}

void ClearTheLotHandler::LevelCompleteBlock() {
    eng::Time::SetTimeScale(0);
    // LevelNo is 0-based: with 5 layouts, level 4 is the last and has no next level to offer.
    if (LevelNo + 1 >= LayoutCount()) SetActive(NextBtnObj, false);
    SetActive(LevelCompletePanel, true);
}

// isComplete is not tested here, which lets a collision after the last car was sent still lose the
// level.
void ClearTheLotHandler::LevelFailed() {
    if (isFailed) return;
    isFailed = true;
    StartCoroutine(LevelFailedRoutine());
}

eng::Routine ClearTheLotHandler::LevelFailedRoutine() {
    TapInput = false;
    GameManagernew::Instance().ClearTheLOT_Completed = false;
    co_await eng::WaitForSecondsRealtime{2};
    if (BG_Source) BG_Source->Stop();
    GameManagernew::Instance().ClearTheLOT_Completed = false;
    eng::Time::SetTimeScale(0);
    SetActive(LevelFailPanel, true);
}

// LevelCompleteRoutine has already paid the reward once, so this adds only the second half: level
// 2 paid 300, gets 300 more, and the text shows 600. The text is refreshed on each press, but the
// coins go out once.
void ClearTheLotHandler::DOubleReward() {
    SetActive(CountdownForRewardedInterAd, false);
    LevelCompleteBlock();
    if (!SaveDatanew::Instance) return;
    menus::SetText(LevelCompleteRewardText, std::to_string(2 * Reward(LevelNo)));
    // This mode shows no adverts: the doubled reward is a plain bonus, paid once per level
    // however often the button is pressed.
    if (doubleRewardPaid_ || !isComplete || isFailed) return;
    doubleRewardPaid_ = true;
    SaveDatanew::Instance->Coins = SaturatingAdd(SaveDatanew::Instance->Coins, Reward(LevelNo));
    KZT_SaveLoadnew::SaveProgress();
}

void ClearTheLotHandler::SkipDoubleReward() {
    LevelCompleteBlock();
}

// Without a loaded record, sound counts as on.
bool ClearTheLotHandler::SoundOn() const {
    return !SaveDatanew::Instance || SaveDatanew::Instance->soundOn;
}

void ClearTheLotHandler::PlayClick() {
    if (SoundOn() && UISource && ClickClip) UISource->PlayOneShot(ClickClip);
}

void ClearTheLotHandler::PlayCarSkidSound() {
    if (SoundOn() && SfxSource && CarSkidClip) SfxSource->PlayOneShot(CarSkidClip);
}

void ClearTheLotHandler::PlayCarCrashSound() {
    if (SoundOn() && SfxSource && CarBlastClip) SfxSource->PlayOneShot(CarBlastClip);
}

void ClearTheLotHandler::PauseBtn() {
    PlayClick();
    eng::Time::SetTimeScale(0);
    if (BG_Source) BG_Source->Stop();
    SetActive(PausePanel, true);
}

void ClearTheLotHandler::ResumeBtn() {
    PlayClick();
    if (BG_Source) BG_Source->Play();
    eng::Time::SetTimeScale(1);
    SetActive(PausePanel, false);
}

void ClearTheLotHandler::HomeBtn() {
    PlayClick();
    // The pause and result panels leave the time scale at 0, so it is put back before the scene
    // changes.
    eng::Time::SetTimeScale(1);
    SetActive(LoadingPanel, true);
    SetActive(PausePanel, false);
    SetActive(LevelCompletePanel, false);
    SetActive(LevelFailPanel, false);
    GameManagernew::Instance().isLandscape = true;
    engine().scenes().LoadSceneAsync("LoadingBtwScenes");
}

// The stored level number is left alone, so the same layout opens again with newly drawn cars.
void ClearTheLotHandler::RestartBtn() {
    PlayClick();
    SetActive(PausePanel, false);
    SetActive(LevelCompletePanel, false);
    SetActive(LevelFailPanel, false);
    eng::Time::SetTimeScale(1);
    engine().scenes().LoadScene(engine().scenes().GetActiveScene().name);
}

// Reloads the current scene with the stored number raised by one, which SetUpLevel reads on the
// way in: a stored 3 becomes 4 and opens as "LEVEL : 5".
void ClearTheLotHandler::NextBtn() {
    PlayClick();
    SetActive(LoadingPanel, true);
    SetActive(PausePanel, false);
    SetActive(LevelCompletePanel, false);
    SetActive(LevelFailPanel, false);
    eng::Time::SetTimeScale(1);
    engine().scenes().LoadSceneAsync(engine().scenes().GetActiveScene().name);
    auto& store = engine().settings();
    store.SetInt(kLevelNoKey, store.GetInt(kLevelNoKey) + 1);
    store.Save();
}

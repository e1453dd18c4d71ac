/*
 * Counts its own frames and turns them into a rate. Animate drives it: it decides whether the
 * strip shows, has Build make the objects on the first frame that needs them, then counts calls
 * until kPeriod has passed and writes the text. A from_ of -1 means that no count is under way.
 */
#include "content/ui/fps_readout.h"

#include <cmath>
#include <string>

#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"

namespace content {

namespace {
constexpr int kReadoutOrder = 950;  // above the game's canvases and the save notice
}

eng::GameObject* FpsReadout::strip() const {
    eng::GameObject* root = root_.get();
    return root && root->activeSelf() ? root : nullptr;
}

void FpsReadout::Build(eng::World& w) {
    eng::GameObject* root = w.Create("FpsReadout");
    root->AddComponent<eng::Canvas>()->sortingOrder = kReadoutOrder;
    w.DontDestroyOnLoad(root);
    eng::GameObject* band = w.Create("FpsReadoutBand", &root->transform());
    auto* rt = band->AddComponent<eng::RectTransform>();
    rt->anchorMin = rt->anchorMax = {0.5f, 1};
    rt->pivot = {0.5f, 1};
    rt->anchoredPosition = {0, -4};
    rt->sizeDelta = {120, 30};
    auto* back = band->AddComponent<eng::Image>();
    back->color = eng::Color(0, 0, 0, 0.55f);
    back->raycastTarget = false;
    eng::GameObject* label = w.Create("FpsReadoutText", &band->transform());
    label->AddComponent<eng::RectTransform>()->Stretch();
    auto* text = label->AddComponent<eng::Text>();
    text->fontSize = 20;
    text->alignment = eng::TextAnchor::MiddleCenter;
    text->raycastTarget = false;
    text->text = "-- FPS";
    root_ = root;
    text_ = text;
}

bool FpsReadout::ShowSetting(const eng::SettingsStore& settings) {
    // The store's address is compared as well, since a different store could stand at the same
    // revision number.
    if (readFrom_ != &settings || readAt_ != settings.revision()) {
        showSetting_ = settings.GetInt(kKey, 0) == 1;
        readFrom_ = &settings;
        readAt_ = settings.revision();
    }
    return showSetting_;
}

void FpsReadout::Animate(eng::Engine& engine) {
    const bool on = forcedOn_ || ShowSetting(engine.settings());
    if (!on) {
        if (eng::GameObject* root = root_.get()) root->SetActive(false);
        // Dropping the count keeps the hidden time out of the first reading after the strip is
        // shown again.
        from_ = -1;
        return;
    }
    if (!root_) Build(engine.world());
    if (!root_->activeSelf()) root_->SetActive(true);
    const eng::Ticks now = engine.clock().realTicks();
    // The first frame only marks the start and is not counted, so frames_ holds the intervals
    // between frames.
    if (from_ < 0) {
        from_ = now;
        frames_ = 0;
        return;
    }
    ++frames_;
    const double span = eng::TicksToSeconds(now - from_);
    if (span < kPeriod) return;
    // Divides by the measured time, as the count ends on the first frame past kPeriod: 31 frames
    // in 0.516 s give 60.08, shown as "60 FPS".
    reading_ = frames_ / span;
    if (text_) text_->text = std::to_string(std::lround(reading_)) + " FPS";
    from_ = now;
    frames_ = 0;
}

}  // namespace content

#pragma once
// The frame-rate read-out a player can switch on: the settings key "ShowFps" (1 shows it; the
// settings window's "Show FPS" toggle) or --show-fps for one run. A small strip at the top
// centre of the screen ("FpsReadout", its text "FpsReadoutText") above every menu and level,
// showing the frames of the last half second of real time, as "60 FPS".

#include <cstdint>

#include "engine/core/game_object.h"
#include "engine/core/handle.h"
#include "engine/engine.h"
#include "engine/settings/settings_store.h"
#include "engine/ui/text.h"

namespace content {

class FpsReadout : public eng::EngineSystem {
public:
    static constexpr const char* kKey = "ShowFps";
    static constexpr double kPeriod = 0.5;  // seconds of real time per reading

    explicit FpsReadout(bool forcedOn = false) : forcedOn_(forcedOn) {}

    void Animate(eng::Engine& engine) override;

    // The strip while it is shown, else null.
    eng::GameObject* strip() const;
    // The last reading, frames per second (0 before the first).
    double reading() const { return reading_; }

private:
    void Build(eng::World& w);

    // Whether "ShowFps" is 1, as last read from the store at the revision beside it: the key
    // is looked at every frame, the store's keys only when one has changed.
    bool ShowSetting(const eng::SettingsStore& settings);

    bool forcedOn_;
    const eng::SettingsStore* readFrom_ = nullptr;
    std::uint64_t readAt_ = 0;
    bool showSetting_ = false;
    eng::Ref<eng::GameObject> root_;
    eng::Ref<eng::Text> text_;
    eng::Ticks from_ = -1;  // real time the current reading began
    int frames_ = 0;
    double reading_ = 0;
};

}  // namespace content

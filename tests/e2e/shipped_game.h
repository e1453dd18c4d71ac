#pragma once
// The whole game in a test's process, from the first scene, as the executable puts it
// together: the real build list, the run-wide advert components, the stand-in SDKs and the
// shipped remote document, played by the self-playing game (or by the test's own presses).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "content/autoplay/autoplay.h"
#include "content/build_list.h"
#include "content/game_setup.h"
#include "engine/engine.h"
#include "engine/input/input_system.h"
#include "engine/platform/log.h"
#include "engine/render/render_system.h"
#include "engine/services/ad_network.h"
#include "engine/services/consent.h"
#include "engine/services/review.h"
#include "game/core/GameManager.h"
#include "game/menus/LoadingSceneHandler.h"
#include "game/menus/MenuServices.h"
#include "support/headless_engine.h"

namespace shipped_game {

namespace fs = std::filesystem;

// The whole game in this process, from the first scene, as the executable puts it together.
struct ShippedGame {
    fs::path dir = test_support::FreshDir("e2e-adverts");
    eng::LogCapture quiet;
    std::unique_ptr<eng::Engine> engine;
    content::AutoPlay* autoplay = nullptr;
    eng::AdNetwork* net = nullptr;
    // Each request the ad network saw, with the scene that was active when it came.
    std::vector<std::pair<std::string, std::string>> requests;

    // `setup.headless` false: a game window (hidden) with its GL context, the frames still
    // stepped here on simulated time.
    // `play.levels` 0: no self-playing game, the test presses the buttons.
    explicit ShippedGame(content::GameSetup setup = {}, content::AutoPlayOptions play = {},
                         int memoryMb = 4096) {
        ResetRun();
        eng::EngineOptions o = test_support::HeadlessOptions(dir);
        o.platform.memoryMbOverride = memoryMb;
        o.headless = setup.headless;
        if (!setup.headless) {
            // No X server: SDL's offscreen driver gives a real GL context on EGL.
            if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY"))
                setenv("SDL_VIDEODRIVER", "offscreen", 0);
            setenv("SDL_AUDIODRIVER", "dummy", 0);
            setup.hiddenWindow = true;
            setup.width = 640;
            setup.height = 360;
        }
        engine = std::make_unique<eng::Engine>(o);
        content::InstallSystems(*engine, setup);
        content::RegisterBuildList(engine->scenes());
        if (play.levels > 0) autoplay = &engine->AddSystem<content::AutoPlay>(play);
        net = engine->GetSystem<eng::AdNetwork>();
        engine->scenes().LoadImmediately(0);
    }
    ~ShippedGame() {
        engine->Shutdown();
        engine.reset();
        ResetRun();
        fs::remove_all(dir);
    }
    static void ResetRun() {
        content::StartFreshRun();
        MenuServices::Reset();
        LoadingSceneHandler::SceneToLoad.clear();
    }
    std::string Scene() const { return engine->scenes().GetActiveScene().name; }
    void Frame() {
        engine->Step(1.0 / 60);
        for (; seen < net->History().size(); ++seen)
            requests.emplace_back(net->History()[seen], Scene());
        // An advert that opened (a refused show is in the history too, but never opens).
        const eng::AdNetwork::Overlay overlay = net->CurrentOverlay();
        if (overlay.visible && !advertUp)
            requests.emplace_back("opened " + std::string(eng::AdFormatName(overlay.format)),
                                  Scene());
        advertUp = overlay.visible;
    }
    size_t seen = 0;  // history entries taken into `requests`
    bool advertUp = false;
    // Frames until `done` holds or `seconds` of real time have passed; true if it holds.
    template <class Pred>
    bool RunUntil(Pred done, double seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60) && !done(); ++i) Frame();
        return done();
    }
    // A player's press, once no advert covers the screen.
    bool Press(const char* name) {
        if (!RunUntil([&] { return !engine->framesSuspended() && engine->world().Find(name); }, 15))
            return false;
        engine->GetSystem<eng::InputSystem>()->QueueClick(name);
        Frame();
        return true;
    }
    int Count(const std::string& prefix, const std::string& scene) const {
        int n = 0;
        for (const auto& [what, where] : requests)
            n += what.rfind(prefix, 0) == 0 && where == scene;
        return n;
    }
};

}  // namespace shipped_game

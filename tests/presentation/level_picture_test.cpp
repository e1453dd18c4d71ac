// The picture of a real level stays what it was while the renderer is made faster: career
// level 7 at fixed moments (the opening fly-by, and behind the car after "GO!"), in SUNNY and
// in CITY, against pictures stored in pictures/, within a colour level or two (a few edge
// pixels may differ more). SKV_WRITE_PICTURES=1 writes the stored pictures anew instead.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "content/build_list.h"
#include "content/game_setup.h"
#include "engine/render/render_system.h"
#include "game/core/EnvironmentEnum.h"
#include "game/core/GameManager.h"
#include "picture_file.h"
#include "support/headless_engine.h"

namespace fs = std::filesystem;

namespace {

TEST(LevelPicture, LevelSevenLooksAsStored) {
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY"))
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
    const fs::path stored = SKV_TEST_PICTURES;
    const bool write = std::getenv("SKV_WRITE_PICTURES") != nullptr;
    const struct {
        EnvironmentEnum env;
        double at;  // seconds of real time since the level opened
        const char* name;
    } shots[] = {{EnvironmentEnum::SUNNY, 4, "level7-sunny-flyby.png"},
                 {EnvironmentEnum::SUNNY, 14, "level7-sunny-go.png"},
                 {EnvironmentEnum::CITY, 4, "level7-city-flyby.png"},
                 {EnvironmentEnum::CITY, 14, "level7-city-go.png"}};
    for (const auto& shot : shots) {
        const fs::path dir = test_support::FreshDir("picture");
        const fs::path file = dir / shot.name;
        content::StartFreshRun();
        {
            eng::Engine engine(content::OfflineHeadlessOptions(dir));
            content::GameSetup setup;
            setup.width = 640;
            setup.height = 360;
            content::InstallSystems(engine, setup);
            content::RegisterBuildList(engine.scenes());
            GameManager& gm = GameManager::Instance();
            gm.Initialized = true;
            gm.currentGameMode = GameMode::CAREER;
            gm.CurrentLevel = 7;
            gm.currentSelectedEnvironment = shot.env;
            engine.scenes().LoadImmediately(engine.scenes().BuildIndexOf("GamePlay"));
            auto* rs = engine.GetSystem<eng::RenderSystem>();
            rs->RequestScreenshotAt(file, shot.at);
            engine.RunFor(shot.at + 0.05);
            const bool written = rs->lastScreenshotWritten();
            engine.Shutdown();
            if (!written) GTEST_SKIP() << "no offscreen GL context on this machine";
        }
        content::StartFreshRun();
        if (write) {
            fs::copy_file(file, stored / shot.name, fs::copy_options::overwrite_existing);
            fs::remove_all(dir);
            continue;
        }
        const presentation::Picture want = presentation::Load(stored / shot.name),
                                    got = presentation::Load(file);
        ASSERT_EQ(got.width, want.width) << shot.name;
        ASSERT_EQ(got.height, want.height) << shot.name;
        size_t off = 0;  // pixels more than two colour levels away
        double total = 0;
        for (size_t i = 0; i < got.rgba.size(); i += 4) {
            int d = 0;
            for (size_t c = 0; c < 3; ++c)
                d = std::max(d, std::abs(got.rgba[i + c] - want.rgba[i + c]));
            total += d;
            off += d > 2;
        }
        const double pixels = static_cast<double>(got.rgba.size() / 4);
        EXPECT_LE(off / pixels, 0.002) << shot.name << ": " << off << " pixels off";
        EXPECT_LE(total / pixels, 0.25) << shot.name << ": mean difference";
        fs::remove_all(dir);
    }
}

}  // namespace

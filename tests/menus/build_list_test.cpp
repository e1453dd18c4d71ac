// The game's build list: the indices the game's formulas and the first scene rely on, every
// scene the game opens by name, and a test's stand-in for one scene leaving the rest as built.

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "content/build_list.h"
#include "content/levels/level_file.h"
#include "engine/platform/log.h"
#include "game/core/Scenes.h"
#include "menu_fixture.h"

using menus_test::MenuRun;

namespace {

TEST(BuildList, ScenesSitAtTheIndicesTheGameReliesOn) {
    MenuRun run;
    const auto& scenes = run.engine->scenes();
    struct Row {
        const char* name;
        int index;
    };
    const Row rows[] = {
        {"FirstScene", 0},      {"Consent", 1},        {"SplashScreen", 2}, {"MainMenu", 3},
        {"PlayerSelection", 4}, {"LevelSelection", 5}, {"GamePlay", 6},     {"LoadingScene", 7},
    };
    for (const Row& r : rows) EXPECT_EQ(scenes.BuildIndexOf(r.name), r.index) << r.name;
    // Level n's geometry at n + 7 (career family) and n + 32 (GT stunts), as the controller
    // loads it.
    for (int n = 1; n <= levels::kCareerLevelCount; ++n)
        EXPECT_EQ(scenes.BuildIndexOf(LevelSceneName(false, n)), n + 7) << n;
    for (int n = 1; n <= levels::kGtLevelCount; ++n)
        EXPECT_EQ(scenes.BuildIndexOf(LevelSceneName(true, n)), n + 32) << n;
    // The modes' scenes come after the level ranges, wherever they join the list.
    for (const char* mode : {"GT_Level", "Zigzag", "Vandor_Mode", "StartCutScene"})
        EXPECT_GE(scenes.BuildIndexOf(mode), 43) << mode;
}

TEST(BuildList, EveryIndexAndNameIsTakenOnceAndEveryNamedSceneIsBuilt) {
    std::set<int> indices;
    std::set<std::string> names;
    for (const auto& entry : content::BuildList()) {
        EXPECT_TRUE(indices.insert(entry.index).second) << "index " << entry.index << " twice";
        EXPECT_TRUE(names.insert(entry.name).second) << entry.name << " twice";
        EXPECT_TRUE(entry.builder) << entry.name;
    }
    EXPECT_EQ(int(indices.size()), *indices.rbegin() + 1) << "a gap in the build list";
    for (int i = 0;; ++i) {
        auto name = SceneName(static_cast<Scenes>(i));
        if (name.empty()) break;
        EXPECT_TRUE(names.count(std::string(name))) << name << " is not in the build list";
    }
}

TEST(BuildList, AReplacedSceneKeepsItsPlaceAndTheOthersStayAsBuilt) {
    MenuRun run;
    auto& scenes = run.engine->scenes();
    const int count = scenes.sceneCountInBuildSettings();
    content::ReplaceBuildEntry(scenes, "MainMenu",
                               [](eng::SceneBuild& b) { b.world().Create("StandIn"); });
    EXPECT_EQ(scenes.BuildIndexOf("MainMenu"), 3);
    EXPECT_EQ(scenes.sceneCountInBuildSettings(), count);
    run.Open("MainMenu");
    EXPECT_EQ(run.ActiveScene(), "MainMenu");
    EXPECT_TRUE(run.Find("StandIn"));
    run.Open("LevelSelection");  // still the real scene
    EXPECT_TRUE(run.FindComponent<KZT_LevelSelection>());

    eng::LogCapture log;
    content::ReplaceBuildEntry(scenes, "NoSuchScene", [](eng::SceneBuild&) {});
    EXPECT_EQ(log.Count(eng::LogLevel::Error), 1);
    EXPECT_EQ(scenes.BuildIndexOf("NoSuchScene"), -1);
    EXPECT_EQ(scenes.sceneCountInBuildSettings(), count);
}

}  // namespace

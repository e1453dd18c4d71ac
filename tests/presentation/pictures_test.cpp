// Every picture a scene of the game names is one the game can draw: no widget of any scene in
// the build falls back to a plain colour because its picture is missing.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/build_list.h"
#include "content/game_setup.h"
#include "content/ui/icons.h"
#include "engine/core/world.h"
#include "engine/ui/image.h"
#include "engine/ui/sprite_library.h"
#include "game/core/GameManager.h"
#include "game/core/KZT_DailyRewards.h"
#include "game/menus/SplashLoadingScreen.h"
#include "game/stunt/KZT_GameController.h"
#include "tests/support/headless_engine.h"

namespace {

// The picture names one loaded scene holds: on its images and in the fields of the
// components that swap pictures in later (the calendar's cards, the fail panel's reasons,
// the loading screens' slides).
std::vector<std::string> NamedPictures(eng::World& world) {
    std::vector<std::string> names;
    for (auto* image : world.FindObjectsOfType<eng::Image>(true))
        if (!image->sprite.empty()) names.push_back(image->sprite);
    for (auto* cal : world.FindObjectsOfType<KZT_DailyRewards>(true)) {
        for (const auto& item : cal->rewards) names.push_back(item.rewardImage);
        for (const auto* n : {&cal->claimedSprite, &cal->unclaimedAvailableSprite,
                              &cal->claimedSpriteSmall, &cal->unclaimedAvailableSpriteSmall})
            names.push_back(*n);
    }
    for (auto* controller : world.FindObjectsOfType<KZT_GameController>(true))
        for (const auto& state : controller->States) names.push_back(state.Icon);
    for (auto* slides : world.FindObjectsOfType<SplashLoadingScreen>(true))
        names.insert(names.end(), slides->LoadingSprites.begin(), slides->LoadingSprites.end());
    return names;
}

TEST(Pictures, EverySceneOfTheBuildNamesOnlyPicturesTheGameHas) {
    const auto dir = test_support::FreshDir("pictures");
    {
        eng::Engine engine(test_support::HeadlessOptions(dir));
        content::InstallSystems(engine, {});
        content::RegisterBuildList(engine.scenes());
        std::vector<std::string> missing;
        int named = 0;
        for (int i = 0; i < engine.scenes().sceneCountInBuildSettings(); ++i) {
            const std::string scene = engine.scenes().NameOfBuildIndex(i);
            if (scene.empty()) continue;
            content::StartFreshRun();
            GameManager::Instance().CurrentLevel = 1;
            engine.scenes().LoadImmediately(i);
            for (const auto& name : NamedPictures(engine.world())) {
                ++named;
                if (name.empty() || !eng::SpriteLibrary::Shared().Find(name))
                    missing.push_back(scene + ": \"" + name + "\"");
            }
        }
        EXPECT_THAT(missing, testing::IsEmpty());
        // The walk saw the pictures it is meant to check, not an empty build.
        EXPECT_GE(named, static_cast<int>(icons::IconNames().size()));
    }
    std::filesystem::remove_all(dir);
}

// Pictures drawn from code are drawn when first looked up, once; a picture registered under
// the same name later replaces the painter.
TEST(Pictures, PaintedPicturesAreDrawnOnFirstLookUpOnly) {
    auto& sprites = eng::SpriteLibrary::Shared();
    int paints = 0;
    auto paint = [&paints] {
        ++paints;
        eng::SpriteImage img;
        img.width = img.height = 2;
        img.rgba.assign(16, 200);
        return img;
    };
    sprites.RegisterPainter("test_painted", paint);
    EXPECT_EQ(paints, 0) << "nothing is drawn before it is needed";
    const eng::SpriteImage* first = sprites.Find("test_painted");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->width, 2);
    EXPECT_EQ(sprites.Find("test_painted"), first);
    EXPECT_EQ(paints, 1);

    sprites.RegisterPainter("test_replaced", paint);
    eng::SpriteImage own;
    own.width = own.height = 1;
    own.rgba.assign(4, 9);
    sprites.Register("test_replaced", own);
    ASSERT_NE(sprites.Find("test_replaced"), nullptr);
    EXPECT_EQ(sprites.Find("test_replaced")->width, 1);
    EXPECT_EQ(paints, 1);
}

}  // namespace

// Start-up chain, splash, loading scene, stand-in mode scenes and the menu music.

#include "content/menus/menu_scenes.h"
#include "engine/audio/audio_source.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/ads/AdsConfigManager.h"
#include "game/ads/MyAdsManagernew.h"
#include "game/menus/KZT_SplashScreen.h"
#include "game/menus/SplashLoadingScreen.h"
#include "game/services/ScreenFader.h"
#include "menu_fixture.h"

using menus_test::MenuRun;

TEST(BootFlow, FirstSceneWalksThroughConsentAndSplashToTheMainMenu) {
    MenuRun run;
    run.Open("FirstScene");
    // The two waits bracket the changeover: FirstScene must still be up at 1.9 s and Consent must
    // have replaced it by 2.2 s.
    run.Run(1.9);
    EXPECT_EQ(run.ActiveScene(), "FirstScene");
    run.Run(0.3);
    EXPECT_EQ(run.ActiveScene(), "Consent");
    // The game's own consent panel asks first; accepting moves on to the splash.
    for (int frame = 0; frame < 120 && !run.Active("LocalConsent"); ++frame) run.Frame();
    // The polling loops stop after 120 frames whether or not the awaited thing appeared, so the
    // assertion after each loop turns a step that never comes into a failure instead of a hang.
    ASSERT_TRUE(run.Active("LocalConsent"));
    run.Click("ConsentAccept");
    for (int frame = 0; frame < 120 && run.ActiveScene() != "SplashScreen"; ++frame) run.Frame();
    ASSERT_EQ(run.ActiveScene(), "SplashScreen");
    // Checked on both sides of the 0.3 s run, so that the flag is seen to change because of the
    // splash and not because of an earlier scene.
    EXPECT_FALSE(GameManager::Instance().Initialized);
    run.Run(0.3);  // the splash loads the progress 0.2 s in
    EXPECT_TRUE(GameManager::Instance().Initialized);
    ASSERT_TRUE(SaveData::Instance);
    // The start-up app-open advert covers the splash for its five seconds; the splash's
    // frames stand still under it and go on to the menu once it closes.
    run.Run(3.0);
    // The splash has been up for about 3.3 s by now. With no advert over it, it reaches the menu
    // within 3.2 s, as SplashVisitedAgainKeepsTheLoadedProgressButStillMovesOn shows, so still
    // being here means its frames are held.
    EXPECT_EQ(run.ActiveScene(), "SplashScreen");
    ASSERT_TRUE(run.engine->framesSuspended()) << "the app-open advert is up";
    run.Run(5.0);
    EXPECT_EQ(run.ActiveScene(), "MainMenu");
    EXPECT_EQ(run.engine->platform().SleepTimeout(), eng::Platform::kSleepNever);
    // The run-wide components of the first scene came along, one of each.
    EXPECT_NE(AdsConfigManager::Instance, nullptr);
    EXPECT_EQ(run.engine->world().FindObjectsOfType<MyAdsManagernew>().size(), 1u);
    EXPECT_TRUE(ScreenFader::Instance);
    EXPECT_EQ(run.engine->world().FindObjectsOfType<AnalyticsEvents>().size(), 1u);
}

TEST(BootFlow, QualityTierFollowsDeviceMemory) {
    const struct {
        // The pairs 2199/2200 and 3199/3200 pin both thresholds to the megabyte: tier 0 below
        // 2200, tier 1 from there to 3199, tier 2 from 3200 up.
        int memoryMB, tier;
    } cases[] = {{2199, 0}, {2200, 1}, {3199, 1}, {3200, 2}, {1024, 0}, {8192, 2}};
    for (const auto& c : cases) {
        MenuRun run(c.memoryMB);
        // The starting level always differs from the expected one (0 when tier 2 is due, otherwise
        // 2), so a splash that left the level alone would fail every case.
        run.engine->platform().SetQualityLevel(c.tier == 2 ? 0 : 2, false);
        run.Open("SplashScreen");
        EXPECT_EQ(run.engine->platform().QualityLevel(), c.tier) << c.memoryMB << " MB";
        EXPECT_TRUE(run.engine->platform().LastQualityChangeApplied()) << c.memoryMB << " MB";
    }
}

TEST(BootFlow, SplashVisitedAgainKeepsTheLoadedProgressButStillMovesOn) {
    MenuRun run(2500);
    run.Progress(7, 321);
    // The address is kept only for comparison: a reload that produced a new object with equal
    // values would still be noticed.
    SaveData* loaded = SaveData::Instance.get();
    // 2500 MB belongs to tier 1, so starting from 0 shows that the splash still sets the quality
    // when the progress is already loaded.
    run.engine->platform().SetQualityLevel(0, false);
    run.Open("SplashScreen");
    run.Run(1.0);
    EXPECT_EQ(SaveData::Instance.get(), loaded);  // not reloaded
    EXPECT_EQ(run.engine->platform().QualityLevel(), 1);
    run.Run(2.2);
    EXPECT_EQ(run.ActiveScene(), "MainMenu");
}

TEST(BootFlow, SplashPicturesAndCaptionsCycle) {
    MenuRun run;
    eng::Ref<eng::Image> picture;
    eng::Ref<eng::Text> caption;
    run.engine->scenes().SetBuildEntry(run.testScene, "Cycles", [&](eng::SceneBuild& b) {
        auto* go = b.world().Create("Screen");
        auto* s = go->AddComponent<SplashLoadingScreen>();
        picture = b.world().Create("Picture", &go->transform())->AddComponent<eng::Image>();
        caption = b.world().Create("Caption", &go->transform())->AddComponent<eng::Text>();
        s->LoadingImage = picture;
        s->LoadingText = caption;
        // Three pictures at 4 s each and four captions at 3 s each both come round at 12 s, which
        // is why the timeline expects the first of each again after that.
        s->LoadingSprites = {"a", "b", "c"};
    });
    run.Open(run.testScene);
    // Pictures change every 4 s, captions every 3 s; each list starts over after its last.
    const struct {
        double at;  // seconds since the scene started
        const char* sprite;
        const char* text;  // fully typed by then
        bool fadingIn = false;
    } timeline[] = {{1.6, "a", "Loading Assets..."},  {4.6, "b", "Loading Textures..."},
                    {7.6, "b", "Loading Sounds..."},  {8.2, nullptr, nullptr},
                    {10.6, "c", "Loading Models..."}, {12.4, "a", nullptr, true},
                    {13.6, "a", "Loading Assets..."}};
    // Counts one frame at 60 per second as already elapsed once the scene is open, so that the
    // times in the table are measured from its start.
    double now = 1.0 / 60;
    for (const auto& step : timeline) {
        // Only the difference from the previous row is run. A null sprite or text skips that
        // check, as in the row at 8.2 s, just after the second picture change.
        run.Run(step.at - now);
        now = step.at;
        if (step.sprite) {
            EXPECT_EQ(picture->sprite, step.sprite) << "at " << step.at << " s";
        }
        if (step.text) {
            EXPECT_EQ(caption->text, step.text) << "at " << step.at << " s";
        }
        if (step.fadingIn) {
            // At 12.4 s the new pass is 0.4 s old, so the picture must still be darker and larger
            // than at rest.
            EXPECT_LT(picture->color.r, 1.0f);
            EXPECT_GT(picture->transform().localScale().x, 1.0f);
        }
    }
    // The fourth pass began at 12 s dark and enlarged; it is fully in by 14 s and fading
    // out again after 15 s.
    run.Run(14.5 - now);
    // 14.5 s lies midway between the end of the fade in and the start of the fade out; the next
    // second carries the picture to 15.5 s, half a second into the fade out.
    EXPECT_FLOAT_EQ(picture->color.r, 1.0f);
    EXPECT_NEAR(picture->transform().localScale().x, 1.0f, 1e-4);
    run.Run(1.0);
    EXPECT_LT(picture->color.r, 1.0f);
}

TEST(BootFlow, CaptionTypesInProgressively) {
    MenuRun run;
    eng::Ref<eng::Text> caption;
    run.engine->scenes().SetBuildEntry(run.testScene, "Cycles", [&](eng::SceneBuild& b) {
        // No picture or sprites are set here, so the caption has to type without them.
        auto* s = b.world().Create("Screen")->AddComponent<SplashLoadingScreen>();
        caption = b.world().Create("Caption")->AddComponent<eng::Text>();
        s->LoadingText = caption;
    });
    run.Open(run.testScene);
    run.Run(0.7);
    const std::string partial = caption->text;
    EXPECT_FALSE(partial.empty());
    EXPECT_LT(partial.size(), std::string("Loading Assets...").size());
    // Searching backwards from position 0 can match only at the very start, which makes this a
    // prefix test. An empty string would pass it, hence the separate check above.
    EXPECT_EQ(std::string("Loading Assets...").rfind(partial, 0), 0u) << partial;
}

TEST(BootFlow, LoadingSceneReloadsTheNamedSceneAfterAboutThreeSeconds) {
    MenuRun run;
    run.Open(6);
    ASSERT_EQ(menus_test::GameplayProbe::starts, 1);
    // Set before the loading scene is opened, since this is how that scene learns where to go
    // next.
    LoadingSceneHandler::SceneToLoad = "GamePlay";
    // At a tenth of normal speed a three-second wait would last thirty. Arriving within 3.3 s
    // shows that the slowdown does not stretch it.
    run.engine->clock().SetTimeScale(0.1f);  // a level end leaves the game slowed
    run.engine->scenes().LoadScene("LoadingScene");
    run.Frame();
    EXPECT_EQ(run.ActiveScene(), "LoadingScene");
    run.Run(2.9);
    EXPECT_EQ(run.ActiveScene(), "LoadingScene");
    run.Run(0.4);
    EXPECT_EQ(run.ActiveScene(), "GamePlay");
    // The active scene has the same name as at the beginning, so the second start is what proves
    // that it was built afresh.
    EXPECT_EQ(menus_test::GameplayProbe::starts, 2);
}

TEST(BootFlow, LoadingSceneWithNoSceneNamedStaysPut) {
    MenuRun run;
    run.Open("LoadingScene");
    // Five seconds is well past the usual wait of about three, so a load that was merely late
    // would still be caught.
    run.Run(5);
    EXPECT_EQ(run.ActiveScene(), "LoadingScene");
}

// Every mode is built now; a mode to come gets the stand-in first (here in place of one).
TEST(BootFlow, ModesNotBuiltYetSaySoAndLeadBackToSelection) {
    for (const char* scene : {"Vandor_Mode"}) {
        MenuRun run;
        // The entry is replaced before the load, because the builder registered at that moment is
        // the one that makes the scene.
        content::ReplaceBuildEntry(run.engine->scenes(), scene, BuildModeStandInScene(scene));
        run.Progress();
        run.engine->scenes().LoadScene(scene);
        run.Frame();
        run.Frame();
        ASSERT_EQ(run.ActiveScene(), scene);
        auto* message = run.Find("StandInMessage");
        ASSERT_NE(message, nullptr);
        EXPECT_EQ(message->GetComponent<eng::Text>()->text, "This mode is not available yet");
        run.Click("StandInBack");
        run.Run(0.2);
        EXPECT_EQ(run.ActiveScene(), "PlayerSelection") << scene;
    }
}

TEST(MenuMusic, OneSourceAcrossMenusAtTheVolumeOfTheScene) {
    MenuRun run;
    run.Progress();
    run.Open("MainMenu");
    run.Frame();
    ASSERT_TRUE(SoundsContinuer::Instance);
    // The reference turns false once its source is destroyed, so it can be tested after every
    // scene change, including the last one, where the music must be gone.
    eng::Ref<eng::AudioSource> music(
        SoundsContinuer::Instance->gameObject().GetComponent<eng::AudioSource>());
    ASSERT_TRUE(music);
    EXPECT_FLOAT_EQ(music->volume, 0.5f);
    EXPECT_TRUE(music->isPlaying());
    const struct {
        const char* scene;
        float volume;
    } visits[] = {{"PlayerSelection", 0.2f},
                  {"MainMenu", 0.5f},
                  {"LevelSelection", 0.5f},
                  {"PlayerSelection", 0.2f}};
    for (const auto& v : visits) {
        run.engine->scenes().LoadScene(v.scene);
        run.Frame();
        run.Frame();
        ASSERT_EQ(run.ActiveScene(), v.scene);
        ASSERT_TRUE(music) << v.scene;  // the first source survives, later copies go
        // The current instance must be the component beside the original source; a later copy
        // taking over would fail here even with a single one left.
        EXPECT_EQ(SoundsContinuer::Instance.get(),
                  music->gameObject().GetComponent<SoundsContinuer>());
        EXPECT_FLOAT_EQ(music->volume, v.volume) << v.scene;
        EXPECT_TRUE(music->isPlaying()) << v.scene;
        EXPECT_EQ(run.engine->world().FindObjectsOfType<SoundsContinuer>().size(), 1u) << v.scene;
    }
    run.engine->scenes().LoadScene("GamePlay");
    run.Frame();
    run.Frame();
    run.Frame();
    // Gameplay is where the menu music ends: the source that survived every menu is destroyed, not
    // just silenced.
    EXPECT_FALSE(music);
}

TEST(BootFlow, MenuScenesOpenedDirectlyLoadTheProgressThemselves) {
    for (std::string scene : {"MainMenu", "PlayerSelection", "LevelSelection"}) {
        MenuRun run;
        run.Progress(6, 321);  // on disk, then dropped from memory
        SaveData::Instance.reset();
        // The two other menus start with the flag already true but no data in memory, so they must
        // not rely on the flag alone; LevelSelection starts with it false and must end with it
        // true.
        GameManager::Instance().Initialized = scene != "LevelSelection";
        GameManager::Instance().currentGameMode = GameMode::CAREER;
        run.Open(scene);
        run.Run(0.5);
        ASSERT_TRUE(SaveData::Instance) << scene;
        EXPECT_EQ(SaveData::Instance->Coins, 321) << scene;
        EXPECT_EQ(SaveData::Instance->Level, 6) << scene;
        EXPECT_TRUE(GameManager::Instance().Initialized);
    }
}

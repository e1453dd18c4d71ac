// The main menu: reminders, reset, settings window, offers, exit dialogue and the buttons.

#include <cmath>
#include <functional>

#include "content/ui/fps_readout.h"
#include "engine/audio/audio_listener.h"
#include "engine/kits/vehicle_controller.h"
#include "engine/platform/atomic_file.h"
#include "engine/services/local_notifications.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"
#include "game/menus/CoinsRewardOfferwall.h"
#include "game/menus/KZT_MainMenu.h"
#include "game/menus/SettingsWindow.h"
#include "menu_fixture.h"

using menus_test::MenuRun;

namespace {

std::string TextOf(const MenuRun& run, const std::string& name) {
    auto* go = run.Find(name);
    auto* t = go ? go->GetComponent<eng::Text>() : nullptr;
    return t ? t->text : "<none>";
}

// The two reminder texts, compared letter by letter both with the logged requests and with the
// bodies of the scheduled notifications.
const char* kRecord = "Race against time! Can you set a new speed record?";
const char* kRamp = "Ramp up the excitement - new stunts, new thrills!";

}  // namespace

// The full-screen advert is requested only if the "MainMenu" switch is on and "HideAllAds" is off.
// The banner is requested once in all three cases, even in the one with "HideAllAds" on.
TEST(MainMenu, StartSequenceShowsCoinsAndAsksForAdvertsInOrder) {
    const struct {
        std::vector<std::string> switches;
        bool interstitial;
    } cases[] = {{{"MainMenu"}, true}, {{"MainMenu", "HideAllAds"}, false}, {{}, false}};
    for (const auto& c : cases) {
        MenuRun run;
        run.switchesOn = c.switches;
        run.Progress(1, 0);
        run.Open("MainMenu");
        run.Run(0.5);
        EXPECT_EQ(TextOf(run, "CoinText"), "0");
        EXPECT_EQ(run.log.bannersShown, 1);
        EXPECT_EQ(run.log.interstitials.size(), c.interstitial ? 1u : 0u);
        if (c.interstitial) {
            EXPECT_EQ(run.log.interstitials[0], "MainMenu");
        }
    }
}

// Reminders aim at 18, 4 and 8 o'clock, in that order, and a slot is used only if it lies at least
// two hours ahead on the same day. At 3:42 the slot at 18 is 15 hours away and the one at 8 is 5,
// while 4 o'clock is just one hour ahead and is left out. At 17:42 nothing remains, and no slot
// moves to the next day.
TEST(MainMenu, ReminderSlotsByHourOfDay) {
    const struct {
        int hour;
        std::vector<std::pair<std::string, int>> expected;  // text, hours ahead
    } cases[] = {
        {10, {{kRecord, 8}}},
        {1, {{kRecord, 17}, {kRecord, 3}, {kRamp, 7}}},
        {17, {}},
        {3, {{kRecord, 15}, {kRamp, 5}}},
        {7, {{kRecord, 11}}},
        {6, {{kRecord, 12}, {kRamp, 2}}},
        {18, {}},
        {23, {}},
    };
    for (const auto& c : cases) {
        MenuRun run;
        // The hour is copied into the function because the clock keeps calling it after this
        // statement.
        run.engine->clock().SetDateTimeSource([h = c.hour] {
            eng::LocalDateTime t;
            t.year = 2026, t.month = 12, t.day = 23, t.hour = h, t.minute = 42;
            return t;
        });
        run.Progress();
        run.Open("MainMenu");
        run.FindComponent<KZT_MainMenu>()->DispurseNotifications();
        // The two waits bracket the delay of one second: nothing after 0.9, everything after 1.2.
        run.Run(0.9);
        EXPECT_TRUE(run.log.reminders.empty()) << "reminders wait 1 s";
        run.Run(0.3);
        // Ends the test on a wrong count, since the loop reads one logged reminder for each
        // expected entry.
        ASSERT_EQ(run.log.reminders.size(), c.expected.size()) << c.hour << ":42";
        for (size_t i = 0; i < c.expected.size(); ++i) {
            const MenuReminder& r = run.log.reminders[i];
            EXPECT_EQ(r.text, c.expected[i].first) << c.hour;
            EXPECT_EQ(r.fireAfterHours, c.expected[i].second) << c.hour;
            EXPECT_EQ(r.title, "Skyvaulter");
            EXPECT_EQ(r.smallIcon, "small");
            EXPECT_EQ(r.largeIcon, "large");
            EXPECT_EQ(r.data, "From MainMenu");
            EXPECT_EQ(r.repeatEveryHours, 24);
        }
    }
}

// Goes one layer further than the slot test: the real scheduling function is used, and the result
// is read from the notification service instead of the log.
TEST(MainMenu, RemindersReachTheNotificationServiceOncePerSlot) {
    MenuRun run;
    // MenuRun puts a logging function in this place. It is exchanged before the menu opens, so no
    // request of this test ends up in the log.
    MenuServices::Get().ScheduleReminder = MenuServices::Real().ScheduleReminder;
    run.engine->clock().SetDateTimeSource([] {
        eng::LocalDateTime t;
        t.year = 2026, t.month = 12, t.day = 23, t.hour = 1, t.minute = 42, t.second = 5;
        return t;
    });
    run.Progress();
    run.Open("MainMenu");
    auto* menu = run.FindComponent<KZT_MainMenu>();
    menu->DispurseNotifications();
    run.Run(1.2);
    // The same three slots are scheduled again. Three entries instead of six show that the second
    // call replaced the first one's notifications.
    menu->DispurseNotifications();  // a second visit replaces, never doubles
    run.Run(1.2);
    const auto& scheduled = eng::LocalNotifications::Of(*run.engine).Scheduled();
    ASSERT_EQ(scheduled.size(), 3u);
    const struct {
        int hour;
        const char* body;
    } expected[] = {{18, kRecord}, {4, kRecord}, {8, kRamp}};
    for (const auto& e : expected) {
        // Looks the notifications up by hour, so the test does not depend on the order in which
        // the service lists them.
        auto it = std::find_if(
            scheduled.begin(), scheduled.end(),
            [&](const eng::LocalNotification& n) { return n.firstDelivery.hour == e.hour; });
        ASSERT_NE(it, scheduled.end()) << e.hour;
        EXPECT_EQ(it->body, e.body);
        EXPECT_EQ(it->title, "Skyvaulter");
        EXPECT_EQ(it->firstDelivery.day, 23);
        EXPECT_EQ(it->firstDelivery.minute, 42);  // counted from now, not the top of the hour
        // One day in seconds, 24 * 3600, matching the 24 hours requested in the slot test.
        EXPECT_EQ(it->repeatIntervalSeconds, 86400);
        EXPECT_EQ(it->customData, "From MainMenu");
    }
}

// Covers both answers of the dialogue. Declining must leave the coins alone, and accepting must
// reset the data in memory, the coin display and the file on disk.
TEST(MainMenu, ResetProgressBehindConfirmation) {
    MenuRun run;
    SaveData& save = run.Progress(12, 4200);
    save.players = {{"Street Comet", false}, {"Red Arrow", false}};
    // Writes the changed progress to disk first, so that the reset has an old file to deal with
    // and the reload at the end means something.
    KZT_SaveLoad::SaveProgress();
    run.Open("MainMenu");
    run.Run(0.5);
    EXPECT_EQ(TextOf(run, "CoinText"), "4200");

    run.Click("ResetButton");
    ASSERT_TRUE(run.Active("ResetDialog"));
    run.Click("ResetNo");  // keeping the progress changes nothing
    EXPECT_FALSE(run.Active("ResetDialog"));
    EXPECT_EQ(SaveData::Instance->Coins, 4200);

    run.Click("ResetButton");
    run.Click("ResetYes");
    // The checks below dereference the instance, so the reset must leave a usable object in place
    // and not a null pointer.
    ASSERT_TRUE(SaveData::Instance);
    EXPECT_EQ(SaveData::Instance->Coins, 0);
    EXPECT_EQ(SaveData::Instance->Level, 1);
    EXPECT_TRUE(SaveData::Instance->players.empty());
    EXPECT_EQ(TextOf(run, "CoinText"), "0");
    // A fresh load from disk agrees: the old file is gone.
    SaveData::Instance = std::make_unique<SaveData>();
    KZT_SaveLoad::LoadProgress();
    EXPECT_EQ(SaveData::Instance->Coins, 0);
    EXPECT_EQ(SaveData::Instance->Level, 1);
}

TEST(MainMenu, DailyCalendarOpensWhenARewardIsDueAndPaysIntoTheCoinDisplay) {
    MenuRun run;
    // The third argument leaves a daily reward due, which makes the panel open without a click.
    run.Progress(1, 40, false);
    run.Open("MainMenu");
    run.Run(0.5);
    ASSERT_TRUE(run.Active("DailyRewardsPanel"));
    EXPECT_EQ(TextOf(run, "TimeDueText"), "CLAIM YOUR REWARD!");
    EXPECT_EQ(run.input->ui().selected()->name, "DailyClaim");
    run.Click("DailyClaim");
    // The reward of the first day adds 100 to the 40 coins, and the coin text follows at once,
    // while the calendar is still open.
    EXPECT_EQ(SaveData::Instance->Coins, 140);
    EXPECT_EQ(TextOf(run, "CoinText"), "140");
    EXPECT_TRUE(run.Active("DailyCollect"));
    run.Click("DailyCollectOk");
    run.Click("DailyClose");
    EXPECT_FALSE(run.Active("DailyRewardsPanel"));
    run.Click("DailyButton");  // reopened on request, nothing more to claim today
    EXPECT_TRUE(run.Active("DailyRewardsPanel"));
    // The panel can be opened again at will, so it is the disabled claim button that prevents a
    // second payment on the same day.
    EXPECT_FALSE(run.Find("DailyClaim")->GetComponent<eng::Button>()->interactable);
}

// Press and release go into separate frames to form one complete key stroke. The check before them
// makes sure that the dialogue was not open already.
TEST(MainMenu, BackKeyOpensExitDialogue) {
    MenuRun run;
    run.Progress();
    run.Open("MainMenu");
    run.Run(0.5);
    EXPECT_FALSE(run.Active("ExitDialogue"));
    run.input->QueueKey(eng::KeyCode::Escape, true);
    run.Frame();
    run.input->QueueKey(eng::KeyCode::Escape, false);
    run.Frame();
    EXPECT_TRUE(run.Active("ExitDialogue"));
    run.Click("ExitNo");
    EXPECT_FALSE(run.Active("ExitDialogue"));
}

// The button follows the availability of a video in both directions, and one frame is enough for
// each change. It must vanish again when the video is gone, or a click would ask for something
// that cannot be played.
TEST(MainMenu, VideoButtonOnlyWhileAVideoIsReady) {
    MenuRun run;
    run.Progress();
    run.Open("MainMenu");
    run.Frame();
    EXPECT_FALSE(run.Active("VideoButton"));
    run.videoReady = true;
    run.Frame();
    EXPECT_TRUE(run.Active("VideoButton"));
    run.videoReady = false;
    run.Frame();
    EXPECT_FALSE(run.Active("VideoButton"));
}

// No click is needed, because the play button is selected when the menu opens and Return presses
// it. The menu must still be there about 2.3 seconds after the key and be replaced after about
// 2.7, which leaves time for the caption to be typed out.
TEST(MainMenu, PlayByKeyboardOpensTheSelectionAfterTheLoadingOverlay) {
    MenuRun run;
    run.Progress();
    run.Open("MainMenu");
    run.Run(0.2);
    run.input->QueueKey(eng::KeyCode::Return, true);
    run.Frame();
    run.input->QueueKey(eng::KeyCode::Return, false);
    run.Frame();
    EXPECT_TRUE(run.Active("LoadingScreen"));
    EXPECT_GE(run.log.bannersHidden, 1);
    run.Run(1.7);  // the overlay's caption has typed itself in
    EXPECT_EQ(TextOf(run, "LoadingCaption"), "Loading Assets...");
    EXPECT_FALSE(run.Find("LoadingPicture")->GetComponent<eng::Image>()->sprite.empty());
    run.Run(0.6);
    EXPECT_EQ(run.ActiveScene(), "MainMenu");
    run.Run(0.4);
    EXPECT_EQ(run.ActiveScene(), "PlayerSelection");
}

TEST(MainMenu, RateAndMoreGamesOpenStorePages) {
    MenuRun run;
    run.Progress();
    run.Open("MainMenu");
    run.Click("RateButton");
    run.Click("MoreGamesButton");
    // The platform object records the requested addresses in the order of the clicks. The expected
    // values are taken from the package id and the menu's own field, so the test holds for any
    // value of either.
    const auto& urls = run.engine->platform().OpenedUrls();
    ASSERT_EQ(urls.size(), 2u);
    EXPECT_EQ(urls[0], "market://details?id=" + run.engine->platform().PackageId());
    EXPECT_EQ(urls[1], run.FindComponent<KZT_MainMenu>()->moreGamesPage);
}

// The stored choices must reach both the toggles and the platform when the window is shown. In
// each case exactly one quality toggle and one hand toggle may be on.
TEST(SettingsWindowTest, ShowingTheWindowRestoresStoredValues) {
    const struct {
        int quality;
        int leftHanded;
        const char* on;  // the only quality toggle on
        const char* hand;
    } cases[] = {{1, 1, "QualityMedium", "LeftHanded"},
                 {0, 0, "QualityLow", "RightHanded"},
                 {2, 1, "QualityHigh", "LeftHanded"}};
    for (const auto& c : cases) {
        MenuRun run;
        auto& store = run.engine->settings();
        store.SetFloat("MASTER_VOLUME", 0.3f);
        store.SetInt("GRAPHICS_QUALITY", c.quality);
        store.SetInt("LEFT_HANDED", c.leftHanded);
        // Starts the platform at a level other than the stored one: 2 for the stored levels 0 and
        // 1, and 0 for the stored level 2. Otherwise the check of the level below would pass even
        // if the window applied nothing.
        run.engine->platform().SetQualityLevel(c.quality == 2 ? 0 : 2, true);
        run.Progress();
        run.Open("MainMenu");
        run.Click("SettingsButton");
        ASSERT_TRUE(run.Active("SettingsWindow"));
        for (const char* name : {"QualityLow", "QualityMedium", "QualityHigh"})
            EXPECT_EQ(run.Find(name)->GetComponent<eng::Toggle>()->isOn, std::string(name) == c.on)
                << name << " for quality " << c.quality;
        for (const char* name : {"LeftHanded", "RightHanded"})
            EXPECT_EQ(run.Find(name)->GetComponent<eng::Toggle>()->isOn,
                      std::string(name) == c.hand);
        EXPECT_EQ(run.engine->platform().QualityLevel(), c.quality);
        // The call above passed true, so false here shows that the window made its own quality
        // change and passed false for that argument.
        EXPECT_FALSE(run.engine->platform().LastQualityChangeApplied());
        EXPECT_FLOAT_EQ(run.Find("VolumeSlider")->GetComponent<eng::Slider>()->value, 0.3f);
    }
}

// Quality and steering hand are stored as soon as their toggle is clicked, whereas the volume is
// heard at once but stored only by the save button.
TEST(SettingsWindowTest, TogglesSliderAndSaveStoreTheChoices) {
    MenuRun run;
    run.Progress();
    run.Open("MainMenu");
    run.Click("SettingsButton");
    run.Click("QualityLow");
    EXPECT_EQ(run.engine->platform().QualityLevel(), 0);
    // The fallback of -1 tells a stored 0 from a missing key, since a plain 0 would pass in both
    // cases.
    EXPECT_EQ(run.engine->settings().GetInt("GRAPHICS_QUALITY", -1), 0);
    run.Click("LeftHanded");
    EXPECT_EQ(run.engine->settings().GetInt("LEFT_HANDED", -1), 1);
    run.Click("RightHanded");
    EXPECT_EQ(run.engine->settings().GetInt("LEFT_HANDED", -1), 0);

    run.Find("VolumeSlider")->GetComponent<eng::Slider>()->SetValue(0.4f);
    EXPECT_FLOAT_EQ(eng::AudioListener::volume(), 0.4f);  // live while dragging
    EXPECT_FALSE(run.engine->settings().HasKey("MASTER_VOLUME"));
    run.Click("SettingsSave");
    EXPECT_FLOAT_EQ(run.engine->settings().GetFloat("MASTER_VOLUME"), 0.4f);
    auto* message = run.Find("SettingsMessage")->GetComponent<eng::Text>();
    EXPECT_TRUE(message->gameObject().activeInHierarchy());
    EXPECT_EQ(message->text, "Settigns Saved Successfully!");
    EXPECT_FLOAT_EQ(message->color.g, 235.0f / 255.0f);
    // The message hides itself again without a click, and 2.5 seconds must be enough for that.
    run.Run(2.5);
    EXPECT_FALSE(message->gameObject().activeInHierarchy());
}

// The frame-rate read-out: the settings' "Show FPS" stores "ShowFps" and the read-out follows
// it over every scene; --show-fps shows it for one run without touching the settings.
TEST(FpsReadoutTest, ShowFpsToggleIsStoredAndTheReadoutFollowsItAcrossScenes) {
    MenuRun run;
    run.engine->AddSystem<content::FpsReadout>();
    run.Progress();
    run.Open("MainMenu");
    run.Run(1);
    EXPECT_FALSE(run.Active("FpsReadout"));
    run.Click("SettingsButton");
    run.Click("ShowFpsToggle");
    EXPECT_EQ(run.engine->settings().GetInt("ShowFps", -1), 1);
    // Gives the read-out time to finish a measurement with the new setting before its text is
    // compared. Run advances at 60 frames per second, hence the expected number.
    run.Run(1.2);
    ASSERT_TRUE(run.Active("FpsReadout"));
    EXPECT_EQ(run.Find("FpsReadoutText")->GetComponent<eng::Text>()->text, "60 FPS");
    run.Open("PlayerSelection");
    // A different frame rate in the next scene shows that the number is measured afresh and not
    // carried over from the menu.
    run.engine->RunFor(1.2, 30);
    ASSERT_TRUE(run.Active("FpsReadout")) << "over every scene";
    EXPECT_EQ(run.Find("FpsReadoutText")->GetComponent<eng::Text>()->text, "30 FPS");
    run.Open("MainMenu");
    run.Click("SettingsButton");
    EXPECT_TRUE(run.Find("ShowFpsToggle")->GetComponent<eng::Toggle>()->isOn)
        << "the window shows the stored choice";
    run.Click("ShowFpsToggle");
    EXPECT_EQ(run.engine->settings().GetInt("ShowFps", -1), 0);
    EXPECT_FALSE(run.Active("FpsReadout"));
}

// The argument true shows the read-out although the setting is absent. The last check makes sure
// that this did not write the key, or the read-out would also appear in later runs.
TEST(FpsReadoutTest, ShownForOneRunLeavesTheSettingsAlone) {
    MenuRun run;
    auto& readout = run.engine->AddSystem<content::FpsReadout>(true);
    run.Progress();
    run.Open("MainMenu");
    run.engine->RunFor(2, 24);
    ASSERT_TRUE(run.Active("FpsReadout"));
    EXPECT_NEAR(readout.reading(), 24, 0.01);
    EXPECT_EQ(run.Find("FpsReadoutText")->GetComponent<eng::Text>()->text, "24 FPS");
    EXPECT_FALSE(run.engine->settings().HasKey("ShowFps"));
}

// However "ShowFps" changes (set, set to another type or value, deleted, all deleted), the
// read-out shows from the next frame exactly while it holds the integer 1.
TEST(FpsReadoutTest, FollowsEveryChangeOfTheSettingFromTheNextFrame) {
    MenuRun run;
    auto& readout = run.engine->AddSystem<content::FpsReadout>();
    eng::SettingsStore& settings = run.engine->settings();
    struct Step {
        const char* what;
        std::function<void()> change;
        bool shown;
    };
    // The steps build on each other: each one starts from the setting that the step before left
    // behind, so their order matters. "Another key" must leave the read-out visible, and the
    // string "1" must hide it because the type has to match as well as the value.
    const Step steps[] = {
        {"unset", [] {}, false},
        {"set to 1", [&] { settings.SetInt("ShowFps", 1); }, true},
        {"another key", [&] { settings.SetInt("Volume", 3); }, true},
        {"a string", [&] { settings.SetString("ShowFps", "1"); }, false},
        {"1 again", [&] { settings.SetInt("ShowFps", 1); }, true},
        {"2", [&] { settings.SetInt("ShowFps", 2); }, false},
        {"1 once more", [&] { settings.SetInt("ShowFps", 1); }, true},
        {"deleted", [&] { settings.DeleteKey("ShowFps"); }, false},
        {"1 after deletion", [&] { settings.SetInt("ShowFps", 1); }, true},
        {"all deleted", [&] { settings.DeleteAll(); }, false},
    };
    for (const Step& s : steps) {
        s.change();
        // One single frame after each change, so a read-out that reacted later would fail.
        run.engine->Step(1.0 / 60);
        // The strip exists only while the read-out is shown, so a null pointer stands for hidden.
        EXPECT_EQ(readout.strip() != nullptr, s.shown) << s.what;
    }
}

// Each completed video pays 1000 coins: 250 become 1250 and then 2250. The offer can be used again
// after the reward window is closed, but each payment needs its own callback.
TEST(Offers, CoinOfferPaysOncePerWatchedVideo) {
    MenuRun run;
    run.Progress(1, 250);
    run.Open("MainMenu");
    run.Run(0.3);
    EXPECT_FALSE(run.Active("CoinOffer"));  // no video, no offer
    run.videoReady = true;
    run.Run(0.2);
    ASSERT_TRUE(run.Active("CoinOffer"));
    run.Click("CoinOfferWatch");
    ASSERT_EQ(run.log.pendingRewards.size(), 1u);
    EXPECT_EQ(SaveData::Instance->Coins, 250);  // nothing until the video completes
    // Plays the part of the advert service. Until this callback is called, the coins must not
    // move.
    run.log.pendingRewards[0]();
    EXPECT_EQ(SaveData::Instance->Coins, 1250);
    EXPECT_TRUE(run.Active("CoinReward"));
    EXPECT_EQ(TextOf(run, "CoinRewardText"), "Congrats! You have got 1000 Coins.");
    // An empty object is filled from disk, so the new balance must have been written by the reward
    // itself and not by a later save.
    SaveData::Instance = std::make_unique<SaveData>();
    KZT_SaveLoad::LoadProgress();
    EXPECT_EQ(SaveData::Instance->Coins, 1250);  // saved

    run.Click("CoinRewardOk");
    EXPECT_EQ(TextOf(run, "CoinText"), "1250");
    run.Run(0.2);
    run.Click("CoinOfferWatch");
    ASSERT_EQ(run.log.pendingRewards.size(), 2u);
    run.log.pendingRewards[1]();
    EXPECT_EQ(SaveData::Instance->Coins, 2250);
}

// The action attached to this offer unlocks the second vehicle. The lock is checked before and
// after the callback, so an unlock at the click would be noticed. Unlike the coin offer, this one
// cannot be repeated: its button is disabled afterwards.
TEST(Offers, SpecialOfferRunsItsActionsOnlyAfterTheVideo) {
    MenuRun run;
    SaveData& save = run.Progress();
    save.players = {{"Street Comet", false}, {"Red Arrow", true}};
    run.Open("MainMenu");
    run.Run(0.2);
    ASSERT_TRUE(run.Active("SpecialOffer"));  // shown without asking for a video
    run.Click("SpecialOfferWatch");
    ASSERT_EQ(run.log.pendingRewards.size(), 1u);
    EXPECT_TRUE(SaveData::Instance->players[1].Locked);
    run.log.pendingRewards[0]();
    EXPECT_FALSE(SaveData::Instance->players[1].Locked);
    EXPECT_FALSE(run.Find("SpecialOfferWatch")->GetComponent<eng::Button>()->interactable);
}

// The window gets no pointer to the car, and the car's object is inactive, so the window has to
// find cars in the scene by itself, including those that are switched off.
TEST(SettingsWindowTest, SteeringControlTypeReachesTheCars) {
    MenuRun run;
    eng::Ref<eng::VehicleController> car;
    SettingsWindow* win = nullptr;
    run.engine->scenes().SetBuildEntry(run.testScene, "Garage", [&](eng::SceneBuild& b) {
        auto* carGo = b.world().Create("Car");
        carGo->SetActive(false);  // parked: only its settings matter here
        car = carGo->AddComponent<eng::VehicleController>();
        win = b.world().Create("Settings")->AddComponent<SettingsWindow>();
    });
    run.Open(run.testScene);
    const struct {
        int type;
        eng::VehicleControlMode mode;
    } steps[] = {{1, eng::VehicleControlMode::SteeringWheel},
                 {2, eng::VehicleControlMode::SteeringWheel},  // unknown: nothing changes
                 {0, eng::VehicleControlMode::TouchButtons},
                 {-1, eng::VehicleControlMode::TouchButtons}};
    for (const auto& s : steps) {
        win->SetPlayerControls(s.type);
        EXPECT_EQ(car->controlMode, s.mode) << s.type;
    }
}

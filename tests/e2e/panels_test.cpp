// Panels of the shipped game, pressed as a player presses them, in the real scenes.
#include <string>
#include <vector>

#include "e2e/shipped_game.h"
#include "engine/kits/active_vehicle.h"
#include "engine/kits/vehicle_controller.h"
#include "engine/services/local_notifications.h"
#include "engine/ui/button.h"
#include "engine/ui/toggle.h"
#include "game/ads/KZT_AdsManager.h"
#include "game/core/GameManager.h"
#include "game/core/KZT_SaveLoad.h"
#include "game/core/SaveData.h"
#include "game/menus/SettingsWindow.h"

namespace {

using shipped_game::ShippedGame;

// A run on the main menu with the progress of earlier play (the daily reward of today taken),
// offline so no advert comes between the presses.
struct MenuVisit {
    ShippedGame game;
    explicit MenuVisit(bool online = false) : game(Setup(), NoAutoplay()) {
        game.engine->platform().SetNetworkOverride(online);
        SaveData& save = *SaveData::Instance;
        save.dailyRewardsData.lastRewardClaimTime =
            eng::FormatLocalDateTime(game.engine->clock().Now());
        KZT_SaveLoad::SaveProgress();
        GameManager::Instance().Initialized = true;
        game.engine->scenes().LoadImmediately(game.engine->scenes().BuildIndexOf("MainMenu"));
        game.RunUntil([] { return false; }, 1.5);
    }
    static content::GameSetup Setup() { return {}; }
    static content::AutoPlayOptions NoAutoplay() {
        content::AutoPlayOptions o;
        o.levels = 0;
        return o;
    }
};

// The steering control is chosen in the settings; the choice is not stored but holds for the
// run: the next level drives with the steering wheel instead of the < > buttons.
TEST(ShippedPanels, TheSteeringWheelChosenInTheSettingsDrivesTheNextLevel) {
    // Declared before the game: the listener still hears the keys stored as the game shuts
    // down at the end of the test.
    std::vector<std::string> stored;
    MenuVisit visit;
    ShippedGame& game = visit.game;
    game.engine->settings().SetChangeListener(
        [&](const std::string& key) { stored.push_back(key); });
    ASSERT_TRUE(game.Press("SettingsButton"));
    ASSERT_TRUE(game.Press("SteeringWheelToggle"));
    ASSERT_TRUE(game.Press("SettingsClose"));
    game.RunUntil([] { return false; }, 0.5);
    EXPECT_EQ(SettingsWindow::steeringControlType, 1);
    EXPECT_TRUE(stored.empty()) << "nothing stored, first: " << (stored.empty() ? "" : stored[0]);

    GameManager& gm = GameManager::Instance();
    gm.currentGameMode = GameMode::CAREER;
    gm.CurrentLevel = 1;
    game.engine->scenes().LoadImmediately(game.engine->scenes().BuildIndexOf("GamePlay"));
    ASSERT_TRUE(game.RunUntil(
        [] {
            auto* car = eng::ActiveVehicle::Get();
            return car && car->canControl;
        },
        30))
        << "the level's GO";
    game.RunUntil([] { return false; }, 0.2);
    EXPECT_NE(game.engine->world().Find("SteeringWheel"), nullptr) << "the wheel on screen";
    EXPECT_EQ(game.engine->world().Find("SteerLeft"), nullptr) << "the < > buttons hidden";

    // Back in the settings the wheel is the one shown as chosen.
    game.engine->scenes().LoadImmediately(game.engine->scenes().BuildIndexOf("MainMenu"));
    game.RunUntil([] { return false; }, 1.5);
    ASSERT_TRUE(game.Press("SettingsButton"));
    auto* wheel = game.engine->world().Find("SteeringWheelToggle");
    ASSERT_NE(wheel, nullptr);
    EXPECT_TRUE(wheel->GetComponent<eng::Toggle>()->isOn);
}

bool Locked(ShippedGame& game, const char* modeButton) {
    eng::GameObject* btn = game.engine->world().Find(modeButton);
    if (!btn) return false;
    eng::GameObject* cover = btn->FindChild("Lock");
    return !btn->GetComponent<eng::Button>()->interactable || (cover && cover->activeSelf());
}

// Free drive opens for two watched rewarded videos before career level 5; the modes gated by
// the career (time trial: level 10 or three videos) and by the super-hero markers (monster
// truck, hero time, zigzag) stay locked; the count is kept in the save for the next visit.
TEST(ShippedPanels, WatchedVideosUnlockFreeDriveWhileLevelAndMarkerGatesHold) {
    MenuVisit visit(true);
    ShippedGame& game = visit.game;
    game.RunUntil([] { return false; }, 12);  // the menu's interstitial; rewarded loads asked
    game.engine->scenes().LoadImmediately(game.engine->scenes().BuildIndexOf("PlayerSelection"));
    game.RunUntil([] { return false; }, 1);
    ASSERT_TRUE(game.Press("SelectVehicle"));
    game.RunUntil([] { return false; }, 4);  // the mode panel's 3 s behind the loading overlay
    for (int video = 1; video <= 2; ++video) {
        ASSERT_TRUE(game.RunUntil([] { return KZT_AdsManager::IsVideoAvailable(); }, 20))
            << "video " << video << " loaded";
        ASSERT_TRUE(game.Press("ModeFreeVideo")) << video;
        game.RunUntil([] { return false; }, 6.5);  // watched to the end, the reward given
        EXPECT_EQ(Locked(game, "ModeFree"), video < 2) << "after video " << video;
    }
    EXPECT_EQ(game.engine->world().Find("ModeFreeVideo"), nullptr) << "its watch button goes";
    for (const char* gated :
         {"ModeTimeTrial", "ModeGtStunts", "ModeMonster", "ModeSuperHeroTime", "ModeZigzag"})
        EXPECT_TRUE(Locked(game, gated)) << gated;
    ASSERT_FALSE(SaveData::Instance->gameModes.empty());
    EXPECT_EQ(SaveData::Instance->gameModes[0].modeName, "FREE");
    EXPECT_FALSE(SaveData::Instance->gameModes[0].isLocked);

    // The next visit loads the saved state: free drive stays open, the rest stays locked.
    game.engine->scenes().LoadImmediately(game.engine->scenes().BuildIndexOf("PlayerSelection"));
    game.RunUntil([] { return false; }, 1);
    ASSERT_TRUE(game.Press("SelectVehicle"));
    ASSERT_TRUE(
        game.RunUntil([&] { return game.engine->world().Find("ModeFree") != nullptr; }, 10));
    EXPECT_FALSE(Locked(game, "ModeFree"));
    EXPECT_TRUE(Locked(game, "ModeTimeTrial"));
}

}  // namespace

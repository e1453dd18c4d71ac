// Panels of the shipped game, pressed as a player presses them, in the real scenes.
#include <string>
#include <vector>

#include "e2e/shipped_game.h"
#include "engine/kits/active_vehicle.h"
#include "engine/kits/vehicle_controller.h"
#include "engine/services/local_notifications.h"
#include "engine/ui/toggle.h"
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
    explicit MenuVisit(content::AutoPlayOptions play = NoAutoplay()) : game(Setup(), play) {
        game.engine->platform().SetNetworkOverride(false);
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
    MenuVisit visit;
    ShippedGame& game = visit.game;
    std::vector<std::string> stored;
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

}  // namespace

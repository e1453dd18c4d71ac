#include "content/autoplay/autoplay.h"

#include <cstdio>

#include "content/autoplay/route_driver.h"
#include "content/levels/level_file.h"
#include "engine/core/world.h"
#include "engine/input/input_system.h"
#include "engine/kits/active_vehicle.h"
#include "engine/kits/vehicle_controller.h"
#include "engine/platform/log.h"
#include "engine/platform/text_format.h"
#include "engine/ui/selectable.h"
#include "game/core/GameManager.h"
#include "game/core/SaveData.h"
#include "game/core/ShippedData.h"

namespace content {
namespace {

bool Visible(eng::Engine& engine, const char* name) { return engine.world().Find(name) != nullptr; }

// On screen, and a button that takes presses now (a claimed reward's button stays in view).
bool Pressable(eng::Engine& engine, const char* name) {
    eng::GameObject* go = engine.world().Find(name);
    if (!go) return false;
    auto* s = go->GetComponent<eng::Selectable>();
    return !s || s->IsInteractable();
}

int Coins() { return SaveData::Instance ? SaveData::Instance->Coins : 0; }

}  // namespace

void AutoPlay::Progress(eng::Engine& engine, const std::string& line) {
    std::printf("autoplay: %s (at %s s, coins %d)\n", line.c_str(),
                eng::FormatFixed(engine.clock().realtimeSinceStartup(), 1).c_str(), Coins());
    std::fflush(stdout);
    lastProgress_ = engine.clock().realTicks();
}

void AutoPlay::Fail(eng::Engine& engine, const std::string& why) {
    if (done_) return;
    failure_ = why;
    done_ = true;
    std::printf("autoplay: FAILED: %s (at %s s)\n", why.c_str(),
                eng::FormatFixed(engine.clock().realtimeSinceStartup(), 1).c_str());
    std::fflush(stdout);
    engine.Quit();
}

// Presses a button the way a finger would, at a player's pace; false when it is not on screen
// or the last press was too recent.
bool AutoPlay::Press(eng::Engine& engine, const char* objectName) {
    eng::Ticks now = engine.clock().realTicks();
    if (now - lastPress_ < eng::SecondsToTicks(options_.pressInterval)) return false;
    if (!Pressable(engine, objectName)) return false;
    auto* input = engine.GetSystem<eng::InputSystem>();
    if (!input) return false;
    input->QueueClick(objectName);
    lastPress_ = now;
    return true;
}

void AutoPlay::BeginFrame(eng::Engine& engine) {
    if (quitAt_ >= 0 && engine.clock().realTicks() >= quitAt_) engine.Quit();
    if (done_) return;
    eng::Ticks now = engine.clock().realTicks();
    if (lastProgress_ == 0) lastProgress_ = now;
    std::string scene = engine.scenes().GetActiveScene().name;
    if (scene != scene_) {
        scene_ = scene;
        Progress(engine, "scene " + scene);
    }
    if (now - lastProgress_ > eng::SecondsToTicks(options_.stuckAfter)) {
        Fail(engine, "no progress for " + std::to_string(static_cast<int>(options_.stuckAfter)) + " s in scene " + scene);
        return;
    }
    if (scene == "GamePlay")
        InLevel(engine);
    else
        InMenus(engine, scene);
}

void AutoPlay::InMenus(eng::Engine& engine, const std::string& scene) {
    levelResultSeen_ = false;
    driver_.reset();
    // Dialogs first: whatever a player must answer before the screen behind it.
    // The daily calendar opens on the first visit and takes a claim before it closes.
    for (const char* dialog : {"ConsentAccept", "DailyCollectOk", "DailyClaim", "DailyClose", "CoinRewardOk",
                               "NotEnoughOk", "ModesLockedOk", "ExitNo", "ResetNo"})
        if (Press(engine, dialog)) return;
    if (scene == "MainMenu") {
        Press(engine, "PlayButton");
    } else if (scene == "PlayerSelection") {
        if (Visible(engine, "EnvironmentPanel")) {
            if (!environmentPicked_) {
                if (Press(engine, "EnvSUNNY")) environmentPicked_ = true;
            } else {
                Press(engine, "EnvironmentNext");
            }
        } else if (Visible(engine, "ModeCareer")) {
            environmentPicked_ = false;
            Press(engine, "ModeCareer");
        } else {
            Press(engine, "SelectVehicle");
        }
    } else if (scene == "LevelSelection") {
        std::string level = std::to_string(levelsWon_ + 1);
        Press(engine, level.c_str());
    }
}

void AutoPlay::InLevel(eng::Engine& engine) {
    GameManager& gm = GameManager::Instance();
    if (Visible(engine, "Next") || Visible(engine, "FinalComplete")) {
        if (!levelResultSeen_) {
            levelResultSeen_ = true;
            ++levelsWon_;
            Progress(engine, "level " + std::to_string(gm.CurrentLevel) + " won");
            if (levelsWon_ >= options_.levels) {
                // A moment for the level's last events (the win's analytics go out after
                // a short delay) before leaving.
                done_ = true;
                quitAt_ = engine.clock().realTicks() + eng::SecondsToTicks(2);
                return;
            }
        }
        // A rating prompt may sit over the result: answer it first, as a player would.
        if (!Press(engine, "Later")) Press(engine, "Next");
        return;
    }
    if (levelResultSeen_) return;  // won: the car rolls out behind the panel
    // At the finish (or anywhere) the level may take the car over: the AI driver keeps its
    // hands off while the car's control is off, so it stays on and simply waits.
    if (gm.GameStatus && *gm.GameStatus == "Loose") {
        eng::VehicleController* lost = eng::ActiveVehicle::Get();
        eng::Vector3 p = lost ? lost->transform().position() : eng::Vector3{};
        Fail(engine, "level " + std::to_string(gm.CurrentLevel) + " was lost, the car at (" +
                         eng::FormatFixed(p.x, 1) + ", " + eng::FormatFixed(p.y, 1) + ", " + eng::FormatFixed(p.z, 1) + ")");
        return;
    }
    eng::VehicleController* car = eng::ActiveVehicle::Get();
    if (!car || !car->canControl) return;  // loading, or the start countdown
    if (driver_ && levelInPlay_ == gm.CurrentLevel) return;
    // The countdown said "GO!": drive the level's planned route.
    char name[16];
    std::snprintf(name, sizeof name, "%02d.json", gm.CurrentLevel);
    const char* family = gm.currentGameMode == GameMode::GT_STUNTS ? "gt" : "career";
    levels::LevelFile level = levels::LoadLevelFile(ShippedDataDir() / "levels" / family / name);
    if (!level.playable) {
        Fail(engine, "level file " + level.path + " is unplayable: " + level.error);
        return;
    }
    driver_ = RouteDriver::Attach(*car, level);
    levelInPlay_ = gm.CurrentLevel;
    Progress(engine, "level " + std::to_string(gm.CurrentLevel) + " driving");
}

}  // namespace content

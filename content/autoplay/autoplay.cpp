#include "content/autoplay/autoplay.h"

#include <cstdio>
#include <fstream>

#include "content/autoplay/paced_press.h"
#include "content/autoplay/route_driver.h"
#include "content/gameplay/gameplay_scenes.h"
#include "content/levels/level_file.h"
#include "content/minigames/minigame_player.h"
#include "engine/core/world.h"
#include "engine/input/input_system.h"
#include "engine/kits/active_vehicle.h"
#include "engine/kits/vehicle_controller.h"
#include "engine/platform/log.h"
#include "engine/platform/text_format.h"
#include "engine/services/ad_network.h"
#include "engine/ui/selectable.h"
#include "game/core/GameManager.h"
#include "game/core/SaveData.h"
#include "game/menus/ModeStandIn.h"

namespace content {
namespace {

bool Visible(eng::Engine& engine, const char* name) {
    return engine.world().Find(name) != nullptr;
}

int Coins() {
    return SaveData::Instance ? SaveData::Instance->Coins : 0;
}

// The scenes a run goes through (the menus and the played mode's scene); any other one is a
// fault.
bool ExpectedScene(const std::string& scene, const std::string& modeScene) {
    for (const char* s : {"FirstScene", "Consent", "SplashScreen", "MainMenu", "PlayerSelection",
                          "LevelSelection", "LoadingScene", "GamePlay"})
        if (scene == s) return true;
    return scene == modeScene || minigames::IsMiniGameScene(scene);
}

std::string Megabytes(long kb) {
    return eng::FormatFixed(static_cast<double>(kb) / 1024.0, 1);
}

}  // namespace

ProcessMemory ProcessMemory::Read() {
    ProcessMemory m;
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        if (line.rfind("VmRSS:", 0) == 0) m.residentKb = std::atol(line.c_str() + 6);
        if (line.rfind("VmHWM:", 0) == 0) m.peakKb = std::atol(line.c_str() + 6);
    }
    return m;
}

AutoPlay::AutoPlay(AutoPlayOptions options)
    : options_(options),
      zigzag_([&] {
          ZigzagPlayOptions z;
          z.soak = options.soak;
          z.pressInterval = options.pressInterval;
          return z;
      }()),
      openWorld_([&] {
          OpenWorldPlayOptions o;
          o.soak = options.soak;
          o.pressInterval = options.pressInterval;
          return o;
      }()),
      wallStart_(std::chrono::steady_clock::now()) {
    minigames::MiniGamePlayOptions mo;
    mo.soak = options_.soak;
    mo.levels = options_.levels;
    mo.pressInterval = options_.pressInterval;
    miniGame_ = std::make_unique<minigames::MiniGamePlayer>(
        mo, [this](const std::string& line) { Progress(eng::Engine::Current(), line); },
        [this](const std::string& why) { Fail(eng::Engine::Current(), why); });
    gen2Mode_ = options_.modeScene == "GamePlaynew";
    gen2_.entry = gen2Mode_ ? options_.modeEntry : "ExtraCareer";
    gen2_.firstLevel = gen2Mode_ ? options_.firstLevel : 1;
    gen2_.levels = options_.levels;
    gen2_.returnAfterOne = options_.soak;
}

AutoPlay::~AutoPlay() = default;

// The second-generation player's hands are the self-playing game's own.
void AutoPlay::InSecondGen(eng::Engine& engine, bool inLevel) {
    second_gen_autoplay::Hands hands{[&](const char* name) { return Press(engine, name); },
                                     [&](const char* name) { return Leave(engine, name); },
                                     [&](const std::string& line) { Progress(engine, line); },
                                     [&](const std::string& why) { Fail(engine, why); }};
    if (inLevel)
        gen2_.InLevel(engine, hands);
    else
        gen2_.InMainMenu(engine, hands);
    if (gen2Mode_ && gen2_.done() && !done_) {
        done_ = true;
        levelsWon_ = gen2_.won();
        quitAt_ = engine.clock().realTicks() + eng::SecondsToTicks(2);
    }
}

void AutoPlay::Progress(eng::Engine& engine, const std::string& line) {
    if (!options_.quiet)
        std::printf("autoplay: %s (at %s s, coins %d)\n", line.c_str(),
                    eng::FormatFixed(engine.clock().realtimeSinceStartup(), 1).c_str(), Coins());
    std::fflush(stdout);
    lastProgress_ = engine.clock().realTicks();
}

void AutoPlay::MemoryLine(eng::Engine& engine) {
    double at = engine.clock().realtimeSinceStartup();
    ProcessMemory m = ProcessMemory::Read();
    if (memoryStartAt_ < 0 && at >= options_.memoryWarmup) {
        memoryStart_ = m;
        memoryStartAt_ = at;
    }
    std::printf(
        "autoplay: minute %d: memory %s MB resident, %s MB peak, %zu objects; won %d, lost %d, "
        "retried %d (at %s s)\n",
        static_cast<int>(at / 60 + 0.5), Megabytes(m.residentKb).c_str(),
        Megabytes(m.peakKb).c_str(), engine.world().ObjectCount(), counts_.won, counts_.lost,
        counts_.retried, eng::FormatFixed(at, 1).c_str());
    std::fflush(stdout);
}

void AutoPlay::PrintSummary(eng::Engine& engine) {
    double simulated = engine.clock().realtimeSinceStartup();
    double wall =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart_).count();
    int adverts = 0;
    if (auto* ads = engine.GetSystem<eng::AdNetwork>())
        for (const auto& h : ads->History()) adverts += h.rfind("show ", 0) == 0;
    const SoakCounts& c = counts_;
    std::printf("soak: %s simulated s in %s wall s (%sx)%s\n",
                eng::FormatFixed(simulated, 1).c_str(), eng::FormatFixed(wall, 1).c_str(),
                eng::FormatFixed(wall > 0 ? simulated / wall : 0, 1).c_str(),
                (failed() ? ", FAILED: " + failure_ : std::string()).c_str());
    std::printf(
        "soak: levels won %d, lost %d, retried %d, restarted on purpose %d, abandoned %d, moved on "
        "%d; "
        "attempts %d (careless %d), pauses %d, menu trips %d, revives watched %d, adverts shown "
        "%d\n",
        c.won, c.lost, c.retried, c.restartedOnPurpose, c.abandoned, c.movedOn, c.attempts,
        c.careless, c.pauses, c.menuTrips, c.revivesWatched, adverts);
    const minigames::MiniGameCounts& m = miniGame_->counts();
    if (m.lotWon + m.lotLost + m.runs > 0)
        std::printf(
            "soak: clear-the-lot levels won %d, lost %d; lane runner runs %d (ended %d), lane "
            "changes %d, ramp-truck jumps %d\n",
            m.lotWon, m.lotLost, m.runs, m.runsEnded, m.laneChanges, m.rampJumps);
    const OpenWorldCounts& o = openWorld_.counts();
    if (o.visits > 0)
        std::printf(
            "soak: open world visits %d, rounds %d, stages %d, reset-key presses %d, completed "
            "%d\n",
            o.visits, o.rounds, o.stages, o.resets, o.completed);
    const ZigzagCounts& z = zigzag_.counts();
    if (z.runs + z.hints > 0)
        std::printf(
            "soak: zigzag runs %d, revives %d, revives declined %d, hints %d, pauses %d, best "
            "score %d\n",
            z.runs, z.revives, z.declined, z.hints, z.pauses, z.bestScore);
    if (gen2_.won() + gen2_.lost() + gen2_.endlessRuns() > 0)
        std::printf("soak: second-generation levels won %d, lost %d; endless runs %d\n",
                    gen2_.won(), gen2_.lost(), gen2_.endlessRuns());
    ProcessMemory end = ProcessMemory::Read();
    ProcessMemory start = memoryStartAt_ >= 0 ? memoryStart_ : end;
    std::printf(
        "soak: memory at %s s: %s MB resident, %s MB peak; at the end: %s MB resident, %s MB "
        "peak\n",
        eng::FormatFixed(memoryStartAt_ >= 0 ? memoryStartAt_ : simulated, 1).c_str(),
        Megabytes(start.residentKb).c_str(), Megabytes(start.peakKb).c_str(),
        Megabytes(end.residentKb).c_str(), Megabytes(end.peakKb).c_str());
    std::fflush(stdout);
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
    return PressAtPace(engine, objectName, lastPress_, options_.pressInterval);
}

// A press that leaves the scene: once, and again only if the scene is still there a good
// while later (a second "Next" or "Menu" while the first one loads would skip or load twice).
bool AutoPlay::Leave(eng::Engine& engine, const char* objectName) {
    eng::Ticks now = engine.clock().realTicks();
    if (lastLeave_ >= 0 && now - lastLeave_ < eng::SecondsToTicks(10)) return false;
    if (!Press(engine, objectName)) return false;
    lastLeave_ = now;
    return true;
}

void AutoPlay::BeginFrame(eng::Engine& engine) {
    if (quitAt_ >= 0 && engine.clock().realTicks() >= quitAt_) engine.Quit();
    if (done_) return;
    eng::Ticks now = engine.clock().realTicks();
    if (lastProgress_ == 0) lastProgress_ = now;
    if (options_.soak && now >= nextMemoryLine_) {
        if (nextMemoryLine_ > 0) MemoryLine(engine);
        nextMemoryLine_ += eng::SecondsToTicks(options_.memoryEvery);
    }
    std::string scene = engine.scenes().GetActiveScene().name;
    if (scene != scene_) {
        ArriveInScene(scene, scene_);
        scene_ = scene;
        lastLeave_ = -1;
        gen2_.Reset();
        Progress(engine, "scene " + scene);
        if (scene == "Zigzag") {
            zigzag_.NewVisit();
            zigzagDue_ = false;
        }
        if (scene == "GT_Level" && heroDue_) {
            heroDue_ = false;
            ++heroVisits_;
        }
        if (scene == "Vandor_Mode") {
            openWorld_.NewVisit();
            openWorldDue_ = false;
        }
        // The soak visits the zigzag run, the super-hero scene, the open world and the second
        // generation's gameplay scene too.
        if (!ExpectedScene(scene, options_.modeScene) &&
            !(options_.soak && (scene == "Zigzag" || scene == "GT_Level" ||
                                scene == "Vandor_Mode" || scene == "GamePlaynew"))) {
            Fail(engine, "unexpected scene " + scene);
            return;
        }
        if (engine.world().FindObjectOfType<ModeStandIn>()) {
            // Nothing to play in a stand-in: reaching it is as far as the mode goes yet.
            Progress(engine, options_.mode + " is not available yet (a stand-in scene)");
            done_ = true;
            quitAt_ = engine.clock().realTicks() + eng::SecondsToTicks(1);
            return;
        }
    }
    if (homeThenQuit_ && scene == "MainMenu") {
        // A moment for the last events (Home's analytics go out after a short delay).
        done_ = true;
        quitAt_ = now + eng::SecondsToTicks(2);
        return;
    }
    if (now - lastProgress_ > eng::SecondsToTicks(options_.stuckAfter)) {
        Fail(engine, "no progress for " + std::to_string(static_cast<int>(options_.stuckAfter)) +
                         " s in scene " + scene);
        return;
    }
    if (OnAdvert(engine)) return;
    if (scene == "GamePlaynew")
        InSecondGen(engine, true);
    else if (scene == "GamePlay")
        InLevel(engine);
    else if (minigames::IsMiniGameScene(scene))
        InMiniGame(engine, scene);
    else if (scene == "GT_Level")
        InHeroLevel(engine);
    else if (scene == "Zigzag")
        InZigzag(engine);
    else if (scene == "Vandor_Mode")
        InOpenWorld(engine);
    else
        InMenus(engine, scene);
}

bool AutoPlay::OnAdvert(eng::Engine& engine) {
    auto* ads = engine.GetSystem<eng::AdNetwork>();
    const eng::AdNetwork::Overlay overlay = ads ? ads->CurrentOverlay() : eng::AdNetwork::Overlay{};
    if (!overlay.visible) {
        if (advertUp_) {
            advertUp_ = false;
            Progress(engine, "advert closed");
        }
        return false;
    }
    if (!advertUp_) {
        advertUp_ = true;
        Progress(engine, "advert " + std::string(eng::AdFormatName(overlay.format)));
    }
    if (!overlay.closable) return true;
    // The viewer watches to the end (a rewarded advert's reward) or closes it after a moment.
    const eng::AdNetworkOptions& o = ads->options();
    const double shown = o.adDurationSeconds - overlay.secondsLeft;
    const bool toEnd = o.viewer == eng::ViewerAction::WatchToEnd;
    if (toEnd ? overlay.secondsLeft > 0 : shown < o.closeEarlySeconds) return true;
    Press(engine, "AdOverlayClose");
    return true;
}

// The rating prompt: "No", or the stars the run gives and then "Rate us".
bool AutoPlay::AnswerRating(eng::Engine& engine) {
    if (!Visible(engine, "RateUsPnl")) {
        ratingStarsGiven_ = false;
        return false;
    }
    if (options_.rateStars <= 0) return Press(engine, "No");
    if (!ratingStarsGiven_) {
        std::string star = "Star" + std::to_string(std::min(options_.rateStars, 5));
        if (Press(engine, star.c_str())) ratingStarsGiven_ = true;
        return true;
    }
    if (Press(engine, "Rateus")) ratingStarsGiven_ = false;
    return true;
}

void AutoPlay::InMenus(eng::Engine& engine, const std::string& scene) {
    levelResultSeen_ = false;
    lossSeen_ = false;
    pausedSince_ = -1;
    attemptStart_ = -1;
    restartPlanned_ = abandoning_ = false;
    HoldCarelessControls(engine, false);
    carelessAttempt_ = false;
    driver_.reset();
    // Dialogs first: whatever a player must answer before the screen behind it.
    // The daily calendar opens on the first visit and takes a claim before it closes.
    for (const char* dialog : {"ConsentAccept", "DailyCollectOk", "DailyClaim", "DailyClose",
                               "CoinRewardOk", "NotEnoughOk", "ModesLockedOk", "ExitNo", "ResetNo"})
        if (Press(engine, dialog)) return;
    if (scene == "MainMenu") {
        if (trip_ == MenuTrip::MainMenu) trip_ = MenuTrip::None;
        if (!miniVisit_.empty()) {
            if (const char* step = miniGame_->MenuStep(engine, miniVisit_)) Press(engine, step);
            return;
        }
        if (gen2Mode_ || gen2Visit_) {
            InSecondGen(engine, false);
            // Back from the visit, its panel closed: on with the stunt levels.
            if (gen2Visit_ && gen2_.visitClosed()) gen2Visit_ = false;
            // A soak of a second-generation mode goes on with its next level.
            if (gen2Mode_ && options_.soak && gen2_.visitClosed()) gen2_.StartVisit();
            return;
        }
        // Back from a mini-game, its extra-modes panel is still in front.
        if (Visible(engine, "ExtraModesPanel")) {
            Press(engine, "ExtraModesClose");
            return;
        }
        Press(engine, "PlayButton");
    } else if (scene == "PlayerSelection") {
        if (trip_ == MenuTrip::MainMenu) {
            Leave(engine, "BackButton");
        } else if (Visible(engine, "EnvironmentPanel")) {
            if (!environmentPicked_) {
                if (Press(engine, "EnvSUNNY")) environmentPicked_ = true;
            } else {
                Press(engine, "EnvironmentNext");
            }
        } else if (Visible(engine, "ModePanel")) {
            environmentPicked_ = false;
            // A soak's trip through the main menu now and then plays the zigzag run or a
            // level of a super-hero mode (the two by turns), where their markers have
            // unlocked them. The entry is pressed once (the mode's loading takes a moment
            // with the panel still up) and the visit is due until its scene is reached.
            auto visit = [&](bool& due, const std::string& entry) {
                if (!options_.soak || !due || options_.modeEntry == entry) return false;
                eng::GameObject* go = engine.world().Find(entry.c_str());
                eng::Transform* lock = go ? go->transform().Find("Lock") : nullptr;
                if (go && !(lock && lock->gameObject().activeInHierarchy())) {
                    Leave(engine, entry.c_str());
                    return true;
                }
                due = false;
                return false;
            };
            // Every third trip takes a round of the open world instead.
            if (visit(openWorldDue_, "ModeOpenWorld")) return;
            if (visit(zigzagDue_, "ModeZigzag")) return;
            if (visit(heroDue_, heroVisits_ % 2 == 0 ? "ModeSuperHero" : "ModeSuperHeroTime"))
                return;
            // A locked mode wears its lock cover; a player cannot enter it on this profile.
            eng::GameObject* entry = engine.world().Find(options_.modeEntry);
            eng::Transform* lock = entry ? entry->transform().Find("Lock") : nullptr;
            if (!Pressable(engine, options_.modeEntry.c_str()) ||
                (lock && lock->gameObject().activeInHierarchy())) {
                Fail(engine, options_.mode + " is locked on the mode panel");
                return;
            }
            Press(engine, options_.modeEntry.c_str());
        } else {
            Press(engine, "SelectVehicle");
        }
    } else if (scene == "LevelSelection") {
        if (!options_.soak) {
            std::string level = std::to_string(options_.firstLevel + levelsWon_);
            if (Visible(engine, level.c_str()) && !Pressable(engine, level.c_str())) {
                Fail(engine, options_.mode + " level " + level + " is locked");
                return;
            }
            Press(engine, level.c_str());
            return;
        }
        if (trip_ == MenuTrip::MainMenu) {
            Leave(engine, "BackButton");
            return;
        }
        trip_ = MenuTrip::None;
        // The level the soak goes on with, or back to the first while that one is locked.
        std::string level = std::to_string(nextLevel_);
        if (!Pressable(engine, level.c_str()) && Visible(engine, "1")) {
            nextLevel_ = 1;
            level = "1";
        }
        Leave(engine, level.c_str());
    }
}

// A careless player's thumbs on the level's GAS and steer-left buttons, through the input
// system's script like any scripted press; lifted when the attempt ends.
void AutoPlay::HoldCarelessControls(eng::Engine& engine, bool down) {
    if (carelessHeld_ == down) return;
    auto* input = engine.GetSystem<eng::InputSystem>();
    if (!input) return;
    double now = engine.clock().realtimeSinceStartup();
    for (const char* button : {"Throttle", "SteerLeft"}) {
        if (down)
            input->script().PressButton(now, button);
        else
            input->script().ReleaseButton(now, button);
    }
    carelessHeld_ = down;
}

// The countdown said "GO!": drive the level's planned route (or, now and then in a soak,
// drive off it on purpose).
void AutoPlay::StartAttempt(eng::Engine& engine) {
    GameManager& gm = GameManager::Instance();
    eng::VehicleController* car = eng::ActiveVehicle::Get();
    if (options_.soak &&
        (counts_.attempts + 1) % options_.carelessEvery == 3 % options_.carelessEvery &&
        (counts_.attempts + 1) % options_.restartEvery != 0) {
        ++counts_.attempts;
        ++counts_.careless;
        attemptStart_ = engine.clock().realTicks();
        restartPlanned_ = abandoning_ = false;
        watchRevive_ = counts_.careless % 2 == 1;
        levelInPlay_ = gm.CurrentLevel;
        driver_.reset();
        carelessAttempt_ = true;
        HoldCarelessControls(engine, true);
        Progress(engine, "level " + std::to_string(gm.CurrentLevel) +
                             " driven carelessly (full throttle, steering left)");
        return;
    }
    // The route is planned on the level file the scene was built from (read once in the run).
    const bool gt = gm.currentGameMode == GameMode::GT_STUNTS;
    const levels::LevelFile* shipped = gameplay::ShippedLevel(
        gt ? gameplay::LevelFamily::Gt : gameplay::LevelFamily::Career, gm.CurrentLevel);
    if (!shipped) {
        Fail(engine, "level " + std::to_string(gm.CurrentLevel) + " has no level file");
        return;
    }
    const levels::LevelFile& level = *shipped;
    if (!level.playable) {
        Fail(engine, "level file " + level.path + " is unplayable: " + level.error);
        return;
    }
    driver_ = RouteDriver::Attach(*car, level);
    levelInPlay_ = gm.CurrentLevel;
    if (options_.soak) {
        ++counts_.attempts;
        attemptStart_ = engine.clock().realTicks();
        restartPlanned_ = counts_.attempts % options_.restartEvery == 0;
        abandoning_ = false;
        watchRevive_ = counts_.attempts % 2 == 1;
        // The player watches this attempt's adverts to the end or closes them early, by turns.
        if (auto* ads = engine.GetSystem<eng::AdNetwork>())
            ads->options().viewer = counts_.attempts % 2 ? eng::ViewerAction::WatchToEnd
                                                         : eng::ViewerAction::CloseEarly;
    }
    Progress(engine, "level " + std::to_string(gm.CurrentLevel) + " driving");
}

void AutoPlay::InLevel(eng::Engine& engine) {
    GameManager& gm = GameManager::Instance();
    if (options_.soak) {
        if (SoakInLevel(engine)) return;
    } else if (Visible(engine, "Next") || Visible(engine, "FinalComplete")) {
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
        // A rating prompt or the doubled reward's notice may sit over the result: answer it
        // first, as a player would (a press on "Next" would land on the notice).
        if (!AnswerRating(engine) && !Press(engine, "Ok")) Press(engine, "Next");
        return;
    }
    if (levelResultSeen_) return;  // won: the car rolls out behind the panel
    // At the finish (or anywhere) the level may take the car over: the AI driver keeps its
    // hands off while the car's control is off, so it stays on and simply waits.
    if (gm.GameStatus && *gm.GameStatus == "Loose") {
        eng::VehicleController* lost = eng::ActiveVehicle::Get();
        eng::Vector3 p = lost ? lost->transform().position() : eng::Vector3{};
        Fail(engine, "level " + std::to_string(gm.CurrentLevel) + " was lost, the car at (" +
                         eng::FormatFixed(p.x, 1) + ", " + eng::FormatFixed(p.y, 1) + ", " +
                         eng::FormatFixed(p.z, 1) + ")");
        return;
    }
    eng::VehicleController* car = eng::ActiveVehicle::Get();
    if (!car || !car->canControl) return;  // loading, or the start countdown
    if ((driver_ || carelessAttempt_) && levelInPlay_ == gm.CurrentLevel) return;
    StartAttempt(engine);
}

void AutoPlay::InOpenWorld(eng::Engine& engine) {
    openWorld_.Frame(engine);
    for (const std::string& line : openWorld_.TakeLines()) Progress(engine, line);
    if (!openWorld_.failure().empty()) {
        Fail(engine, "open world: " + openWorld_.failure());
    } else if (openWorld_.done()) {
        homeThenQuit_ = true;  // the run ends in the main menu Home leads to
    }
}

void AutoPlay::InZigzag(eng::Engine& engine) {
    zigzag_.Frame(engine);
    for (const std::string& line : zigzag_.TakeLines()) Progress(engine, line);
    if (!zigzag_.failure().empty()) {
        Fail(engine, "zigzag: " + zigzag_.failure());
    } else if (zigzag_.done() && !done_) {
        // A moment for the run's last events (its analytics go out after a short delay).
        done_ = true;
        quitAt_ = engine.clock().realTicks() + eng::SecondsToTicks(2);
    }
}

// The soak's level: true when it handled this frame (a result, a pause, a dialog).
bool AutoPlay::SoakInLevel(eng::Engine& engine) {
    GameManager& gm = GameManager::Instance();
    const int level = gm.CurrentLevel;
    eng::Ticks now = engine.clock().realTicks();
    const std::string tag = "level " + std::to_string(level);
    // Win.
    if (Visible(engine, "Next") || Visible(engine, "FinalComplete")) {
        if (!levelResultSeen_) {
            levelResultSeen_ = true;
            ++counts_.won;
            ++levelsWon_;
            lossesInRow_ = 0;
            Progress(engine, tag + " won");
        }
        if (AnswerRating(engine) || Press(engine, "Ok")) return true;
        const bool last = !Visible(engine, "Next");
        if (last || counts_.won % options_.menuTripEvery == 0) {
            if (Leave(engine, "Menu")) {
                ++counts_.menuTrips;
                nextLevel_ = last ? 1 : level + 1;
                // Every trip goes all the way back to the main menu, where a mini-game takes
                // its turn before the levels go on; every other one plays the zigzag run too,
                // the others a level of a super-hero mode.
                trip_ = MenuTrip::MainMenu;
                zigzagDue_ = counts_.menuTrips % 2 == 0;
                heroDue_ = !zigzagDue_;
                openWorldDue_ = counts_.menuTrips % 3 == 0;
                Progress(engine, tag + ": to the menus");
            }
        } else {
            Leave(engine, "Next");
        }
        return true;
    }
    // Loss: the fail panel's Retry, or after the retries on to the next level.
    if (gm.GameStatus && *gm.GameStatus == "Loose") {
        if (!lossSeen_) {
            lossSeen_ = true;
            HoldCarelessControls(engine, false);
            ++counts_.lost;
            if (lossLevel_ != level) lossesInRow_ = 0;
            lossLevel_ = level;
            ++lossesInRow_;
            eng::VehicleController* car = eng::ActiveVehicle::Get();
            eng::Vector3 p = car ? car->transform().position() : eng::Vector3{};
            Progress(engine, tag + " lost, the car at (" + eng::FormatFixed(p.x, 1) + ", " +
                                 eng::FormatFixed(p.y, 1) + ", " + eng::FormatFixed(p.z, 1) + ")");
        }
        if (!Visible(engine, "LevelFailed")) return true;
        if (lossesInRow_ <= options_.retriesPerLevel) {
            if (Leave(engine, "Retry")) {
                ++counts_.retried;
                Progress(engine, tag + ": retry");
            }
        } else if (Leave(engine, "Menu")) {
            ++counts_.movedOn;
            lossesInRow_ = 0;
            nextLevel_ = level + 1;
            trip_ = MenuTrip::LevelSelection;
            Progress(engine, tag + ": moving on after " + std::to_string(options_.retriesPerLevel) +
                                 " retries");
        }
        return true;
    }
    // The revive offer after a deep fall: its video now and then, else it runs out.
    if (Visible(engine, "OfferWall")) {
        if (watchRevive_ && Press(engine, "Watch")) {
            watchRevive_ = false;
            ++counts_.revivesWatched;
            Progress(engine, tag + ": revive video");
        }
        return true;
    }
    // Dialogs over the level.
    if (AnswerRating(engine) || Press(engine, "Ok")) return true;
    // The pause menu: a planned restart, or play on after a while (unless a script does it).
    if (Visible(engine, "PauseMenu")) {
        if (pausedSince_ < 0) {
            pausedSince_ = now;
            ++counts_.pauses;
            Progress(engine, tag + " paused");
        }
        if (restartPlanned_ && abandoning_ && lossesInRow_ > options_.retriesPerLevel) {
            if (Leave(engine, "Menu")) {
                ++counts_.movedOn;
                lossesInRow_ = 0;
                nextLevel_ = level + 1;
                trip_ = MenuTrip::LevelSelection;
                Progress(engine, tag + ": moving on after " +
                                     std::to_string(options_.retriesPerLevel) + " retries");
            }
        } else if (restartPlanned_) {
            if (Leave(engine, "Retry")) {
                restartPlanned_ = false;
                if (abandoning_)
                    ++counts_.retried;
                else
                    ++counts_.restartedOnPurpose;
                Progress(engine,
                         tag + (abandoning_ ? ": retry" : ": restarted from the pause menu"));
            }
        } else if (now - pausedSince_ >= eng::SecondsToTicks(options_.pauseHold) &&
                   Press(engine, "Resume")) {
            Progress(engine, tag + ": resume");
        }
        return true;
    }
    if (pausedSince_ >= 0) {
        pausedSince_ = -1;
        Progress(engine, tag + " playing on");
    }
    // An attempt restarted on purpose, or one that runs too long: through the pause button.
    if (attemptStart_ >= 0 && !levelResultSeen_ && !lossSeen_) {
        eng::Ticks running = now - attemptStart_;
        bool overLimit = running >= eng::SecondsToTicks(options_.attemptLimit);
        if (overLimit && !abandoning_) {
            restartPlanned_ = abandoning_ = true;
            ++counts_.abandoned;
            if (lossLevel_ != level) lossesInRow_ = 0;
            lossLevel_ = level;
            ++lossesInRow_;
            Progress(engine, tag + " abandoned after " +
                                 std::to_string(static_cast<int>(options_.attemptLimit)) + " s");
        }
        if (restartPlanned_ &&
            (overLimit || running >= eng::SecondsToTicks(options_.restartAfter)) &&
            Press(engine, "Pause"))
            return true;
    }
    return false;
}

// The mini-games (clear-the-lot, lane runner) are played by their own hands.
void AutoPlay::ArriveInScene(const std::string& scene, const std::string& from) {
    miniGame_->Enter(scene, eng::Engine::Current().clock().realTicks());
    if (scene != "MainMenu") return;
    if (minigames::IsMiniGameScene(options_.modeScene)) {
        miniVisit_ = options_.modeScene;  // the mode played is a mini-game
    } else if (options_.soak && !from.empty() && from != "SplashScreen" &&
               !minigames::IsMiniGameScene(from) && options_.modeScene != "Zigzag" &&
               from != "GamePlaynew" && !gen2Mode_) {
        miniVisit_ = miniVisits_++ % 2 == 0 ? "ClearTheLot" : "LaneRunner";
    } else {
        miniVisit_.clear();
        // Back from a mini-game, the soak takes in a second-generation level as well.
        if (options_.soak && minigames::IsMiniGameScene(from)) {
            gen2Visit_ = true;
            gen2_.StartVisit();
        }
    }
}

void AutoPlay::InMiniGame(eng::Engine& engine, const std::string& scene) {
    miniGame_->Frame(engine, scene);
    if (miniGame_->done() && !done_) {
        done_ = true;
        quitAt_ = engine.clock().realTicks() + eng::SecondsToTicks(2);
    }
}

}  // namespace content

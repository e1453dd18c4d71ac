/*
 * Plays levels from scene start to a win or a loss in a headless engine and turns each outcome
 * into a PASS or FAIL line. ValidateAll checks the level files and queues closures; those call
 * PlayLevel or RaceRivalAlone, which both go through Play and differ in one flag. Play owns its
 * engine and temporary folder, and calls StartFreshRun before and after, because the game classes
 * it sets up and reads are reached through static instances.
 */
#include "content/gen2/second_gen_validation.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>

#include "content/autoplay/level_validator.h"
#include "content/autoplay/route_driver.h"
#include "content/build_list.h"
#include "content/game_setup.h"
#include "content/gen2/second_gen_gameplay.h"
#include "content/gen2/second_gen_levels.h"
#include "content/levels/level_checks.h"
#include "content/vehicles/vehicle_templates.h"
#include "engine/engine.h"
#include "engine/input/input_system.h"
#include "engine/kits/active_vehicle.h"
#include "engine/kits/ai_driver.h"
#include "engine/platform/text_format.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text.h"
#include "game/core/ShippedData.h"
#include "game/gen2/GameManagernew.h"
#include "game/gen2/KZT_GameControllernew.h"
#include "game/gen2/SaveDatanew.h"
#include "game/gen2/SecondGenProgress.h"
#include "game/gen2/SubModes.h"

namespace fs = std::filesystem;

namespace second_gen_validation {
namespace {

// The simulated step: the loop advances by this fixed amount however long a frame takes to
// compute.
constexpr double kFrame = 1.0 / 60;
constexpr double kCountdownLimit = 45;    // real seconds to "GO!": intro, cut-scenes, countdown
constexpr double kWinPanelLimit = 30;     // real seconds from the finish to its panel
constexpr float kRivalMovesAtLeast = 30;  // metres: a rival that went less stood still

// Either panel counts as a win. Each reference is tested before use because a panel may be absent.
bool WinShown(const KZT_GameControllernew& c) {
    const auto& e = c.Game_Elements;
    return (e.careerLevelComplete && e.careerLevelComplete->activeSelf()) ||
           (e.FinalComplete && e.FinalComplete->activeSelf());
}

using levels::Where;

// The tutorial's next tip button, pressed as a player would once it is on screen.
void AnswerTutorial(eng::Engine& engine, double& lastPress) {
    // Presses are kept at least 0.6 s apart on the realtime clock, so one button is not clicked
    // again on the very next steps.
    if (engine.clock().realtimeSinceStartup() - lastPress < 0.6) return;
    // The first button that exists and can be pressed gets the click, and the search ends there.
    // One without a Selectable is clicked too; only a Selectable that is not interactable is
    // passed over.
    for (int n = 1; n <= 3; ++n) {
        const std::string name = "TutorialNext" + std::to_string(n);
        eng::GameObject* go = engine.world().Find(name);
        if (!go) continue;
        auto* s = go->GetComponent<eng::Selectable>();
        if (s && !s->IsInteractable()) continue;
        engine.GetSystem<eng::InputSystem>()->QueueClick(name);
        lastPress = engine.clock().realtimeSinceStartup();
        return;
    }
}

// The loss reason the game-over panel shows, as its text.
std::string LossShown(const KZT_GameControllernew& c) {
    const auto& t = c.Game_Elements.GameOverText;
    return t ? t->text : "";
}

// Begins with a comma because it is appended to a failure sentence; without a rival it adds
// nothing.
std::string RivalState(const eng::GameObject* rival) {
    if (!rival) return "";
    const auto* ai = rival->GetComponent<eng::AIDriver>();
    std::string s = ", the rival at " + Where(rival->transform().position());
    if (ai)
        s += ", waypoint " + std::to_string(ai->currentWaypoint()) + " of " +
             std::to_string(ai->waypointCount());
    return s;
}

// One run of a level: the player's car driven by the route driver from "GO!", or, with
// `rivalAlone`, left standing at the start while the rival races.
LevelRun Play(int modeNo, int level, int vehicle, bool rivalAlone) {
    // The won flag starts false, so a path that stops early only has to fill in the reason.
    LevelRun run;
    const auto* file = second_gen_levels::ShippedLevel(modeNo, level);
    if (!file || !file->file.playable) {
        run.why = file ? file->error : "no such level";
        return run;
    }
    fs::path dir =
        fs::temp_directory_path() / ("skv-validate2-" + std::to_string(::getpid()) + "-" +
                                     std::to_string(modeNo) + "-" + std::to_string(level));
    // Clears what an earlier process with the same id may have left, so the run starts from an
    // empty folder.
    fs::remove_all(dir);
    fs::create_directories(dir);
    content::StartFreshRun();
    {
        // The engine lives in this inner block so that it, and the references declared after it,
        // are gone before the statics are reset again and the folder is deleted.
        eng::Engine engine(content::OfflineHeadlessOptions(dir));
        content::InstallSystems(engine, content::GameSetup{});
        content::RegisterBuildList(engine.scenes());
        // Has to come before SaveDatanew::Instance is dereferenced below. Mode, level and vehicle
        // are then stored before the gameplay scene opens, and the coins are read before a win can
        // add to them.
        second_gen::EnsureInitialized();
        SaveDatanew::Instance->ModeNo = modeNo;
        GameManagernew& gm = GameManagernew::Instance();
        gm.CurrentLevel = level;
        gm.CurrentPlayer = vehicle;
        const int coinsBefore = SaveDatanew::Instance->Coins;
        content::StartInScene(engine, "GamePlaynew");

        const auto& record = file->file.record;
        // The level's own time in seconds, counted from "GO!": 1 minute 30 seconds gives 90.
        const float limit = static_cast<float>(record.Minutes * 60 + record.Seconds);
        eng::Ref<content::RouteDriver> driver;
        eng::Ref<eng::VehicleController> car;
        // Null in a level without an "Opponent"; the distance the rival moved then stays 0.
        eng::Ref<eng::GameObject> rival = engine.world().Find("Opponent");
        const eng::Vector3 rivalStart = rival ? rival->transform().position() : eng::Vector3{};
        // A negative go or finish means not reached yet. The same waited counter serves two waits,
        // first for "GO!" and later for the win panel. Starting lastPress at -10 lets the first
        // tutorial press through at once.
        double go = -1, finish = -1, waited = 0, lastPress = -10;
        for (;;) {
            engine.Step(kFrame);
            const double now = engine.clock().time();
            AnswerTutorial(engine, lastPress);
            // Fetched again after every step and tested before each use, as it may be null.
            auto c = KZT_GameControllernew::Instance;
            eng::VehicleController* active = eng::ActiveVehicle::Get();
            // The countdown counts as over when the active vehicle accepts control. Until then the
            // loop only waits and answers the tutorial; wins, losses and the level's time are not
            // looked at.
            if (go < 0) {
                if (active && active->canControl) {
                    car = active;
                    if (!rivalAlone) {
                        // The driver is attached only once control is given, and not at all when
                        // the rival races alone, so it stays null in that case.
                        driver = content::RouteDriver::Attach(*active, file->file);
                        driver->allowResets = false;
                    }
                    go = now;
                    // Reset here so that the later wait for the win panel starts from zero.
                    waited = 0;
                } else if ((waited += kFrame) > kCountdownLimit) {
                    run.why = "the car never got its controls";
                    break;
                }
                continue;
            }
            // Once the finish is known the time is frozen there, so waiting for the panel does not
            // lengthen the reported run.
            run.seconds = static_cast<float>((finish >= 0 ? finish : now) - go);
            if (rival)
                run.rivalMoved = eng::Vector3::Distance(rival->transform().position(), rivalStart);
            const eng::Vector3 at = car ? car->transform().position() : eng::Vector3{};
            // With the player's car left standing the verdicts turn round: a win panel is a
            // failure, and a loss is the wanted result if the rival caused it. This branch always
            // breaks or continues, so the code after it belongs to driven runs.
            if (rivalAlone) {
                if (c && WinShown(*c)) {
                    run.why = "won with the player's car standing at the start";
                    break;
                }
                if (gm.GameStatus == "Loose") {
                    const std::string shown = c ? LossShown(*c) : "";
                    // The "Loose" status does not tell why the level was lost, so the text on the
                    // panel is compared with the rival's entry in States. The index is checked
                    // against the size first.
                    run.won =
                        c &&
                        static_cast<size_t>(second_gen_gameplay::kReasonRival) < c->States.size() &&
                        shown == c->States[size_t(second_gen_gameplay::kReasonRival)].Reason;
                    if (!run.won) run.why = "lost before the rival came: " + shown;
                    break;
                }
                if (now - go > limit) {
                    run.why = "the rival was not at the finish after " +
                              eng::FormatFixed(limit, 0) + " s" + RivalState(rival.get());
                    break;
                }
                continue;
            }
            if (c && WinShown(*c)) {
                run.won = true;
                break;
            }
            // Tested before the finish logic, so a loss that comes after the car was held still
            // ends the run as a loss. The leg is shown counting from one: leg 0 of 5 reads "leg 1
            // of 5".
            if (gm.GameStatus == "Loose") {
                run.why = "lost, the car at " + Where(at) + ", leg " +
                          std::to_string(driver->leg() + 1) + " of " +
                          std::to_string(driver->legCount()) +
                          (c ? " (" + LossShown(*c) + ")" : "");
                break;
            }
            // The finish is recognised by the car losing the control it had at "GO!". From then on
            // the level's time no longer applies, only the wait for the panel.
            if (finish < 0 && car && !car->canControl) finish = now;
            if (finish >= 0) {
                // Counted in steps, not read from the game clock, so the limit is reached even if
                // game time stands still: 30 s is about 1800 steps.
                if ((waited += kFrame) > kWinPanelLimit) {
                    run.why = "the car was held at " + Where(at) + " but no win panel showed";
                    break;
                }
                continue;
            }
            if (now - go > limit) {
                run.why = "not at the finish after " + eng::FormatFixed(limit, 0) +
                          " s, the car at " + Where(at);
                break;
            }
        }
        // Read before the shutdown, while the save data and its coin total are still in place.
        if (SaveDatanew::Instance) run.coinsPaid = SaveDatanew::Instance->Coins - coinsBefore;
        engine.Shutdown();
    }
    content::StartFreshRun();
    fs::remove_all(dir);
    return run;
}

}  // namespace

LevelRun PlayLevel(int modeNo, int level, int vehicle) {
    return Play(modeNo, level, vehicle, false);
}

// Here a won run means that the rival won and the player lost.
LevelRun RaceRivalAlone(int level, int vehicle) {
    return Play(sub_modes::kMultiplayer, level, vehicle, true);
}

// The list of vehicles must not be empty, since the race of the rival alone takes its first entry,
// and with names shown each entry must be a valid index into the stunt vehicle list. Nothing is
// driven here; the work is queued in closures that hold copies of what they need.
void ValidateAll(const std::vector<int>& vehicles, bool named, levels::ParallelRuns& runs) {
    const auto& descs = vehicles::StuntVehicleDescs();
    const fs::path dataDir = ShippedDataDir();
    for (int mode : {sub_modes::kCareer, sub_modes::kRamps, sub_modes::kMultiplayer}) {
        for (int n = 1; n <= sub_modes::LevelCount(mode); ++n) {
            const fs::path path = second_gen_levels::LevelPath(dataDir, mode, n);
            const std::string file = path.lexically_relative(dataDir).string();
            const std::string scene = " \"" + sub_modes::LevelSceneName(mode, n) + "\"";
            // Only the exact text "PASS" counts as no failure. The flush makes each line appear as
            // soon as its run ends.
            auto report = [file, scene](const std::string& label, const std::string& result,
                                        float s) {
                std::printf("%s%s%s: %s, %.1f simulated s\n", file.c_str(), scene.c_str(),
                            label.c_str(), result.c_str(), s);
                std::fflush(stdout);
                return levels::RunCount{1, result == "PASS" ? 0 : 1};
            };
            const auto* level = second_gen_levels::ShippedLevel(mode, n);
            // A level that is missing or unplayable gets one failure line with 0.0 seconds and no
            // drives, whatever the number of vehicles.
            if (!level || !level->file.playable) {
                const std::string why = level ? level->error : std::string("missing");
                runs.Add([report, why] { return report("", "FAIL " + why, 0); });
                continue;
            }
            // The level-1 tutorial's objective is completed by the tutorial, not at a goal.
            levels::LevelFile checked = level->file;
            // Objectives without a finish point are taken out of a copy, because the loaded level
            // is shared with the drives. The filter applies to every level, not just the first.
            auto& objectives = checked.record.Objectives;
            objectives.erase(std::remove_if(objectives.begin(), objectives.end(),
                                            [](const auto& o) { return !o.FinishPoint; }),
                             objectives.end());
            // Only the first problem is reported, and a level that fails the check is not driven.
            if (auto problems = levels::CheckLevel(checked); !problems.empty()) {
                const std::string why = problems.front();
                runs.Add([report, why] { return report("", "FAIL " + why, 0); });
                continue;
            }
            for (int v : vehicles) {
                const std::string label =
                    named ? " [" + descs[static_cast<size_t>(v)].name + "]" : "";
                runs.Add([report, label, mode, n, v] {
                    // The verdicts are ordered: a lost drive is reported first, then a win without
                    // coins, then a race whose rival went less than 30 m. A race won with coins
                    // while the rival moved 12.4 m therefore fails with "it went 12.4 m".
                    LevelRun run = PlayLevel(mode, n, v);
                    std::string result = "PASS";
                    if (!run.won)
                        result = "FAIL drive: " + run.why;
                    else if (run.coinsPaid <= 0)
                        result = "FAIL the win paid no coins";
                    else if (mode == sub_modes::kMultiplayer && run.rivalMoved < kRivalMovesAtLeast)
                        result =
                            "FAIL the race was won against a rival that stood still (it went " +
                            eng::FormatFixed(run.rivalMoved, 1) + " m)";
                    return report(label, result, run.seconds);
                });
            }
            // The rival's side of the race: it must be able to win it.
            if (mode == sub_modes::kMultiplayer) {
                // One vehicle is enough, since the player's car only stands at the start. With two
                // vehicles a multiplayer level that passes its checks queues three runs: two
                // drives and this one.
                const int v = vehicles.front();
                const std::string label =
                    (named ? " [" + descs[static_cast<size_t>(v)].name + "]" : std::string()) +
                    " [rival alone]";
                runs.Add([report, label, n, v] {
                    LevelRun run = RaceRivalAlone(n, v);
                    return report(label, run.won ? "PASS" : "FAIL race: " + run.why, run.seconds);
                });
            }
        }
    }
}

}  // namespace second_gen_validation

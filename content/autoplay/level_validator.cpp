/*
 * Proves that levels can be finished by playing them headless, and reports a pass or a failure per
 * drive. ValidateLevels queues the drives, along with the levels that fail before driving, and
 * RunAll then works through the queue. A drive is one PlayLevel call: it starts an engine, loads
 * the gameplay scene, waits for the car's controls, attaches the route driver and steps frames
 * until a win, a loss or a time limit. An empty reason means success throughout. The game's
 * singletons are shared by the whole process, so two drives must not overlap within one process.
 */
#include "content/autoplay/level_validator.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <memory>

#include "content/autoplay/parallel_runs.h"
#include "content/autoplay/route_driver.h"
#include "content/build_list.h"
#include "content/game_setup.h"
#include "content/gen2/second_gen_validation.h"
#include "content/levels/level_checks.h"
#include "content/vehicles/vehicle_templates.h"
#include "engine/engine.h"
#include "engine/kits/active_vehicle.h"
#include "engine/platform/log.h"
#include "engine/platform/text_format.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_registry.h"
#include "engine/ui/text.h"
#include "game/core/GameManager.h"
#include "game/core/SaveData.h"
#include "game/core/ShippedData.h"
#include "game/stunt/KZT_GameController.h"

namespace fs = std::filesystem;

namespace levels {
namespace {

constexpr double kFrame = 1.0 / 60;     // seconds of real time per headless frame
constexpr double kCountdownLimit = 30;  // seconds of real time from loading to "GO!"
constexpr double kWinPanelLimit = 30;   // seconds of real time from the finish to its panel
constexpr double kAfterTheWin = 5;      // seconds of game time played on behind the win panel
constexpr float kFlatOutFor = 80;       // metres before the finish of a flat-out run
}  // namespace

// Sums the meshes of the enabled renderers, wherever the camera looks. The result is empty when
// both counts are within budget, and a count equal to its budget still passes. When both are over,
// the two reasons are joined with a comma.
std::string RenderBudgetProblem(eng::World& world) {
    size_t triangles = 0, renderers = 0;
    for (eng::MeshRenderer* r : eng::RenderRegistry::Renderers()) {
        // The registry is reached without a world, so renderers belonging to another one have to
        // be filtered out here.
        if (!r->mesh || &r->world() != &world || !r->isActiveAndEnabled()) continue;
        triangles += r->mesh->triangleCount();
        ++renderers;
    }
    std::string why;
    if (triangles > kTriangleBudget)
        why = std::to_string(triangles) + " triangles in view (budget " +
              std::to_string(kTriangleBudget) + ")";
    if (renderers > kRendererBudget)
        why += (why.empty() ? "" : ", ") + std::to_string(renderers) + " mesh renderers (budget " +
               std::to_string(kRendererBudget) + ")";
    return why.empty() ? "" : "over the render budget: " + why;
}

namespace {

// Looks at the win panels of the different modes without asking which mode is played; a panel the
// scene does not have is skipped. activeSelf reads the panel's own switch, not its parents'.
bool WinShown(const KZT_GameController& c) {
    const auto& e = c.Game_Elements;
    for (const auto* panel :
         {&e.careerLevelComplete, &e.timeTrialMode_LevelComplete, &e.freeMode_LevelComplete,
          &e.gtStuntsMode_LevelComplete, &e.FinalComplete})
        if (*panel && (*panel)->activeSelf()) return true;
    return false;
}

// Made to be appended to a failure reason, hence the leading comma and the empty text without a
// driver. Legs count from 0 and are printed from 1: leg() 1 with legCount() 3 gives ", leg 2 of
// 3".
std::string RouteState(const content::RouteDriver* driver) {
    if (!driver) return "";
    std::string s =
        ", leg " + std::to_string(driver->leg() + 1) + " of " + std::to_string(driver->legCount());
    if (driver->riding()) s += " riding";
    if (const eng::AIDriver* ai = driver->ai())
        s += ", waypoint " + std::to_string(ai->currentWaypoint()) + " of " +
             std::to_string(ai->waypointCount());
    return s;
}

// Text that does not start with a number, or one too large for an int, gives -1. A missing label
// therefore differs from a payout of zero or more and shows up as a mismatch.
int Number(const std::string& text) {
    try {
        return std::stoi(text);
    } catch (const std::exception&) {
        return -1;
    }
}

// The label is looked up as a child of the panel's "Box". A missing panel, child or Text component
// gives an empty string, which Number turns into -1.
std::string PanelText(const eng::Ref<eng::GameObject>& panel, const char* name) {
    eng::Transform* t = panel ? panel->transform().Find(std::string("Box/") + name) : nullptr;
    auto* text = t ? t->gameObject().GetComponent<eng::Text>() : nullptr;
    return text ? text->text : "";
}

// Plays on behind the win panel as a player who looks at it would; what is wrong then: the
// result changed, the level-end ran again, or the coins paid are not what the panel says.
std::string AfterTheWin(eng::Engine& engine, KZT_GameController& c) {
    // The wait runs on the game clock while Step is fed real time, so 5 s take about 300 frames
    // when the game runs at normal speed.
    const double wonAt = engine.clock().time();
    while (engine.clock().time() - wonAt < kAfterTheWin) engine.Step(kFrame);
    // The loss is tested first because the win panel may still be active underneath the fail
    // panel, and WinShown alone would then accept the run.
    GameManager& gm = GameManager::Instance();
    if (gm.GameStatus == "Loose" ||
        (c.Game_Elements.LevelFailed && c.Game_Elements.LevelFailed->activeSelf()))
        return "won, then lost (the fail panel or a loss over the win panel)";
    if (!WinShown(c)) return "won, then the win panel went away";
    if (c.LevelEndRuns() != 1)
        return "the level-end sequence ran " + std::to_string(c.LevelEndRuns()) + " times";
    // With 500 coins paid and 1500 now in the save, the panel has to read 500 and 1500. Without
    // save data the total is taken as 0.
    const int coins = SaveData::Instance ? SaveData::Instance->Coins : 0;
    auto panel = c.WinPanel();
    const int shown = Number(PanelText(panel, "RewardText"));
    const int total = Number(PanelText(panel, "TotalRewardText"));
    if (shown != c.PaidReward() || total != coins)
        return "paid " + std::to_string(c.PaidReward()) + " coins (total " + std::to_string(coins) +
               "), the panel says " + std::to_string(shown) + " (total " + std::to_string(total) +
               ")";
    return "";
}

}  // namespace

std::string Where(const eng::Vector3& p) {
    return "(" + eng::FormatFixed(p.x, 1) + ", " + eng::FormatFixed(p.y, 1) + ", " +
           eng::FormatFixed(p.z, 1) + ")";
}

// The folder name gives the family and the file's stem gives the number, counted from 1: stem "7"
// in folder "career" becomes {false, 7}. Another folder, a stem that is no number or a number out
// of range gives no slot.
std::optional<LevelSlot> ShippedSlot(const LevelFile& level) {
    fs::path path(level.path);
    std::string family = path.parent_path().filename().string();
    int number = 0;
    try {
        number = std::stoi(path.stem().string());
    } catch (const std::exception&) {
        return std::nullopt;
    }
    if (family == "career" && number >= 1 && number <= kCareerLevelCount)
        return LevelSlot{false, number};
    if (family == "gt" && number >= 1 && number <= kGtLevelCount) return LevelSlot{true, number};
    return std::nullopt;
}

// The scene is chosen by gt and n, while the time limit and the route come from level, so the
// three must describe the same level. n counts from 1. won stays false whenever the run ends with
// a reason in why.
LevelRun PlayLevel(const LevelFile& level, bool gt, int n, int vehicle, bool flatOut) {
    LevelRun run;
    // The process id keeps drives in parallel processes out of each other's save directory. Drives
    // that follow one another in a process may share the name, so leftovers are deleted first.
    fs::path dir = fs::temp_directory_path() /
                   ("skv-validate-" + std::to_string(::getpid()) + "-" + std::to_string(n));
    fs::remove_all(dir);
    fs::create_directories(dir);
    content::StartFreshRun();
    {
        // The engine lives in this inner block so that it is gone before the globals are reset and
        // its directory is deleted.
        eng::Engine engine(content::OfflineHeadlessOptions(dir));
        content::InstallSystems(engine, content::GameSetup{});
        content::RegisterBuildList(engine.scenes());
        GameManager& gm = GameManager::Instance();
        gm.Initialized = true;
        // These are the choices a player makes in the menus. They have to be in place before the
        // scene loads.
        gm.currentGameMode = gt ? GameMode::GT_STUNTS : GameMode::CAREER;
        gm.CurrentLevel = n;
        gm.CurrentPlayer = vehicle;
        engine.scenes().LoadImmediately(engine.scenes().BuildIndexOf("GamePlay"));

        // A record of 2 minutes 30 seconds gives 150, compared below with the game time since
        // "GO!".
        const float limit = static_cast<float>(level.record.Minutes * 60 + level.record.Seconds);
        eng::Ref<content::RouteDriver> driver;
        eng::Ref<eng::VehicleController> car;
        double go = -1;      // game time of "GO!"
        double finish = -1;  // game time the finish took the car
        // One counter serves both waits, which works because it is set back to 0 at "GO!" and left
        // alone until the finish. It counts frames, so it also grows while game time stands still.
        double waited = 0;   // real time before "GO!" or after the finish
        for (;;) {
            engine.Step(kFrame);
            const double now = engine.clock().time();
            if (!driver) {
                eng::VehicleController* active = eng::ActiveVehicle::Get();
                // The first frame in which the active vehicle accepts control is taken as "GO!",
                // and the drive is timed from there.
                if (active && active->canControl) {
                    car = active;
                    driver =
                        content::RouteDriver::Attach(*active, level, flatOut ? kFlatOutFor : 0);
                    // With resets off, a car that gets stuck has to free itself or run into the
                    // loss or the time limit, so the level cannot pass with the help of a reset.
                    driver->allowResets = false;
                    go = now;
                    waited = 0;
                    // Measured once, when the level is loaded and ready to play. A level over
                    // budget ends here without being driven.
                    if (std::string over = RenderBudgetProblem(engine.world()); !over.empty()) {
                        run.why = over;
                        break;
                    }
                } else if ((waited += kFrame) > kCountdownLimit) {
                    run.why = "the car never got its controls";
                    break;
                }
                continue;
            }
            // Refreshed each frame until the finish and then held: with "GO!" at 4.0 and the
            // finish at 41.5 it stays 37.5, however long the panel takes to show.
            run.seconds = static_cast<float>((finish >= 0 ? finish : now) - go);
            auto* c = KZT_GameController::instance.get();
            eng::Vector3 at = car ? car->transform().position() : eng::Vector3{};
            // The win is tested before the loss and the time limit, so a panel that shows in the
            // last moment still counts. AfterTheWin catches a loss that follows it.
            if (c && WinShown(*c)) {
                const double panelAt = now;
                run.why = AfterTheWin(engine, *c);
                run.won = run.why.empty();
                run.playedOnAfter = static_cast<float>(engine.clock().time() - panelAt);
                break;
            }
            if (gm.GameStatus == "Loose") {
                run.why = "lost, the car at " + Where(at) + RouteState(driver.get());
                break;
            }
            // The finish is recognised by the car losing its controls. This stands after the loss
            // check, so a loss already in GameStatus has left the loop. The speed is read here, in
            // the first frame the car is held.
            if (finish < 0 && car && !car->canControl) {
                finish = now;
                run.finishKmh = car->speed;
            }
            // From the finish on, the level's own time limit no longer applies; the panel gets its
            // separate 30 s instead.
            if (finish >= 0) {
                if ((waited += kFrame) > kWinPanelLimit) {
                    run.why = "the car was held at " + Where(at) + " but no win panel showed";
                    break;
                }
                continue;
            }
            if (now - go > limit) {
                run.why = "not at the finish after " + eng::FormatFixed(limit, 0) +
                          " s, the car at " + Where(at) + RouteState(driver.get());
                break;
            }
        }
        engine.Shutdown();
    }
    content::StartFreshRun();
    fs::remove_all(dir);
    return run;
}

// Returns 0 when the whole queue passed, 1 when something failed, and 2 for an empty vehicle list
// or an unknown vehicle, in which case nothing is run.
int ValidateLevels(const std::vector<int>& vehicles, int processes) {
    const auto& descs = vehicles::StuntVehicleDescs();
    if (vehicles.empty()) return 2;
    for (int v : vehicles)
        if (v < 0 || static_cast<size_t>(v) >= descs.size()) {
            std::fprintf(stderr, "no vehicle %d: the game has vehicles 0 to %zu\n", v,
                         descs.size() - 1);
            return 2;
        }
    eng::SetLogLevel(eng::LogLevel::Error);
    const fs::path dataDir = ShippedDataDir();
    // The queued runs refer to levels inside this set, so it must stay alive and unchanged until
    // RunAll has returned.
    const LevelSet set = LoadLevelSet(dataDir);
    ParallelRuns runs;
    // One line per level (and vehicle); each drive is a run of its own.
    auto report = [dataDir](const LevelFile& level, const std::string& label,
                            const std::string& result, float seconds) {
        std::string file = fs::path(level.path).lexically_relative(dataDir).string() + label;
        std::printf("%s: %s, %.1f simulated s\n", file.c_str(), result.c_str(), seconds);
        // Flushed at once so that the line does not sit in a buffer while other drives go on.
        std::fflush(stdout);
        return RunCount{1, result == "PASS" ? 0 : 1};
    };
    auto label = [&](int vehicle) { return " [" + descs[static_cast<size_t>(vehicle)].name + "]"; };
    auto play = [&](const LevelFile& level, bool gt, int n, int vehicle, const std::string& tag,
                    bool flatOut = false) {
        // The level is captured by reference because it lives in set. The tag and the report
        // function are copied, since the tag is a temporary of the loop below.
        runs.Add([&level, gt, n, vehicle, tag, flatOut, report] {
            LevelRun run = PlayLevel(level, gt, n, vehicle, flatOut);
            return report(level, tag, run.won ? "PASS" : "FAIL drive: " + run.why, run.seconds);
        });
    };
    // A level that cannot be driven is queued like a drive, so it is printed and counted with the
    // others, at 0 seconds.
    auto fail = [&](const LevelFile& level, const std::string& why) {
        runs.Add([&level, why, report] { return report(level, "", "FAIL " + why, 0); });
    };
    // The first vehicle's lines carry no name, as they always have.
    const bool named = vehicles.size() > 1 || vehicles.front() != 0;
    for (bool gt : {false, true}) {
        const auto& family = gt ? set.gt : set.career;
        for (size_t i = 0; i < family.size(); ++i) {
            // The index plus 1 becomes the level number, so the family has to be in level order.
            const LevelFile& level = family[i];
            if (!level.playable) {
                fail(level, level.error);
            } else if (auto problems = CheckLevel(level); !problems.empty()) {
                // Three problems print as the first one followed by " (+2 more)".
                fail(level, problems.front() +
                                (problems.size() > 1
                                     ? " (+" + std::to_string(problems.size() - 1) + " more)"
                                     : ""));
            } else {
                // With vehicles 0 and 3 a level gets three drives: a normal one for both, then the
                // flat-out one with vehicle 0.
                for (int v : vehicles)
                    play(level, gt, static_cast<int>(i) + 1, v, named ? label(v) : "");
                // Once per level, racing for the line: the finish must hold the car.
                const int v = vehicles.front();
                play(level, gt, static_cast<int>(i) + 1, v,
                     (named ? label(v) : std::string()) + " [flat out to the finish]", true);
            }
        }
    }
    // The first level with the heaviest and the lightest vehicle as well.
    if (!named && !set.career.empty() && set.career[0].playable) {
        auto byMass = [](const vehicles::VehicleDesc& a, const vehicles::VehicleDesc& b) {
            return a.mass < b.mass;
        };
        // The distance from begin() is the vehicle's number. The list cannot be empty here,
        // because the requested vehicles were found in it.
        auto lightest = std::min_element(descs.begin(), descs.end(), byMass) - descs.begin();
        auto heaviest = std::max_element(descs.begin(), descs.end(), byMass) - descs.begin();
        for (auto index : {heaviest, lightest})
            play(set.career[0], false, 1, static_cast<int>(index), label(static_cast<int>(index)));
    }
    // The second-generation level scenes, by the same rule.
    second_gen_validation::ValidateAll(vehicles, named, runs);
    // The drives start here, spread over the given number of processes, and their counts are added
    // up for the closing line and the exit code.
    const RunCount count = runs.RunAll(processes);
    std::printf("%d passed, %d failed\n", count.total - count.failed, count.failed);
    return count.failed == 0 ? 0 : 1;
}

}  // namespace levels

/*
 * Plays the two mini-games frame by frame, turning what is on screen into touches and button
 * presses. Enter resets the state of a visit, then Frame lifts a pending finger and hands over to
 * the routine for the current scene. Each routine deals with open panels first and reaches for the
 * play controls when none is up. Panel presses and play-area taps share lastPress_ for their
 * pacing, while counts_ adds up over all visits. Once done_ is set, Frame does nothing more than
 * lift the finger.
 */
#include "content/minigames/minigame_player.h"

#include <cmath>
#include <utility>

#include "content/autoplay/paced_press.h"
#include "engine/core/world.h"
#include "engine/input/input_system.h"
#include "engine/physics/box_collider.h"
#include "engine/platform/text_format.h"
#include "engine/ui/image.h"
#include "engine/ui/selectable.h"
#include "game/gen2/GameManagernew.h"
#include "game/gen2/SaveDatanew.h"
#include "game/minigames/ClearTheLotHandler.h"
#include "game/minigames/GameplayController.h"
#include "game/minigames/LaneDrive.h"
#include "game/minigames/LanePickup.h"
#include "game/minigames/LifterTruckTrigger.h"
#include "game/minigames/PlayerControl.h"
#include "game/minigames/PlayerMovementHandler.h"
#include "game/minigames/RampConveyor.h"
#include "game/minigames/RampTruckTrigger.h"

namespace minigames {
namespace {

bool Visible(eng::Engine& engine, const char* name) {
    return engine.world().Find(name) != nullptr;
}

std::string Seconds(double s) {
    return eng::FormatFixed(s, 1);
}

}  // namespace

bool IsMiniGameScene(const std::string& scene) {
    return scene == "ClearTheLot" || scene == "LaneRunner" || scene == "LoadingBtwScenes";
}

// The loading screen and unknown scenes give an empty string, which MenuStep turns into null.
std::string MenuEntryOf(const std::string& scene) {
    if (scene == "ClearTheLot") return "ExtraClearTheLot";
    if (scene == "LaneRunner") return "ExtraLaneRunner";
    return "";
}

MiniGamePlayer::MiniGamePlayer(MiniGamePlayOptions options, Say progress, Say fail)
    : options_(options), progress_(std::move(progress)), fail_(std::move(fail)) {}

const char* MiniGamePlayer::MenuStep(eng::Engine& engine, const std::string& scene) const {
    // Static because the returned pointer must outlive this call. The next call overwrites the
    // text, so a caller should use the pointer before asking again.
    static std::string entry;
    entry = MenuEntryOf(scene);
    if (entry.empty()) return nullptr;
    // The menu may open the panel by itself on arrival (on the way back from a mini-game): a
    // press on the button now would land on the panel's entries over it.
    if (engine.clock().realTicks() - enteredAt_ < eng::SecondsToTicks(1)) return nullptr;
    if (!Visible(engine, "ExtraModesPanel")) return "ExtraModesButton";
    return entry.c_str();
}

void MiniGamePlayer::Enter(const std::string& scene, eng::Ticks now) {
    // Stamped for every scene, the menu included, since MenuStep measures its one-second wait from
    // here. The loading screen then returns early and leaves the visit state alone.
    enteredAt_ = now;
    if (scene != "ClearTheLot" && scene != "LaneRunner") return;
    leaving_ = false;
    lotOutcome_ = false;
    lotWonThisVisit_ = 0;
    // No level number matches -1, so the first frame of play in ClearTheLot always sets up a new
    // level.
    lotLevel_ = -1;
    if (scene == "LaneRunner") {
        runStart_ = -1;
        runEnded_ = false;
        jumping_ = false;
    }
}

bool MiniGamePlayer::Press(eng::Engine& engine, const char* objectName) {
    // Callers change their state only when this returns true, so a press that did not go through
    // is tried again on a later frame.
    return content::PressAtPace(engine, objectName, lastPress_, options_.pressInterval);
}

// A finger on the middle of the play area, lifted a moment later.
void MiniGamePlayer::Tap(eng::Engine& engine) {
    auto* input = engine.GetSystem<eng::InputSystem>();
    // A releaseAt_ of zero or more means the finger is still down, and a second touch must wait
    // until Frame has lifted it.
    if (!input || releaseAt_ >= 0) return;
    input->QueuePointer(eng::InputSystem::kPointerDown, input->ui().screenSize * 0.5f);
    releaseAt_ = engine.clock().realTicks() + eng::SecondsToTicks(0.1);
    lastPress_ = engine.clock().realTicks();
}

// A thumb on one of the lane buttons, lifted before it repeats.
void MiniGamePlayer::TapButton(eng::Engine& engine, const char* button) {
    auto* input = engine.GetSystem<eng::InputSystem>();
    if (!input) return;
    const double now = engine.clock().realtimeSinceStartup();
    // Press and release are both scheduled here by time in seconds, so this path needs neither
    // releaseAt_ nor lastPress_.
    input->script().PressButton(now, button);
    input->script().ReleaseButton(now + 0.1, button);
}

void MiniGamePlayer::Frame(eng::Engine& engine, const std::string& scene) {
    // Comes before the done_ check so that a touch still held when the goal is reached is lifted
    // all the same.
    if (releaseAt_ >= 0 && engine.clock().realTicks() >= releaseAt_) {
        if (auto* input = engine.GetSystem<eng::InputSystem>())
            input->QueuePointer(eng::InputSystem::kPointerUp, input->ui().screenSize * 0.5f);
        releaseAt_ = -1;
    }
    if (done_) return;
    if (scene == "ClearTheLot") ClearTheLot(engine);
    if (scene == "LaneRunner") LaneRunner(engine);
}

void MiniGamePlayer::ClearTheLot(eng::Engine& engine) {
    ClearTheLotHandler* c = ClearTheLotHandler::Instance.get();
    if (!c || leaving_) return;
    const std::string tag = "clear-the-lot level " + std::to_string(c->LevelNo + 1);
    const int coins = SaveDatanew::Instance ? SaveDatanew::Instance->Coins : 0;
    if (Visible(engine, "LevelCompletePanel")) {
        // The panel stays up for many frames; lotOutcome_ makes the win count and report once,
        // while the presses below repeat until one goes through.
        if (!lotOutcome_) {
            lotOutcome_ = true;
            ++counts_.lotWon;
            ++lotWonThisVisit_;
            progress_(tag + " won, " + std::to_string(coins) + " coins in SavedGameNew.json");
            if (!options_.soak && counts_.lotWon >= options_.levels) {
                done_ = true;
                return;
            }
        }
        // A completed level without a Next button is taken as the last one. A soak then goes home,
        // as it also does after two wins in a visit; otherwise the level is restarted to collect
        // further wins.
        const bool last = !Visible(engine, "Next");
        if (options_.soak && (last || lotWonThisVisit_ >= 2)) {
            if (Press(engine, "CompleteHome")) {
                // Blocks all further play in this scene until Enter clears it, so nothing more is
                // pressed while the scene changes.
                leaving_ = true;
                progress_(tag + ": home");
            }
        } else if (last) {
            Press(engine, "CompleteRestart");
        } else {
            Press(engine, "Next");
        }
        return;
    }
    if (Visible(engine, "LevelFailPanel")) {
        if (!lotOutcome_) {
            lotOutcome_ = true;
            ++counts_.lotLost;
            progress_(tag + " lost (" + (careless_ ? "tapped carelessly" : "two cars met") + ")");
            if (!options_.soak) {
                fail_(tag + " was lost");
                return;
            }
        }
        if (Press(engine, "FailHome")) {
            leaving_ = true;
            progress_(tag + ": home");
        }
        return;
    }
    // Two signs of a new level: an outcome was reported but its panel is gone, which catches a
    // restart under the same number, or the number itself changed.
    if (lotOutcome_ || lotLevel_ != c->LevelNo) {
        // A level starts (after Next, a restart or on arrival).
        lotOutcome_ = false;
        lotLevel_ = c->LevelNo;
        // Finished levels plus one is the ordinal of the level in play. With carelessEvery at 3
        // and two levels finished, 3 % 3 is 0 and this one is careless. The check for a positive
        // value also keeps the modulo from dividing by zero.
        careless_ = options_.soak && options_.carelessEvery > 0 &&
                    (counts_.lotWon + counts_.lotLost + 1) % options_.carelessEvery == 0;
    }
    // The flags cover the frames in which the level is decided but neither outcome panel is in
    // view.
    if (Visible(engine, "LoadingPanel") || c->isComplete || c->isFailed) return;
    if (engine.clock().realTicks() - lastPress_ < eng::SecondsToTicks(0.3)) return;
    auto* gate = engine.world().FindObjectOfType<PlayerMovementHandler>();
    auto* ramp = engine.world().FindObjectOfType<RampConveyor>();
    const bool carWaiting = gate && gate->SelectedPlayerCarHandler;
    // A careless level skips the deck check but still waits for a car at the gate. A scene without
    // a ramp counts as clear.
    const bool deckClear = careless_ || !ramp || !ramp->Busy();
    // The tutorial freezes the lot: a tap is the only way on, and its deck clears in time.
    const bool frozen = Visible(engine, "TutorialPanel");
    if ((carWaiting && deckClear) || frozen) Tap(engine);
}

void MiniGamePlayer::LaneRunner(eng::Engine& engine) {
    GameplayController* c = GameplayController::Instance.get();
    if (!c) return;
    const eng::Ticks now = engine.clock().realTicks();
    // Real time since the accepted StartRun press, or zero while no run has been started in this
    // visit.
    const double ran = runStart_ >= 0 ? eng::TicksToSeconds(now - runStart_) : 0;
    if (Visible(engine, "LevelFailed")) {
        if (!runEnded_) {
            runEnded_ = true;
            ++counts_.runsEnded;
            // An empty tank is the one cause read directly; anything else, a missing gauge
            // included, is reported as out of hits.
            const bool dry = c->PetrolFiller && c->PetrolFiller->fillAmount <= 0;
            const std::string line = "lane runner run over after " + Seconds(ran) + " s (" +
                                     (dry ? "out of fuel" : "out of hits") + ")";
            progress_(line);
            if (!options_.soak) {
                fail_(line);
                return;
            }
        }
        if (Press(engine, "Menu")) progress_("lane runner: to the menus");
        return;
    }
    if (Visible(engine, "StartPanel")) {
        if (Press(engine, "StartRun")) {
            // Set only on an accepted press, because both the run's length and the steering depend
            // on it.
            runStart_ = now;
            ++counts_.runs;
            progress_("lane runner: run started");
        }
        return;
    }
    if (Visible(engine, "PausePanel")) {
        if (Press(engine, "PauseMenu")) progress_("lane runner: to the menus");
        return;
    }
    if (!c->_isGameStart || runStart_ < 0) return;
    // Counts the moment Jump turns on, not each frame it stays on; jumping_ is rearmed once Jump
    // goes off.
    if (c->Jump && !jumping_) {
        jumping_ = true;
        ++counts_.rampJumps;
        progress_("lane runner: over the traffic from a ramp truck");
    } else if (!c->Jump && jumping_) {
        jumping_ = false;
    }
    const std::string summary = "lane runner ran " + Seconds(ran) +
                                " s: " + std::to_string(counts_.laneChanges) + " lane changes, " +
                                std::to_string(counts_.rampJumps) + " ramp-truck jumps, " +
                                std::to_string(c->hit) + " hits left, distance " +
                                eng::FormatFixed(c->totalDistanceCovered, 0);
    if (!options_.soak && ran >= options_.laneRunSeconds) {
        progress_(summary);
        done_ = true;
        return;
    }
    if (options_.soak && ran >= options_.soakLaneRunSeconds) {
        // Only opens the pause panel. The PausePanel branch above then presses the button to the
        // menus on a later frame.
        if (Press(engine, "Pause")) progress_(summary + "; pausing to leave");
        return;
    }
    SteerLaneRunner(engine);
}

// Looks along the lanes ahead of the car: stays in its lane while it is clear, heads for a ramp
// truck (or a lifter) when one comes and for a fuel can when the tank runs low, and otherwise
// moves to the clearer neighbouring lane when traffic closes in.
void MiniGamePlayer::SteerLaneRunner(eng::Engine& engine) {
    GameplayController* c = GameplayController::Instance.get();
    if (!c->player) return;
    auto* drive = c->player->GetComponent<LaneDrive>();
    auto* control = c->player->GetComponent<PlayerControl>();
    if (!drive || !control || !control->enabled() || drive->lanes.empty()) return;
    const eng::Ticks now = engine.clock().realTicks();
    if (now < nextSteer_) return;
    const eng::Vector3 car = c->player->transform().position();
    const auto& lanes = drive->lanes;
    const int n = static_cast<int>(lanes.size());
    const int lane = drive->targetLane();
    if (std::fabs(car.x - lanes[size_t(lane)]) > 0.6f) return;  // still changing lanes
    // Index of the lane centre nearest to x; on a tie the lower index stays.
    auto laneOf = [&](float x) {
        int best = 0;
        for (int i = 1; i < n; ++i)
            if (std::fabs(lanes[size_t(i)] - x) < std::fabs(lanes[size_t(best)] - x)) best = i;
        return best;
    };
    // Per lane, the free road ahead of the car's nose up to the next vehicle's tail; a vehicle
    // beside the car (or close behind it in another lane) closes that lane.
    std::vector<float> clear(size_t(n), 1000);
    int goal = -1;
    float goalDz = 1e9f;
    const float nose = car.z + 2.1f;
    for (eng::GameObject* go : engine.world().FindGameObjectsWithTag("Traffic")) {
        const eng::Vector3 p = go->transform().position();
        auto* box = go->GetComponent<eng::BoxCollider>();
        // With the car at z 0 its nose is at 2.1; a vehicle at z 20 with a box 8 long has half 4,
        // so gap is 20 - 4 - 2.1 = 13.9.
        const float half = box ? box->size.z / 2 : 4.5f;
        const float gap = p.z - half - nose;               // their tail ahead of our nose
        const float behind = p.z + half - (car.z - 2.1f);  // their nose past our tail
        const int l = laneOf(p.x);
        const bool ride = go->GetComponentInChildren<RampTruckTrigger>() ||
                          go->GetComponentInChildren<LifterTruckTrigger>();
        // A ride in this range becomes the goal if it is the nearest and does not shorten its
        // lane, so the car may drive up to it. Closer or farther than that, it is treated as
        // ordinary traffic.
        if (ride && gap > 3 && gap < 150) {
            if (gap < goalDz) goal = l, goalDz = gap;
            continue;
        }
        // In the car's own lane a vehicle stops counting once its nose is behind our tail; in
        // other lanes it counts for 8 more units, so the car does not cut in front of it.
        if (gap > 90 || behind < (l == lane ? 0.0f : -8.0f)) continue;
        // The clamp gives every vehicle beside or behind the car the same -1, below all the
        // thresholds used later.
        clear[size_t(l)] = std::min(clear[size_t(l)], std::max(gap, -1.0f));
    }
    // Fuel is looked for only when no ride was found, so goalDz is still at its huge start value
    // and the nearest can in range wins.
    if (goal < 0 && c->PetrolFiller && c->PetrolFiller->fillAmount < 0.6f &&
        !GameManagernew::Instance().PetrolFilling)
        for (auto* pickup : engine.world().FindObjectsOfType<LanePickup>()) {
            if (pickup->kind != LanePickupKind::Fuel) continue;
            const eng::Vector3 p = pickup->transform().position();
            const float dz = p.z - car.z;
            if (dz > 15 && dz < 130 && dz < goalDz) goal = laneOf(p.x), goalDz = dz;
        }
    int want = lane;
    if (goal >= 0 && goal != lane) {
        // Moves one lane at a time: from lane 0 to goal 2 the step is 1. As goal is a valid lane,
        // the step cannot leave the road.
        const int step = lane + (goal > lane ? 1 : -1);
        if (clear[size_t(step)] > 25) want = step;
    }
    if (want == lane && clear[size_t(lane)] < 40) {
        // A neighbour must offer over 10 units more than the present lane, which keeps the car
        // from swapping between near-equal lanes. With 20 clear here, 28 is refused and 35
        // accepted.
        float best = clear[size_t(lane)] + 10;
        for (int step : {lane - 1, lane + 1})
            if (step >= 0 && step < n && clear[size_t(step)] > best && clear[size_t(step)] > 15)
                best = clear[size_t(step)], want = step;
        // Boxed in ahead but with an open lane beyond the next one: through the next one, if
        // it leaves room for both changes.
        for (int far : {lane - 2, lane + 2})
            if (want == lane && far >= 0 && far < n && clear[size_t(far)] > 40) {
                // The lane between the two, such as 1 for 0 and 2. With 20 clear here, 25 there
                // fails the test above but passes this one, provided the far lane has more than
                // 40.
                const int step = (lane + far) / 2;
                if (clear[size_t(step)] > 22) want = step;
            }
    }
    if (want == lane) return;
    TapButton(engine, want < lane ? "LEFT" : "RIGHT");
    ++counts_.laneChanges;
    // Holds off the next decision for half a second after a tap, giving the car time to start
    // moving before its position is judged again.
    nextSteer_ = now + eng::SecondsToTicks(0.5);
    // Neither the jump count nor this flag is reset by Enter, so the message appears once per
    // player object.
    if (counts_.rampJumps > 0 && !steeredAfterJump_) {
        steeredAfterJump_ = true;
        progress_("lane runner: changing lanes again after the ramp-truck jump");
    }
}

}  // namespace minigames

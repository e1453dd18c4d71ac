/*
 * Plays the second generation's menus and levels by looking up objects by name: each call of
 * InMainMenu or InLevel checks what is on screen, makes at most one move through Hands and
 * returns, so the caller has to keep calling. In a level it attaches a driver component to the
 * active car, a RouteDriver on a course or a LaneDriver on the endless road. A new gameplay
 * controller clears what was remembered of the level before, while the win count lives on and
 * gives the next level's number.
 */
#include "content/gen2/second_gen_autoplay.h"

#include <algorithm>
#include <cmath>

#include "content/autoplay/route_driver.h"
#include "content/gen2/second_gen_levels.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/kits/active_vehicle.h"
#include "engine/kits/vehicle_controller.h"
#include "engine/platform/text_format.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text.h"
#include "game/gen2/GameManagernew.h"
#include "game/gen2/KZT_GameControllernew.h"
#include "game/gen2/LevelManager1.h"
#include "game/gen2/SaveDatanew.h"
#include "game/gen2/SecondGenPieces.h"
#include "game/gen2/SubModes.h"

namespace second_gen_autoplay {
namespace {

// The result panels exist, hidden, from the moment the scene is built, so this works as a
// visibility test only because Find passes over inactive objects.
bool Visible(eng::Engine& engine, const std::string& name) {
    return engine.world().Find(name) != nullptr;
}

std::string TextOf(eng::Engine& engine, const char* name) {
    eng::GameObject* go = engine.world().Find(name);
    auto* t = go ? go->GetComponent<eng::Text>() : nullptr;
    return t ? t->text : "";
}

int ModeNo() {
    return SaveDatanew::Instance ? SaveDatanew::Instance->ModeNo : 0;
}

// Reads the record in memory; the file name is just part of the text, and no file is opened here.
std::string Record() {
    const SaveDatanew* r = SaveDatanew::Instance.get();
    if (!r) return "no record";
    return "SavedGameNew.json: Coins " + std::to_string(r->Coins) + ", EasyLevel " +
           std::to_string(r->EasyLevel) + ", TimeLevel " + std::to_string(r->TimeLevel) +
           ", MultiplayerLevel " + std::to_string(r->MultiplayerLevel);
}

}  // namespace

namespace {

// Metres to the next traffic car ahead in the lane at x (a car alongside counts as 0).
float GapAhead(const EndlessTraffic& traffic, float lane, const eng::Vector3& from) {
    // A lane without cars keeps this huge value and so beats a lane with one.
    float gap = 1e9f;
    for (const auto& car : traffic.cars) {
        if (!car || !car->activeSelf()) continue;
        const eng::Vector3 q = car->transform().position();
        // A car up to 7 behind still counts, so the lane beside it is not taken too early. One 30
        // ahead gives a gap of 25; one 6 behind gives -11, raised to 0.
        if (std::fabs(q.x - lane) > 2.5f || q.z < from.z - 7) continue;
        gap = std::min(gap, std::max(0.0f, q.z - from.z - 5));
    }
    return gap;
}

}  // namespace

// Sets the car's inputs afresh on each physics step. While the car has no control it hands back
// external control and leaves the inputs alone.
void LaneDriver::FixedUpdate() {
    auto* car = gameObject().GetComponent<eng::VehicleController>();
    if (!car) return;
    if (!car->canControl) {
        car->externallyControlled = false;
        return;
    }
    auto* traffic = world().FindObjectOfType<EndlessTraffic>();
    const eng::Vector3 p = transform().position();
    float throttle = 1, brake = 0;
    if (traffic && !traffic->lanes.empty()) {
        const auto& lanes = traffic->lanes;
        if (seekTraffic) {
            // No more dodging: on in this lane until a car in it is hit.
        } else if (GapAhead(*traffic, target_, p) < 150) {
            // The lane ahead is taken: the freest lane the car can reach, one lane at a time
            // (the lane beside must be clear alongside).
            size_t at = 0;
            // target_ is an x and not an index, so the nearest lane in the list is looked up
            // first.
            for (size_t i = 1; i < lanes.size(); ++i)
                if (std::fabs(lanes[i] - target_) < std::fabs(lanes[at] - target_)) at = i;
            float best = GapAhead(*traffic, lanes[at], p);
            // For lane 0, at - 1 wraps round to the largest size_t, which the bounds test below
            // throws out just like an index past the last lane.
            for (size_t i : {at - 1, at + 1}) {
                if (i >= lanes.size()) continue;
                const float g = GapAhead(*traffic, lanes[i], p);
                // A change must gain more than 10, so small differences do not make the car swing
                // to and fro. best rises on the way: with 40 in this lane, 60 on one side and 65
                // on the other, the side tried first wins if it has the 60, as 65 is not above 70.
                if (g > best + 10 && g > 12) {
                    best = g;
                    target_ = lanes[i];
                }
            }
            // Measured again because target_ may have just changed; the car only coasts here, as
            // brake stays 0.
            if (GapAhead(*traffic, target_, p) < 25) throttle = 0;
        }
    }
    // Steer for the lane a little way ahead; the heading term keeps the car from weaving.
    const eng::Vector3 forward = transform().forward();
    const float heading = std::atan2(forward.x, forward.z);  // radians, 0 along the road
    // The faster, the further ahead the aim and the gentler the wheel.
    const float speed = car->speed / 3.6f;  // m/s
    // At 200 km/h, or 55.6 m/s, the aim is 25 m ahead, so a lane 4 m aside asks for about 0.16
    // rad, and times 3 for a steer of 0.48. The 12 m floor keeps a slow car from aiming almost
    // sideways.
    const float wanted = std::atan2(target_ - p.x, std::max(12.0f, speed * 0.45f));
    // Full lock up to 30 m/s, falling to 0.6 at 50 m/s and above; the inner max avoids dividing by
    // zero at a standstill.
    const float limit = std::clamp(30.0f / std::max(1.0f, speed), 0.6f, 1.0f);
    car->externallyControlled = true;
    car->throttleInput = throttle;
    car->brakeInput = brake;
    car->handbrakeInput = 0;
    car->steerInput = std::clamp((wanted - heading) * 3.0f, -limit, limit);
}

// Drops what belongs to one level or run. The win, loss and run counts and the visit flags are
// kept, since they span scenes.
void SecondGenPlayer::Reset() {
    driver_.reset();
    lanes_.reset();
    resultSeen_ = false;
    levelInPlay_ = 0;
    endlessStart_ = -1;
    speedsSeen_.clear();
}

int SecondGenPlayer::NextLevel() const {
    return firstLevel + won_;
}

// Goes by what is showing, deepest first: the level grid, then the mode list, then the menu's own
// button. A press that Hands refuses as too soon is tried again on the next call.
void SecondGenPlayer::InMainMenu(eng::Engine& engine, Hands& hands) {
    Reset();
    if (visitOver_) {
        // Back from a visit: the panel (open on the level grid) closed by its own back button.
        if (Visible(engine, "ExtraModesPanel")) {
            if (hands.press("ExtraModesClose")) closed_ = true;
        } else if (sinceBack_ < 0) {
            // The first call that finds no panel notes the real time; the panel then has 3 seconds
            // to appear.
            sinceBack_ = engine.clock().realtimeSinceStartup();
        } else if (engine.clock().realtimeSinceStartup() - sinceBack_ > 3) {
            closed_ = true;  // it did not open: nothing to close
        }
        return;
    }
    if (Visible(engine, "ExtraLevelsPanel")) {
        std::string level = "ExtraLevel" + std::to_string(NextLevel());
        // A visit past the sub-mode's last level starts again from its first.
        if (returnAfterOne && !Visible(engine, level)) level = "ExtraLevel1";
        eng::GameObject* b = engine.world().Find(level);
        if (b && b->GetComponent<eng::Selectable>() &&
            !b->GetComponent<eng::Selectable>()->IsInteractable()) {
            hands.fail(entry + " level " + std::to_string(NextLevel()) + " is locked");
            return;
        }
        hands.leave(level.c_str());
    } else if (Visible(engine, "ExtraModesList")) {
        if (entry == "ExtraEndless")
            hands.leave(entry.c_str());
        else
            hands.press(entry.c_str());
    } else {
        hands.press("ExtraModesButton");
    }
}

void SecondGenPlayer::InLevel(eng::Engine& engine, Hands& hands) {
    // "Next" and "Retry" open the gameplay scene again: a new controller, a new level.
    if (controller_.get() != KZT_GameControllernew::Instance.get()) {
        Reset();
        controller_ = KZT_GameControllernew::Instance;
    }
    GameManagernew& gm = GameManagernew::Instance();
    const int mode = ModeNo();
    const std::string tag =
        std::string(sub_modes::Caption(mode)) +
        (mode == sub_modes::kEndless ? " run" : " level " + std::to_string(gm.CurrentLevel));
    const bool win = Visible(engine, "careerLevelComplete") || Visible(engine, "FinalComplete");
    if (win) {
        // This branch runs on each call while the panel is up; the flag makes the win count once.
        if (!resultSeen_) {
            resultSeen_ = true;
            ++won_;
            hands.progress("second generation: " + tag + " won, the panel says " +
                           TextOf(engine, "RewardText") + " coins (" + Record() + ")");
            if (!returnAfterOne && won_ >= levels) {
                done_ = true;
                return;
            }
        }
        if (returnAfterOne || !Visible(engine, "Next")) {
            // Set only when the press was accepted; otherwise the next call tries again.
            if (hands.leave("Menu")) visitOver_ = true;
        } else {
            hands.leave("Next");
        }
        return;
    }
    if (Visible(engine, "LevelFailed")) {
        if (!resultSeen_) {
            resultSeen_ = true;
            ++(mode == sub_modes::kEndless ? endlessRuns_ : lost_);
            std::string why = TextOf(engine, "GameOverText");
            if (mode == sub_modes::kEndless) {
                // A crash is the planned end only once the driver has been told to seek traffic.
                // Before that it is a failure, except on a visit, where an early end is accepted.
                if (!returnAfterOne && (!lanes_ || !lanes_->seekTraffic)) {
                    hands.fail(
                        "the endless run crashed before its top speed reached its last step");
                    return;
                }
                hands.progress("second generation: endless run over" +
                               (why.empty() ? std::string() : " (" + why + ")") + " after " +
                               TextOf(engine, "Distance") + ", top speed read " +
                               [&] {
                                   std::string s;
                                   for (const auto& v : speedsSeen_)
                                       s += (s.empty() ? "" : ", ") + v;
                                   return s;
                               }() +
                               " (" + Record() + ")");
            } else {
                hands.progress("second generation: " + tag + " lost: " + why);
                if (!returnAfterOne) {
                    hands.fail(tag + " was lost: " + why);
                    return;
                }
            }
        }
        if (hands.leave("Menu")) {
            visitOver_ = true;
            if (mode == sub_modes::kEndless && !returnAfterOne) done_ = true;
        }
        return;
    }
    for (int n = 1; n <= 3; ++n) {
        const std::string tip = "TutorialNext" + std::to_string(n);
        if (Visible(engine, tip) && hands.press(tip.c_str())) return;
    }
    if (mode == sub_modes::kEndless)
        Endless(engine, hands);
    else
        Drive(engine, hands);
}

void SecondGenPlayer::Drive(eng::Engine& engine, Hands& hands) {
    GameManagernew& gm = GameManagernew::Instance();
    eng::VehicleController* car = eng::ActiveVehicle::Get();
    if (!car || !car->canControl) return;
    // One driver per level: it stays until the level number changes or the handle goes empty.
    if (driver_ && levelInPlay_ == gm.CurrentLevel) return;
    const auto* level = second_gen_levels::ShippedLevel(ModeNo(), gm.CurrentLevel);
    if (!level || !level->file.playable) {
        hands.fail("level file of " + sub_modes::LevelSceneName(ModeNo(), gm.CurrentLevel) +
                   " is unplayable");
        return;
    }
    driver_ = content::RouteDriver::Attach(*car, level->file);
    driver_->allowResets = false;
    levelInPlay_ = gm.CurrentLevel;
    hands.progress("second generation: " + sub_modes::LevelSceneName(ModeNo(), gm.CurrentLevel) +
                   " driving");
}

void SecondGenPlayer::Endless(eng::Engine& engine, Hands& hands) {
    auto m = LevelManager1::instance;
    eng::VehicleController* car = eng::ActiveVehicle::Get();
    if (!m || !car) return;
    // Attached once, when control is given. The coins are noted at the same moment, so the later
    // report counts only those of this run.
    if (!lanes_ && car->canControl) {
        lanes_ = car->gameObject().AddComponent<LaneDriver>();
        coinsAtStart_ = SaveDatanew::Instance ? SaveDatanew::Instance->Coins : 0;
        hands.progress("second generation: endless run driving");
    }
    // The timing below starts at the first call that sees the run begun, not at the countdown's
    // end.
    if (!m->EndlessModeStart) return;
    const double now = engine.clock().time();
    if (endlessStart_ < 0) endlessStart_ = now;
    // The top speed read-out at its steps: 120 until 15 s, then 140, 160, 180 and 200 from 105 s.
    const std::string speed = m->MaxSpeed ? m->MaxSpeed->text : "";
    // An entry begins with the read-out it was made from, as in "140 KMH at 15 s", so the prefix
    // test adds a line only when the read-out changes.
    if (speedsSeen_.empty() || speedsSeen_.back().rfind(speed, 0) != 0)
        speedsSeen_.push_back(speed + " at " + eng::FormatFixed(now - endlessStart_, 0) + " s");
    // Takes several calls: Pause first, then Menu once PauseMenu is found. The condition stays
    // true meanwhile, since seekStart_ is not set again.
    if (lanes_ && lanes_->seekTraffic && now - seekStart_ > 30) {
        // No car came into the lane: the run is left from the pause menu.
        if (engine.world().Find("PauseMenu")) {
            if (hands.leave("Menu")) {
                ++endlessRuns_;
                hands.progress("second generation: endless run left from the pause menu after " +
                               TextOf(engine, "Distance") + " (" + Record() + ")");
                visitOver_ = true;
                if (!returnAfterOne) done_ = true;
            }
        } else {
            hands.press("Pause");
        }
        return;
    }
    if (lanes_ && !lanes_->seekTraffic && now - endlessStart_ > 110) {
        // 110 s leaves 5 s after the last step is due. The traffic is sought only if the read-out
        // has got there; any other text is a failure.
        seekStart_ = now;
        if (speed != "200 KMH") {
            hands.fail("the endless run's top speed reads '" + speed + "' after 110 s");
            return;
        }
        lanes_->seekTraffic = true;
        hands.progress("second generation: endless run at " + speed + " after " +
                       eng::FormatFixed(now - endlessStart_, 0) + " s, " +
                       std::to_string((SaveDatanew::Instance ? SaveDatanew::Instance->Coins : 0) -
                                      coinsAtStart_) +
                       " coins collected; into the traffic to end it");
    }
}

}  // namespace second_gen_autoplay

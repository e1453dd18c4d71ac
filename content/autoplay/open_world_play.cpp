/*
 * Plays the open-world mode frame by frame, by queuing clicks and scripted key events. Frame keeps
 * its own memory of the visit, round, stage and vehicle, and finds out what has happened by
 * comparing that memory with the mode handler. An open panel comes before the hero, the hero
 * before the vehicle, and the vehicle before the carousel. Driving lays the route once per
 * vehicle, then leaves the steering to the AI driver, Fly or Ride; the latter two work out a fresh
 * key set each frame, and Hold sends just the changes. WatchHeadway times the progress and sets
 * failure_ once a stage has used up its resets.
 */
#include "content/autoplay/open_world_play.h"

#include <algorithm>
#include <cmath>

#include "content/autoplay/paced_press.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/input/input_system.h"
#include "engine/kits/ai_driver.h"
#include "engine/kits/drone_controller.h"
#include "engine/kits/hero_controller.h"
#include "engine/kits/motorbike.h"
#include "engine/kits/vehicle_controller.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/platform/text_format.h"
#include "engine/ui/selectable.h"
#include "game/openworld/DroneEngine.h"
#include "game/openworld/Vandor_ModeHandler.h"
#include "game/openworld/Vandor_ModePieces.h"

namespace content {

namespace {

using K = eng::KeyCode;
using Kind = Vandor_ModeVehicleType;

bool Showing(eng::Engine& engine, const char* name) {
    return engine.world().Find(name) != nullptr;
}

// Degrees from `heading` to the direction `d` (x, z), in -180..180; + turns right.
float HeadingError(const eng::Vector3& d, float heading) {
    // With x first and z second, 0 degrees is +z and 90 is +x, the same convention as Heading, so
    // the two can be subtracted.
    float want = std::atan2(d.x, d.z) * eng::kRad2Deg;
    // Adding 540 keeps fmod's argument positive for angles in -180..180, and taking off 180
    // afterwards gives the short way round. Direction -170 with heading 170: -340 + 540 = 200,
    // less 180 is 20, a small right turn instead of 340 degrees left.
    float e = std::fmod(want - heading + 540.0f, 360.0f) - 180.0f;
    return e;
}

float Horizontal(const eng::Vector3& d) {
    return std::sqrt(d.x * d.x + d.z * d.z);
}

float Heading(const eng::Transform& t) {
    const eng::Vector3 f = t.forward();
    return std::atan2(f.x, f.z) * eng::kRad2Deg;
}

// The nose's angle above the horizon, and the wings' roll to the right, in degrees.
float Pitch(const eng::Transform& t) {
    const eng::Vector3 f = t.forward();
    // Rounding can leave f.y a hair outside -1..1, where asin gives NaN, hence the clamp.
    return std::asin(std::clamp(f.y, -1.0f, 1.0f)) * eng::kRad2Deg;
}
float Roll(const eng::Transform& t) {
    // The direction of the right wing: rolling right lowers it, so the sign is turned round below.
    // With r.y at -0.5 the roll is +30.
    const eng::Vector3 r = t.rotation() * eng::Vector3{1, 0, 0};
    return -std::asin(std::clamp(r.y, -1.0f, 1.0f)) * eng::kRad2Deg;
}

eng::Vector3 VolumeCentre(const eng::GameObject& go) {
    return go.transform().position();
}

}  // namespace

// Forgets what belongs to one visit; the counts, queued lines, done_ and the press times carry
// over. Clearing leaving_ is what lets Frame work again after a soak visit, and the empty handler_
// makes the next Frame count a new one. held_ is emptied without sending releases, so ReleaseAll
// has to come first while keys are down.
void OpenWorldPlay::NewVisit() {
    handler_ = nullptr;
    vehicle_ = nullptr;
    route_.clear();
    roundSeen_ = 0;
    stageSeen_ = -1;
    roundsThisVisit_ = 0;
    nextPressed_ = completeSeen_ = homePressed_ = false;
    leaving_ = false;
    held_.clear();
}

// All panel buttons share lastPress_, so presses of two different buttons are kept apart too.
// False often just means "not yet": callers ask again on a later frame.
bool OpenWorldPlay::Press(eng::Engine& engine, const char* name) {
    return PressAtPace(engine, name, lastPress_, options_.pressInterval);
}

// Callers ask on every frame until the game's state changes, so taps are limited to one per second
// of real time, which gives the last one time to act. A second tap too soon could undo the first
// on a toggle.
void OpenWorldPlay::Tap(eng::Engine& engine, const char* button) {
    const eng::Ticks now = engine.clock().realTicks();
    if (lastTap_ >= 0 && now - lastTap_ < eng::SecondsToTicks(1)) return;
    if (auto* input = engine.GetSystem<eng::InputSystem>())
        input->script().TapButton(engine.clock().realtimeSinceStartup(), button);
    lastTap_ = now;
}

// Sends the difference between held_ and `keys`. From {W, E} to {W, Q}, E is released, Q is
// pressed and W stays down without a new event. Without an input system held_ stays as it was,
// since nothing was sent.
void OpenWorldPlay::Hold(eng::Engine& engine, const std::set<eng::KeyCode>& keys) {
    auto* input = engine.GetSystem<eng::InputSystem>();
    if (!input || keys == held_) return;
    const double now = engine.clock().realtimeSinceStartup();
    for (K k : held_)
        if (!keys.count(k)) input->script().ReleaseKey(now, k);
    for (K k : keys)
        if (!held_.count(k)) input->script().PressKey(now, k);
    held_ = keys;
}

void OpenWorldPlay::ReleaseAll(eng::Engine& engine) {
    Hold(engine, {});
}

void OpenWorldPlay::Frame(eng::Engine& engine) {
    Vandor_ModeHandler* h = Vandor_ModeHandler::Instance.get();
    if (!h || done_ || leaving_) return;
    if (handler_.get() != h) {
        NewVisit();
        handler_ = h;
        ++counts_.visits;
    }
    // A changed levelNo means a round was finished. Its last stage is counted here too, as the
    // hero check further down counts just the stages that end with a hero back in play.
    if (h->levelNo != roundSeen_) {
        roundSeen_ = h->levelNo;
        ++counts_.rounds;
        ++counts_.stages;
        ++roundsThisVisit_;
        Line("open world: round " + std::to_string(h->levelNo) + " finished");
        // The next round may start at the same checkpoint index, so the stage is forgotten to have
        // OnFoot announce it again.
        stageSeen_ = -1;
    }
    // Keys go up while a panel shows, or the hero or vehicle would still have them down when play
    // resumes.
    if (Panels(engine, *h)) {
        ReleaseAll(engine);
        return;
    }
    if (eng::GameObject* hero = h->CurrentHero()) {
        if (vehicle_) {
            // The hero took over at the next spawn point: that stage is through.
            vehicle_ = nullptr;
            ++counts_.stages;
            Line("open world: round " + std::to_string(h->levelNo + 1) + ", checkpoint " +
                 std::to_string(h->CheckpointPointer) + " reached");
        }
        OnFoot(engine, *h, *hero);
        return;
    }
    eng::GameObject* vehicle = h->CurrentVehicleObject();
    if (vehicle && vehicle->activeInHierarchy()) {
        Driving(engine, *h, *vehicle);
        return;
    }
    ReleaseAll(engine);
    // Between the two (a fade), or the carousel.
    if (!h->heroInPlay() && !h->isVehicleEnable && Showing(engine, "HeroSelectionPanel")) {
        // The finished round has already counted this vehicle's stage. Were vehicle_ still set
        // when the next hero appears, the hero check above would count it a second time.
        vehicle_ = nullptr;
        // Leaving takes two steps: Pause here, then Panels finds the pause panel, makes this same
        // test and presses Home. The two conditions must stay alike, or the panel would be resumed
        // and paused again.
        if (options_.soak && roundsThisVisit_ >= options_.roundsPerVisit) {
            if (Press(engine, "Pause")) Line("open world: to the menus after a round");
            return;
        }
        // The first pick looks at the next hero first, as a player browsing would.
        if (h->levelNo == 0 && !nextPressed_) {
            if (Press(engine, "HeroNext")) nextPressed_ = true;
            return;
        }
        if (Press(engine, "HeroSelect"))
            Line("open world: round " + std::to_string(h->levelNo + 1) + ", hero picked");
    }
}

// True means a panel is up, even when its press was held back by the pace, so Frame leaves hero
// and vehicle alone. The first match wins, which puts the rating prompt ahead of the panels below
// it.
bool OpenWorldPlay::Panels(eng::Engine& engine, Vandor_ModeHandler& h) {
    if (Showing(engine, "RateUsPnl")) {
        Press(engine, "No");
        return true;
    }
    if (Showing(engine, "PausePanel")) {
        if (options_.soak && roundsThisVisit_ >= options_.roundsPerVisit) {
            if (Press(engine, "PauseHome")) leaving_ = true;
        } else {
            Press(engine, "Resume");
        }
        return true;
    }
    if (Showing(engine, "LevelCompletePanel")) {
        // The panel stays up for many frames; the flag has it counted and reported once.
        if (!completeSeen_) {
            completeSeen_ = true;
            ++counts_.completed;
            Line("open world: mode complete, " + std::to_string(h.paidCoins()) + " coins paid");
        }
        if (!homePressed_ && Press(engine, "CompleteHome")) {
            homePressed_ = true;
            Line("open world: home");
            // Either flag makes Frame return at once from now on. A soak can go on with NewVisit,
            // while done_ is not cleared again.
            if (options_.soak)
                leaving_ = true;
            else
                done_ = true;
        }
        return true;
    }
    if (Showing(engine, "RewardConfrmationPanel")) {
        if (Press(engine, "ClaimReward")) Line("open world: double reward claimed");
        return true;
    }
    // The offer counts down and its advert follows; the loading overlays pass by themselves.
    return Showing(engine, "CountdownPanel") || Showing(engine, "AdLoadingPanel") ||
           Showing(engine, "LoadingPanel");
}

std::vector<eng::Vector3> OpenWorldPlay::Route(const Vandor_ModeHandler& h) const {
    std::vector<eng::Vector3> route;
    // Keeps the index within the stages: with three of them a pointer of 3 becomes 2, and with
    // none the result is 0.
    const int stage =
        std::clamp(h.CheckpointPointer, 0, std::max(0, int(h.CheckpointVehiclesData.size()) - 1));
    // The stage's way: its checkpoint (or the finish) is the end; the waypoints lead there.
    eng::GameObject* end = stage < static_cast<int>(h.CheckpointTriggers.size())
                               ? h.CheckpointTriggers[size_t(stage)].get()
                               : nullptr;
    // A stage without a checkpoint trigger of its own ends at the finish.
    if (!end)
        if (auto* finish = h.world().FindObjectOfType<Vandor_ModeFinishHandler>())
            end = &finish->gameObject();
    if (auto* waypoints = h.world().Find("Stage " + std::to_string(stage + 1) + " Route"))
        for (int i = 0; i < waypoints->transform().childCount(); ++i)
            route.push_back(waypoints->transform().GetChild(i).position());
    // The end has to come last: WatchHeadway measures to route_.back(), and Fly brakes the
    // helicopter for the last entry.
    if (end) route.push_back(VolumeCentre(*end));
    return route;
}

void OpenWorldPlay::OnFoot(eng::Engine& engine, Vandor_ModeHandler& h, eng::GameObject& heroGo) {
    auto* hero = heroGo.GetComponent<eng::HeroController>();
    const Vandor_Vehicle* stage = h.CurrentStage();
    if (!hero || !stage) return;
    if (stageSeen_ != h.CheckpointPointer) {
        stageSeen_ = h.CheckpointPointer;
        Line("open world: round " + std::to_string(h.levelNo + 1) + ", stage " +
             std::to_string(h.CheckpointPointer + 1) + " on foot to the " +
             VehicleTypeName(stage->vehicle) + "s");
    }
    // The nearest entry volume still there; of moored boats, one at the head of its row (the
    // boats behind it have it in their way out).
    const eng::Vector3 at = heroGo.transform().position();
    const eng::GameObject* target = nullptr;
    float best = 1e9f;
    for (size_t i = 0; i < stage->VehicleEnterPoints.size(); ++i) {
        const eng::GameObject* p = stage->VehicleEnterPoints[i].get();
        if (!p || !p->activeInHierarchy()) continue;
        float score = Horizontal(p->transform().position() - at);
        // Position along the boat's own heading, negated so that the foremost scores lowest. Two
        // boats facing +z at z = 10 and z = 20 score -10 and -20, and the second is taken, however
        // far the hero is from it.
        if (stage->vehicle == Kind::Boat)
            score = -eng::Vector3::Dot(p->transform().position(), p->transform().forward());
        if (score < best) best = score, target = p;
    }
    if (!target) {
        ReleaseAll(engine);
        return;
    }
    // The arrow keys wait until the hero flies, and FLY is tapped just from the ground.
    if (!hero->isFlying()) {
        ReleaseAll(engine);
        if (hero->isGrounded()) Tap(engine, "HeroFly");
        return;
    }
    // Moves are relative to the hero camera's yaw; a few metres up clears what stands about.
    const eng::Vector3 d = target->transform().position() - at;
    const float yaw = hero->viewYaw * eng::kDeg2Rad;
    // Turns the world offset into the camera's axes. With yaw 90 and a target 10 m along +x, ahead
    // is 10 and side is 0, so UpArrow alone goes down.
    const float ahead = d.x * std::sin(yaw) + d.z * std::cos(yaw);
    const float side = d.x * std::cos(yaw) - d.z * std::sin(yaw);
    std::set<K> keys;
    // The 0.6 m dead zone on both axes stops the keys from flickering between opposite directions
    // above the target.
    if (ahead > 0.6f) keys.insert(K::UpArrow);
    if (ahead < -0.6f) keys.insert(K::DownArrow);
    if (side > 0.6f) keys.insert(K::RightArrow);
    if (side < -0.6f) keys.insert(K::LeftArrow);
    // Over the other entry volumes on the way, down into this one at the end.
    const float height = at.y - target->transform().position().y;
    // Sets a height band 2 m deep: 5.5 to 7.5 m above the volume while more than 6 m away, 0.5 to
    // 2.5 m once closer. At 4 m up and 5 m away, C is held.
    const float low = Horizontal(d) > 6 ? 5.5f : 0.5f;
    if (height < low) keys.insert(K::Space);
    if (height > low + 2) keys.insert(K::C);
    Hold(engine, keys);
}

void OpenWorldPlay::Driving(eng::Engine& engine, Vandor_ModeHandler& h, eng::GameObject& vehicle) {
    const Vandor_Vehicle* stage = h.CurrentStage();
    if (!stage) return;
    // Set up once per vehicle entered. Frame clears vehicle_ when a hero or the carousel takes
    // over, so entering the same vehicle again starts afresh.
    if (vehicle_.get() != &vehicle) {
        vehicle_ = &vehicle;
        route_ = Route(h);
        // A moored boat first goes straight out, clear of the pier beside it.
        if (stage->vehicle == Kind::Boat)
            route_.insert(route_.begin(),
                          vehicle.transform().position() + vehicle.transform().forward() * 45.0f);
        waypoint_ = 0;
        resetsThisStage_ = 0;
        sinceHeadway_ = 0;
        // Larger than any real distance, so the first WatchHeadway call records a true one.
        bestDistance_ = 1e9f;
        lastPosition_ = vehicle.transform().position();
        Line("open world: round " + std::to_string(h.levelNo + 1) + ", stage " +
             std::to_string(h.CheckpointPointer + 1) + ", " + vehicle.name + " entered");
        if (vehicle.GetComponent<eng::VehicleController>()) {
            auto* ai = vehicle.GetComponent<eng::AIDriver>();
            if (!ai) ai = vehicle.AddComponent<eng::AIDriver>();
            ai->waypoints = route_;
            ai->targetSpeed = stage->vehicle == Kind::Boat ? 45 : 70;
            ai->stopAtEnd = false;
            // WatchHeadway does the resetting for all vehicles and counts it against the stage's
            // limit; resets by the AI driver itself would go uncounted.
            ai->resetWhenStuck = false;
            ai->waypointRadius = 8;
            ai->Restart();
        }
    }
    if (route_.empty()) return;
    // Put back by the game (the water, the reset key): the way is taken up from its start.
    const eng::Vector3 at = vehicle.transform().position();
    // A move of more than 15 m between two frames is taken as a put-back. The best distance must
    // go as well, or the way back to the old best would count as time without headway.
    if ((at - lastPosition_).magnitude() > 15) {
        waypoint_ = 0;
        bestDistance_ = 1e9f;
        if (auto* ai = vehicle.GetComponent<eng::AIDriver>()) ai->Restart();
    }
    lastPosition_ = at;
    switch (stage->vehicle) {
        case Kind::Helicopter:
            Fly(engine, vehicle, false);
            break;
        case Kind::Aeroplane:
            Fly(engine, vehicle, true);
            break;
        case Kind::Bike:
            Ride(engine, vehicle);
            break;
        default:
            ReleaseAll(engine);  // the AI driver has the wheel
            break;
    }
    WatchHeadway(engine, vehicle);
}

// Headway is a gain of more than 2 m on the best straight-line distance to the stage's end: from a
// best of 300 m, 299 changes nothing and 297 restarts the timer. Small movements back and forth
// therefore do not hide a stuck vehicle.
void OpenWorldPlay::WatchHeadway(eng::Engine& engine, eng::GameObject& vehicle) {
    const eng::Vector3 target = route_.back();
    const float d = (target - vehicle.transform().position()).magnitude();
    if (d < bestDistance_ - 2) {
        bestDistance_ = d;
        sinceHeadway_ = 0;
        return;
    }
    sinceHeadway_ += engine.clock().deltaTime();
    if (sinceHeadway_ < options_.stuckSeconds) return;
    // Timer and best distance start over, which gives the vehicle a full stuckSeconds again from
    // wherever it is put.
    sinceHeadway_ = 0;
    bestDistance_ = 1e9f;
    ++counts_.resets;
    const eng::Vector3 p = vehicle.transform().position();
    Line("open world: " + vehicle.name + " makes no headway at (" + eng::FormatFixed(p.x, 1) +
         ", " + eng::FormatFixed(p.y, 1) + ", " + eng::FormatFixed(p.z, 1) + "), " +
         eng::FormatFixed(d, 0) + " m from the stage's end: the reset key");
    // With resetsPerStage at 4, the first four calls to get here press R and the fifth sets
    // failure_ instead.
    if (++resetsThisStage_ > options_.resetsPerStage) {
        failure_ =
            vehicle.name + " is stuck after " + std::to_string(options_.resetsPerStage) + " resets";
        return;
    }
    if (auto* input = engine.GetSystem<eng::InputSystem>()) {
        const double now = engine.clock().realtimeSinceStartup();
        // R is scripted directly, outside held_, so Hold does not release it early; its release is
        // stamped 0.1 s later.
        input->script().PressKey(now, K::R);
        input->script().ReleaseKey(now + 0.1, K::R);
    }
}

void OpenWorldPlay::Fly(eng::Engine& engine, eng::GameObject& vehicle, bool aeroplane) {
    auto* drone = vehicle.GetComponent<eng::DroneController>();
    if (!drone) return;
    if (!drone->EngineRunning()) {
        ReleaseAll(engine);
        Tap(engine, "DroneEngine");
        return;
    }
    const eng::Transform& t = vehicle.transform();
    const eng::Vector3 at = t.position();
    // On to the next waypoint once this one is passed or near.
    while (waypoint_ + 1 < route_.size()) {
        const eng::Vector3 d = route_[waypoint_] - at;
        // The aeroplane has passed a waypoint once it lies behind the nose, so a wide miss does
        // not make it circle back. The helicopter has to come within 20 m.
        const bool passed =
            aeroplane ? (d.x * t.forward().x + d.z * t.forward().z) < 0 : Horizontal(d) < 20;
        if (!passed) break;
        ++waypoint_;
    }
    const eng::Vector3 goal = route_[waypoint_];
    const eng::Vector3 d = goal - at;
    const float error = HeadingError(d, Heading(t));
    const float distance = Horizontal(d);
    std::set<K> keys;
    if (!aeroplane) {
        if (error > 4) keys.insert(K::E);
        if (error < -4) keys.insert(K::Q);
        const float speed = drone->speed();
        const bool last = waypoint_ + 1 == route_.size();
        // Forward or brake only with the nose within 30 degrees of the goal; otherwise it just
        // turns. At the last waypoint S begins 2.5 times the speed away, at a speed of 10 within
        // 25 m.
        if (std::abs(error) < 30) {
            if (last && distance < speed * 2.5f)
                keys.insert(K::S);
            else if (distance > 4)
                keys.insert(K::W);
        }
        if (at.y < goal.y - 2) keys.insert(K::Space);
        if (at.y > goal.y + 2) keys.insert(K::C);
    } else {
        // Lift grows with speed: the throttle holds a speed a little over the take-off speed,
        // and the nose steers the flight path (not the attitude) towards the waypoint's height.
        const float speed = drone->speed();
        // With a take-off speed of 20, Space is held below 26 and C above 30, with neither in
        // between.
        if (speed < drone->takeOffSpeed * 1.3f) keys.insert(K::Space);
        if (speed > drone->takeOffSpeed * 1.5f) keys.insert(K::C);
        if (error > 2) keys.insert(K::E);
        if (error < -2) keys.insert(K::Q);
        // Pitch keys stay up during the take-off run until the speed is 5% over take-off speed or
        // the wheels have left the ground.
        const bool flying = speed > drone->takeOffSpeed * 1.05f || !drone->grounded();
        const eng::Rigidbody* body = drone->rigid();
        // Vertical speed over total speed is the sine of the flight path's angle. At a speed of 1
        // or less it counts as level, which avoids dividing by almost nothing.
        const float climb = body && speed > 1 ? body->velocity().y / speed : 0;
        const float path = std::asin(std::clamp(climb, -1.0f, 1.0f)) * eng::kRad2Deg;
        // The climb is limited to 10 degrees and the descent to 8. A waypoint 100 m up and 400 m
        // off asks for about 14 degrees and gets 10.
        const float wanted =
            std::clamp(std::atan2(d.y, std::max(distance, 1.0f)) * eng::kRad2Deg, -8.0f, 10.0f);
        // The path answers the nose with a delay, so the pitch limits of 20 and -15 end the push
        // before the nose goes too far.
        if (flying && path < wanted - 1.5f && Pitch(t) < 20) keys.insert(K::DownArrow);  // up
        if (flying && path > wanted + 1.5f && Pitch(t) > -15) keys.insert(K::UpArrow);   // down
        const float roll = Roll(t);
        // Turning is left to the rudder keys; these two only bring the wings back level.
        if (roll > 3) keys.insert(K::LeftArrow);
        if (roll < -3) keys.insert(K::RightArrow);
    }
    Hold(engine, keys);
}

void OpenWorldPlay::Ride(eng::Engine& engine, eng::GameObject& vehicle) {
    auto* bike = vehicle.GetComponent<eng::Motorbike>();
    if (!bike) return;
    const eng::Transform& t = vehicle.transform();
    const eng::Vector3 at = t.position();
    while (waypoint_ + 1 < route_.size() && Horizontal(route_[waypoint_] - at) < 12) ++waypoint_;
    // waypoint_ stops at the last entry, so the bike keeps steering for the stage's end even
    // within 12 m of it.
    const float error = HeadingError(route_[waypoint_] - at, Heading(t));
    std::set<K> keys;
    const float speed = bike->speedKmh();
    // Between 45 and 60 km/h the bike coasts, so throttle and brake are not down together.
    if (speed < 45) keys.insert(K::W);
    if (speed > 60) keys.insert(K::S);
    if (error > 5) keys.insert(K::D);
    if (error < -5) keys.insert(K::A);
    Hold(engine, keys);
}

}  // namespace content

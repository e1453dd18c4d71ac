#include "content/autoplay/route_driver.h"

#include <algorithm>
#include <limits>
#include <variant>

#include "content/levels/level_route.h"
#include "content/levels/track_geometry.h"
#include "engine/anim/animation_player.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/engine.h"
#include "engine/kits/ai_driver.h"
#include "game/stunt/KZT_GameController.h"
#include "game/stunt/MovingPlatform.h"
#include "game/stunt/VehicleNitro.h"

namespace content {
namespace {

constexpr float kTeleport = 4;     // metres in one physics step: the game moved the car
constexpr float kArrived = 0.25f;  // metres from the end of its path: the platform is there
constexpr float kStopped = 0.5f;   // m/s: the car stands on the deck
constexpr float kCruise = 90;      // km/h where the route leaves the speed to the driver

// Where a platform's deck centre stands at the end of its path.
eng::Vector3 DeckEnd(const levels::MovingPlatformDesc& mp) {
    eng::Vector3 rest{0, -mp.thickness / 2, mp.length / 2};
    eng::Vector3 end = mp.path.empty() ? eng::Vector3{} : mp.path.back().offset;
    return levels::FromLocal(mp.position, mp.yaw, rest + end);
}

}  // namespace

RouteDriver* RouteDriver::Attach(eng::VehicleController& car, const levels::LevelFile& level,
                                 float flatOutFor) {
    return Attach(car.gameObject(), level, flatOutFor);
}

RouteDriver* RouteDriver::Attach(eng::GameObject& car, const levels::LevelFile& level,
                                 float flatOutFor) {
    auto* driver = car.AddComponent<RouteDriver>();
    driver->flatOutFor = flatOutFor;
    driver->legs_ = levels::PlanDriveLegs(level);
    if (!level.record.Objectives.empty() && level.record.Objectives.back().FinishPoint)
        driver->finish_ = level.record.Objectives.back().FinishPoint->position;
    for (const levels::PieceDesc& piece : level.geometry.pieces)
        if (auto* mp = std::get_if<levels::MovingPlatformDesc>(&piece))
            driver->platforms_.push_back(*mp);
    auto* ai = car.AddComponent<eng::AIDriver>();
    ai->targetSpeed = kCruise;
    // The driver's own rescue moves the car by hand; the route driver presses the game's
    // reset instead, or lets the level fail.
    ai->resetWhenStuck = false;
    driver->ai_ = ai;
    driver->DriveFrom(0, 0);
    return driver;
}

void RouteDriver::DriveFrom(size_t leg, size_t from) {
    leg_ = leg;
    legStart_ = from;
    phase_ = Phase::Driving;
    deck_.reset();
    lastWaypoint_ = -1;
    sinceProgress_ = 0;
    eng::AIDriver* ai = ai_.get();
    if (!ai || leg >= legs_.size()) return;
    const levels::DriveLeg& l = legs_[leg];
    from = std::min(from, l.points.empty() ? 0 : l.points.size() - 1);
    ai->waypoints.assign(l.points.begin() + static_cast<long>(from), l.points.end());
    ai->waypointSpeeds.assign(l.speeds.begin() + static_cast<long>(from), l.speeds.end());
    ai->stopAtEnd = true;
    if (flatOutFor > 0 && leg + 1 == legs_.size() && finish_ && !ai->waypoints.empty()) {
        // The last stretch to the finish and beyond with the pedal down: no planned speed,
        // no stop.
        constexpr float kFlatOut = 999;  // km/h: more than any car makes
        auto& w = ai->waypoints;
        size_t atFinish = 0;
        for (size_t k = 1; k < w.size(); ++k)
            if ((w[k] - *finish_).sqrMagnitude() < (w[atFinish] - *finish_).sqrMagnitude())
                atFinish = k;
        size_t first = atFinish;
        for (float d = 0; first > 0 && d < flatOutFor; --first)
            d += (w[first] - w[first - 1]).magnitude();
        for (size_t k = first; k < ai->waypointSpeeds.size(); ++k) ai->waypointSpeeds[k] = kFlatOut;
        ai->stopAtEnd = false;
    }
    ai->Restart();
}

void RouteDriver::Replan(const eng::Vector3& at) {
    ++replans_;
    size_t bestLeg = 0, bestPoint = 0;
    float best = std::numeric_limits<float>::max();
    for (size_t i = 0; i < legs_.size(); ++i)
        for (size_t k = 0; k < legs_[i].points.size(); ++k) {
            float d = (legs_[i].points[k] - at).sqrMagnitude();
            if (d < best) {
                best = d;
                bestLeg = i;
                bestPoint = k;
            }
        }
    // Already past the nearest point: aim at the one after it.
    const auto& points = legs_.empty() ? std::vector<eng::Vector3>{} : legs_[bestLeg].points;
    if (bestPoint + 1 < points.size() &&
        eng::Vector3::Dot(at - points[bestPoint], points[bestPoint + 1] - points[bestPoint]) > 0)
        ++bestPoint;
    DriveFrom(bestLeg, bestPoint);
}

void RouteDriver::FixedUpdate() {
    const eng::DrivenVehicle car = eng::DrivenVehicle::On(gameObject());
    eng::AIDriver* ai = ai_.get();
    if (!car || !ai || legs_.empty()) return;
    const float dt = engine().clock().fixedDeltaTime();
    const eng::Vector3 pos = transform().position();
    // A jump no car drives in one step: the game put the car back (checkpoint, reset).
    if (seen_ && (pos - lastPosition_).magnitude() > kTeleport) Replan(pos);
    lastPosition_ = pos;
    seen_ = true;
    // While the level holds the car (countdown, finish, a wreck) the hands stay off.
    if (!car.canControl()) return;

    switch (phase_) {
        case Phase::Driving: {
            bool last = leg_ + 1 == legs_.size();
            if (ai->finished()) {
                if (last) {
                    phase_ = Phase::Finished;
                } else if (car.bodySpeed() < kStopped) {
                    phase_ = Phase::Riding;
                    ai->Stop();
                    Ride(car);
                }
                return;
            }
            // A pad's boost brings the car to the speed the route asks for after the pad: no
            // throttle on top, and no brakes against it; nor on the way down a loop.
            {
                auto* nitro = GetComponent<VehicleNitro>();
                size_t at = legStart_ + static_cast<size_t>(std::max(ai->currentWaypoint(), 0));
                const auto& coast = legs_[leg_].coast;
                ai->coasting = (nitro && nitro->NOS) || (at < coast.size() && coast[at]);
            }
            WatchForStuck(car, dt);
            return;
        }
        case Phase::Riding:
            Ride(car);
            if (PlatformArrived()) DriveFrom(leg_ + 1, 0);
            return;
        case Phase::Finished:
            return;
    }
}

// On the deck: the platform carries the car (it took it as its child); the brakes keep it
// from rolling off meanwhile.
void RouteDriver::Ride(const eng::DrivenVehicle& car) {
    car.TakeControls(true);
    car.SetInputs(0, 1, 0, 1);
}

bool RouteDriver::PlatformArrived() {
    if (leg_ >= platforms_.size()) return true;
    const levels::MovingPlatformDesc& mp = platforms_[leg_];
    if (!deck_) {
        // The platform's animation sits on its anchor, which stands at the piece's position.
        for (MovingPlatform* p : world().FindObjectsOfType<MovingPlatform>()) {
            auto* anchor = p->gameObject().GetComponentInParent<eng::AnimationPlayer>();
            if (!anchor || (anchor->transform().position() - mp.position).magnitude() > 1) continue;
            if (eng::Transform* deck = anchor->transform().Find("Deck"))
                deck_ = &deck->gameObject();
        }
        if (!deck_) return false;
    }
    return (deck_->transform().position() - DeckEnd(mp)).magnitude() < kArrived;
}

void RouteDriver::WatchForStuck(const eng::DrivenVehicle& car, float dt) {
    eng::AIDriver* ai = ai_.get();
    if (ai->currentWaypoint() != lastWaypoint_) {
        lastWaypoint_ = ai->currentWaypoint();
        sinceProgress_ = 0;
    } else {
        sinceProgress_ += dt;
    }
    bool upside = eng::Vector3::Dot(transform().up(), eng::Vector3::up()) < 0.2f &&
                  car.groundedWheels() == 0 && car.bodySpeed() < 3;
    upsideTime_ = upside ? upsideTime_ + dt : 0;
    if (!allowResets || (sinceProgress_ < stuckSeconds && upsideTime_ < upsideSeconds)) return;
    sinceProgress_ = upsideTime_ = 0;
    if (pressReset) {
        ++resets_;
        pressReset();
        return;
    }
    // What the reset button does: back to the last checkpoint (or the spawn).
    if (auto* controller = KZT_GameController::instance.get()) {
        ++resets_;
        controller->ResetPlayerCar();
    }
}

}  // namespace content

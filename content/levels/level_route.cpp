#include "content/levels/level_route.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <variant>

#include "content/levels/track_geometry.h"

namespace levels {
namespace {

constexpr float kGravity = 9.81f;
constexpr float kPadReach = 30;     // metres of run-up before a pad driven at its entry speed
constexpr float kPadLead = 80;      // metres after a pad where the speed it serves is asked
constexpr float kPadFind = 5;       // metres from the route a pad may lie and still be met
constexpr float kMinEntryKmh = 25;  // km/h: slower than this the car wanders

// Where a pad lies along a leg: between points `after` and `after` + 1, at `at`.
struct PadOnLeg {
    size_t after = 0;
    eng::Vector3 at;
    float off = 1e9f;  // metres from the route
};

std::optional<PadOnLeg> FindPad(const DriveLeg& leg, const eng::Vector3& pad) {
    PadOnLeg best;
    for (size_t i = 0; i + 1 < leg.points.size(); ++i) {
        eng::Vector3 a = leg.points[i], b = leg.points[i + 1];
        eng::Vector3 ab{b.x - a.x, 0, b.z - a.z};
        float len2 = ab.sqrMagnitude();
        if (len2 < 0.01f) continue;
        float u = std::clamp(((pad.x - a.x) * ab.x + (pad.z - a.z) * ab.z) / len2, 0.0f, 1.0f);
        eng::Vector3 q = eng::Vector3::Lerp(a, b, u);
        float off = std::hypot(pad.x - q.x, pad.z - q.z);
        if (off < best.off && std::fabs(pad.y - q.y) < 3) best = {i, q, off};
    }
    if (best.off > kPadFind) return std::nullopt;
    return best;
}

// A nitro pad adds thrust × duration to the car's speed: the car meets
// the pad that much slower than the take-off or loop after it asks for, so it leaves the pad
// with that speed instead of flying past the landing. The route gets a point on the pad, so
// the driver asks for the faster speed only once the car is on it.
void PlanForPad(DriveLeg& leg, std::vector<bool>& held, const NitroPadDesc& pad) {
    auto found = FindPad(leg, pad.volume.position);
    if (!found) return;
    size_t after = found->after;
    // The speed the pad serves: the first one asked for on the way on.
    float served = 0;
    float along = eng::Vector3::Distance(found->at, leg.points[after + 1]);
    for (size_t k = after + 1; k < leg.points.size() && along <= kPadLead; ++k) {
        if (leg.speeds[k] > 0) {
            served = leg.speeds[k];
            break;
        }
        if (k + 1 < leg.points.size())
            along += eng::Vector3::Distance(leg.points[k], leg.points[k + 1]);
    }
    if (served <= 0) return;
    // The driver coasts while the boost runs (see RouteDriver).
    float boost = pad.forceAmount * pad.durationOfNitro * 3.6f;
    float entry = std::max(kMinEntryKmh, served - boost);
    // Back along the run-up: the entry speed, up to a stretch that must keep its own speed.
    float back = 0;
    for (size_t k = after + 1; k-- > 0 && back <= kPadReach;) {
        if (held[k]) break;
        leg.speeds[k] = leg.speeds[k] > 0 ? std::min(leg.speeds[k], entry) : entry;
        if (k > 0) back += eng::Vector3::Distance(leg.points[k], leg.points[k - 1]);
    }
    leg.points.insert(leg.points.begin() + static_cast<long>(after + 1), found->at);
    leg.speeds.insert(leg.speeds.begin() + static_cast<long>(after + 1), entry);
    leg.coast.insert(leg.coast.begin() + static_cast<long>(after + 1), false);
    held.insert(held.begin() + static_cast<long>(after + 1), true);
}

}  // namespace

// sqrt(5 g r) just holds a car on the roof of a frictionless loop; a little more covers the
// losses round it. Much more presses the car's body onto the loop at the bottom (over 7 g
// with 4 m/s more on a 12 m loop), which scrapes it to a stop.
float LoopSpeedKmh(const LoopDesc& loop) {
    return (std::sqrt(5 * kGravity * loop.radius) + 1.5f) * 3.6f;
}

std::vector<DriveLeg> PlanDriveLegs(const LevelFile& level) {
    std::vector<DriveLeg> legs(1);
    // Per point: its speed must stay as it is (round a loop, on a pad, onto a platform).
    std::vector<std::vector<bool>> held(1);
    const auto& pieces = level.geometry.pieces;
    for (size_t i = 0; i < pieces.size(); ++i) {
        const PieceDesc& piece = pieces[i];
        float kmh = 0;
        for (size_t k = i + 1; k < pieces.size() && k <= i + 2; ++k) {
            if (auto* gap = std::get_if<GapDesc>(&pieces[k])) {
                // A gap the checks would refuse gets the fastest take-off they allow.
                float v = TakeoffSpeedFor(PieceEnd(pieces[k - 1]).pitch, gap->length, gap->drop)
                              .value_or(25.0f);
                kmh = std::max(kmh, (v + 3) * 3.6f);
            }
            if (auto* loop = std::get_if<LoopDesc>(&pieces[k]))
                kmh = std::max(kmh, LoopSpeedKmh(*loop));
        }
        // Braking low in a loop, with the wheels pressed down at several g, stops the car
        // dead: hold the loop's speed until the way out.
        if (i > 0)
            if (auto* before = std::get_if<LoopDesc>(&pieces[i - 1]))
                kmh = std::max(kmh, LoopSpeedKmh(*before));
        if (std::holds_alternative<GapDesc>(piece)) continue;
        DriveLeg& r = legs.back();
        bool comingDown = i > 0 && std::holds_alternative<LoopDesc>(pieces[i - 1]);
        if (auto* mp = std::get_if<MovingPlatformDesc>(&piece)) {
            // Creep onto the middle of the deck and stop there for the ride.
            r.points.push_back(FromLocal(mp->position, mp->yaw, {0, 0.5f, mp->length * 0.55f}));
            r.speeds.push_back(15);
            r.coast.push_back(false);
            held.back().push_back(true);
            legs.emplace_back();
            held.emplace_back();
            eng::Vector3 far = mp->path.back().offset + eng::Vector3{0, 0.5f, mp->length};
            legs.back().points.push_back(FromLocal(mp->position, mp->yaw, far));
            legs.back().speeds.push_back(30);
            legs.back().coast.push_back(false);
            held.back().push_back(true);
            continue;
        }
        if (auto* loop = std::get_if<LoopDesc>(&piece)) {
            // A few points round the loop: denser ones read as hairpins to the speed planner.
            for (int d = 45; d < 360; d += 45) {
                float th = d * eng::kDeg2Rad;
                eng::Vector3 local{loop->offset * th / (2 * eng::kPi),
                                   loop->radius - loop->radius * std::cos(th),
                                   loop->radius * std::sin(th)};
                r.points.push_back(FromLocal(loop->position, loop->yaw, local));
                r.speeds.push_back(LoopSpeedKmh(*loop));
                r.coast.push_back(d > 180);
                held.back().push_back(true);
            }
            continue;
        }
        std::vector<eng::Vector3> line = CentreLine(piece, 10);
        for (size_t k = 1; k < line.size(); ++k) {
            r.points.push_back(line[k] + eng::Vector3{0, 0.5f, 0});
            r.speeds.push_back(kmh);
            // The first point past a loop lies beyond its way down.
            r.coast.push_back(comingDown && k == 1);
            held.back().push_back(false);
        }
    }
    for (const NitroPadDesc& pad : level.geometry.nitroPads)
        for (size_t i = 0; i < legs.size(); ++i) PlanForPad(legs[i], held[i], pad);
    return legs;
}

}  // namespace levels

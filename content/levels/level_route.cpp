#include "content/levels/level_route.h"

#include <algorithm>
#include <cmath>
#include <variant>

#include "content/levels/track_geometry.h"

namespace levels {
namespace {

constexpr float kGravity = 9.81f;

}  // namespace

float LoopSpeedKmh(const LoopDesc& loop) {
    return (std::sqrt(5 * kGravity * loop.radius) + 6) * 3.6f;
}

std::vector<DriveLeg> PlanDriveLegs(const LevelFile& level) {
    std::vector<DriveLeg> legs(1);
    const auto& pieces = level.geometry.pieces;
    for (size_t i = 0; i < pieces.size(); ++i) {
        const PieceDesc& piece = pieces[i];
        float kmh = 0;
        for (size_t k = i + 1; k < pieces.size() && k <= i + 2; ++k) {
            if (auto* gap = std::get_if<GapDesc>(&pieces[k])) {
                // A gap the checks would refuse gets the fastest take-off they allow.
                float v = TakeoffSpeedFor(PieceEnd(pieces[k - 1]).pitch, gap->length, gap->drop).value_or(25.0f);
                kmh = std::max(kmh, (v + 3) * 3.6f);
            }
            if (auto* loop = std::get_if<LoopDesc>(&pieces[k])) kmh = std::max(kmh, LoopSpeedKmh(*loop));
        }
        // Braking low in a loop, with the wheels pressed down at several g, stops the car
        // dead: hold the loop's speed until the way out.
        if (i > 0)
            if (auto* before = std::get_if<LoopDesc>(&pieces[i - 1]))
                kmh = std::max(kmh, LoopSpeedKmh(*before));
        if (std::holds_alternative<GapDesc>(piece)) continue;
        DriveLeg& r = legs.back();
        if (auto* mp = std::get_if<MovingPlatformDesc>(&piece)) {
            // Creep onto the middle of the deck and stop there for the ride.
            r.points.push_back(FromLocal(mp->position, mp->yaw, {0, 0.5f, mp->length * 0.55f}));
            r.speeds.push_back(15);
            legs.emplace_back();
            eng::Vector3 far = mp->path.back().offset + eng::Vector3{0, 0.5f, mp->length};
            legs.back().points.push_back(FromLocal(mp->position, mp->yaw, far));
            legs.back().speeds.push_back(30);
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
            }
            continue;
        }
        std::vector<eng::Vector3> line = CentreLine(piece, 10);
        for (size_t k = 1; k < line.size(); ++k) {
            r.points.push_back(line[k] + eng::Vector3{0, 0.5f, 0});
            r.speeds.push_back(kmh);
        }
    }
    return legs;
}

}  // namespace levels

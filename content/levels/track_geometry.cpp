/*
 * Works out where a track piece starts, ends and carries a car, and solves the flight over a gap.
 * The shapes are written in a piece's own frame, with the entry at the origin and the road leading
 * off along +Z. FromLocal takes such points out to the world and ToLocal brings world points back.
 * Nothing is stored between calls, so they may come in whatever order. The piece functions mostly
 * pick a branch by type, and a closing else takes the types not named before it, so a new piece
 * type has to be checked against each of those chains.
 */
#include "content/levels/track_geometry.h"

#include <algorithm>
#include <cmath>
#include <type_traits>

namespace levels {

namespace {

// level_route.cpp keeps its own copy of this value for loop speeds, so a change here has to be
// made there as well.
constexpr float kGravity = 9.81f;  // m/s^2

// The inverse of FromLocal: the offset is taken first and then turned back by the yaw. The order
// matters, because turning before subtracting would swing the point about the world origin.
eng::Vector3 ToLocal(const eng::Vector3& origin, float yaw, const eng::Vector3& world) {
    return eng::Quaternion::Euler(0, -yaw, 0) * (world - origin);
}

float Rad(float deg) {
    return deg * eng::kDeg2Rad;
}

// Height of a deck of `length` x `width` lying along +Z from the local origin, whose surface
// height along it is `h(z)`.
template <class H>
std::optional<float> DeckHeight(const eng::Vector3& local, float length, float width, float margin,
                                H h) {
    // The road is centred on x = 0, so half the width lies on each side: 8 m wide with a margin of
    // 1 accepts x from -5 to 5.
    if (std::fabs(local.x) > width / 2 + margin) return std::nullopt;
    if (local.z < -margin || local.z > length + margin) return std::nullopt;
    // Within the margin before or past the deck the height is that of the nearer end, so a slope
    // is not carried on beyond its edge. The clamp also keeps z within the range that h can work
    // with.
    return h(std::clamp(local.z, 0.0f, length));
}

}  // namespace

eng::Vector3 FromLocal(const eng::Vector3& origin, float yaw, const eng::Vector3& local) {
    return origin + eng::Quaternion::Euler(0, yaw, 0) * local;
}

// Pitch is 0 for all types, even a ramp, whose slope is reported only at its exit by PieceEnd.
TrackPose PieceStart(const PieceDesc& piece) {
    return std::visit([](const auto& p) { return TrackPose{p.position, p.yaw, 0}; }, piece);
}

TrackPose PieceEnd(const PieceDesc& piece) {
    return std::visit(
        [](const auto& p) -> TrackPose {
            using T = std::decay_t<decltype(p)>;
            // Each branch gives its exit in the piece's frame and this helper moves it to the
            // world. The yaw is passed through untouched, so it must already be a world angle.
            auto at = [&](eng::Vector3 local, float yaw, float pitch) {
                return TrackPose{FromLocal(p.position, p.yaw, local), yaw, pitch};
            };
            if constexpr (std::is_same_v<T, StraightDesc> || std::is_same_v<T, NarrowBridgeDesc>) {
                return at({0, 0, p.length}, p.yaw, 0);
            } else if constexpr (std::is_same_v<T, CurveDesc>) {
                // The sign of the angle picks the side and its size the sweep. Radius 20 with
                // angle 90 ends at local (20, 0, 20), with -90 at (-20, 0, 20), and the exit yaw
                // turns by the signed angle.
                float s = p.angle > 0 ? 1.0f : -1.0f;
                float a = Rad(std::fabs(p.angle));
                return at({s * p.radius * (1 - std::cos(a)), 0, p.radius * std::sin(a)},
                          p.yaw + p.angle, 0);
            } else if constexpr (std::is_same_v<T, RampDesc>) {
                return at({0, p.rise, p.length}, p.yaw,
                          std::atan2(p.rise, p.length) * eng::kRad2Deg);
            } else if constexpr (std::is_same_v<T, KickerDesc>) {
                // The length is measured on the ground, not up the slope: 10 m at 30 degrees rises
                // 5.77 m.
                return at({0, p.length * std::tan(Rad(p.angle)), p.length}, p.yaw, p.angle);
            } else if constexpr (std::is_same_v<T, QuarterPipeDesc>) {
                // The arc starts level, so its slope at the exit equals the angle swept. Radius 10
                // and 60 degrees end 8.66 m ahead and 5 m up, at a pitch of 60.
                float a = Rad(p.angle);
                return at({0, p.radius * (1 - std::cos(a)), p.radius * std::sin(a)}, p.yaw,
                          p.angle);
            } else if constexpr (std::is_same_v<T, GapDesc>) {
                // Drop counts downwards, so a negative one puts the landing above the lip.
                return at({0, -p.drop, p.length}, p.yaw, 0);
            } else if constexpr (std::is_same_v<T, LoopDesc>) {
                // A loop comes back to the height and z of its entry, shifted sideways by the
                // offset.
                return at({p.offset, 0, 0}, p.yaw, 0);
            } else {
                // The exit is the far edge of the deck after its ride, with the path offsets taken
                // in the platform's frame. With no path it is the far edge where the deck stands.
                eng::Vector3 last = p.path.empty() ? eng::Vector3{} : p.path.back().offset;
                return at(last + eng::Vector3{0, 0, p.length}, p.yaw, 0);
            }
        },
        piece);
}

float PieceLength(const PieceDesc& piece) {
    return std::visit(
        [](const auto& p) -> float {
            using T = std::decay_t<decltype(p)>;
            if constexpr (std::is_same_v<T, StraightDesc> || std::is_same_v<T, NarrowBridgeDesc> ||
                          std::is_same_v<T, MovingPlatformDesc>) {
                // For a platform this is the deck alone; the ride is not counted.
                return p.length;
            } else if constexpr (std::is_same_v<T, CurveDesc>) {
                return p.radius * Rad(std::fabs(p.angle));
            } else if constexpr (std::is_same_v<T, RampDesc>) {
                return std::hypot(p.length, p.rise);
            } else if constexpr (std::is_same_v<T, KickerDesc>) {
                // The run is horizontal, so it is divided by the cosine to get the slope: 10 m at
                // 30 degrees gives 11.55 m.
                return p.length / std::cos(Rad(p.angle));
            } else if constexpr (std::is_same_v<T, QuarterPipeDesc>) {
                return p.radius * Rad(p.angle);
            } else if constexpr (std::is_same_v<T, GapDesc>) {
                // The straight line from lip to landing, which is shorter than the arc flown.
                return std::hypot(p.length, p.drop);
            } else {
                // Only loops get here. The sideways offset is left out of the circumference.
                return 2 * eng::kPi * p.radius;
            }
        },
        piece);
}

std::optional<float> SurfaceHeightAt(const PieceDesc& piece, float x, float z, float margin) {
    return std::visit(
        [&](const auto& p) -> std::optional<float> {
            using T = std::decay_t<decltype(p)>;
            // Heights are found in the piece's frame, at the world height of its entry.
            eng::Vector3 l = ToLocal(p.position, p.yaw, {x, p.position.y, z});
            float y0 = p.position.y;
            if constexpr (std::is_same_v<T, StraightDesc> || std::is_same_v<T, NarrowBridgeDesc>) {
                return DeckHeight(l, p.length, p.width, margin, [&](float) { return y0; });
            } else if constexpr (std::is_same_v<T, RampDesc>) {
                return DeckHeight(l, p.length, p.width, margin,
                                  [&](float lz) { return y0 + p.rise * lz / p.length; });
            } else if constexpr (std::is_same_v<T, KickerDesc>) {
                float t = std::tan(Rad(p.angle));
                return DeckHeight(l, p.length, p.width, margin,
                                  [&](float lz) { return y0 + t * lz; });
            } else if constexpr (std::is_same_v<T, QuarterPipeDesc>) {
                float r = p.radius;
                // The deck's horizontal length is r sin(angle), never more than r, so with the
                // clamp in DeckHeight the root stays real.
                return DeckHeight(l, r * std::sin(Rad(p.angle)), p.width, margin,
                                  [&](float lz) { return y0 + r - std::sqrt(r * r - lz * lz); });
            } else if constexpr (std::is_same_v<T, CurveDesc>) {
                float s = p.angle > 0 ? 1.0f : -1.0f;
                // Measured from the centre of the bend, which lies one radius to the side of the
                // entry.
                float vx = l.x - s * p.radius;
                float vz = l.z;
                float d = std::hypot(vx, vz);
                if (std::fabs(d - p.radius) > p.width / 2 + margin) return std::nullopt;
                // The angle driven since the entry, mirrored for left bends so that it grows from
                // 0 on both sides. Radius 20 to the right at local (5.86, 14.14) gives vx =
                // -14.14, vz = 14.14 and so 45 degrees.
                float phi = std::atan2(vz, -s * vx);
                // Turns the margin from metres along the centre line into radians: 1 m at radius
                // 20 is 0.05.
                float slack = margin / p.radius;
                if (phi < -slack || phi > Rad(std::fabs(p.angle)) + slack) return std::nullopt;
                return y0;
            } else if constexpr (std::is_same_v<T, MovingPlatformDesc>) {
                auto flat = [&](float) { return y0; };
                // The waiting place is tried first, so its height wins where the two ends of the
                // ride overlap.
                if (auto h = DeckHeight(l, p.length, p.width, margin, flat)) return h;
                if (p.path.empty()) return std::nullopt;
                const eng::Vector3& o = p.path.back().offset;
                eng::Vector3 le{l.x - o.x, l.y, l.z - o.z};
                return DeckHeight(le, p.length, p.width, margin, [&](float) { return y0 + o.y; });
            } else {
                return std::nullopt;  // gaps and loops carry nothing to stand on
            }
        },
        piece);
}

float PieceWidth(const PieceDesc& piece) {
    return std::visit(
        [](const auto& p) -> float {
            // The choice is made at compile time, so GapDesc needs no width member.
            if constexpr (std::is_same_v<std::decay_t<decltype(p)>, GapDesc>)
                return 0;
            else
                return p.width;
        },
        piece);
}

std::vector<eng::Vector3> CentreLine(const PieceDesc& piece, float step) {
    return std::visit(
        [&](const auto& p) -> std::vector<eng::Vector3> {
            using T = std::decay_t<decltype(p)>;
            std::vector<eng::Vector3> pts;
            if constexpr (std::is_same_v<T, GapDesc> || std::is_same_v<T, LoopDesc>) {
                return pts;
            } else {
                // Rounding up makes step the widest spacing along the piece: 25 m at step 10 gives
                // 3 parts of 8.33 m, hence 4 points. The minimum of 1 keeps entry and exit for a
                // piece of no length.
                int n = std::max(1, static_cast<int>(std::ceil(PieceLength(piece) / step)));
                for (int i = 0; i <= n; ++i) {
                    float t = static_cast<float>(i) / n;
                    eng::Vector3 local;
                    if constexpr (std::is_same_v<T, CurveDesc>) {
                        float s = p.angle > 0 ? 1.0f : -1.0f;
                        float a = Rad(std::fabs(p.angle)) * t;
                        local = {s * p.radius * (1 - std::cos(a)), 0, p.radius * std::sin(a)};
                    } else if constexpr (std::is_same_v<T, QuarterPipeDesc>) {
                        float a = Rad(p.angle) * t;
                        local = {0, p.radius * (1 - std::cos(a)), p.radius * std::sin(a)};
                    } else {
                        // Straight in plan: the exit's local point scaled along the piece.
                        eng::Vector3 end = ToLocal(p.position, p.yaw, PieceEnd(piece).position);
                        // PieceEnd would give the end of the ride, which would draw the line
                        // through the air.
                        if constexpr (std::is_same_v<T, MovingPlatformDesc>)
                            end = {0, 0, p.length};  // the deck where it waits for the car
                        local = end * t;
                    }
                    pts.push_back(FromLocal(p.position, p.yaw, local));
                }
                return pts;
            }
        },
        piece);
}

// Level at 20 m/s with a 5 m drop: k = 0.01226, disc = 0.245, and the car lands 20.2 m out.
// TakeoffSpeedFor solves the same curve for the speed instead.
float FlightDistance(float pitch, float speed, float drop) {
    // Root of (g / (2 v^2 cos^2 a)) x^2 - tan(a) x - drop = 0 on the far side.
    float a = Rad(pitch);
    float c = std::cos(a);
    float k = kGravity / (2 * speed * speed * c * c);
    float t = std::tan(a);
    float disc = t * t + 4 * k * drop;
    if (disc < 0) return 0;  // a landing above the top of the flight: never reached
    return (t + std::sqrt(disc)) / (2 * k);
}

std::optional<float> TakeoffSpeedFor(float pitch, float length, float drop) {
    // y(x) = x tan(a) - g x^2 / (2 v^2 cos^2 a); landing where y(length) = -drop.
    float a = Rad(pitch);
    // How far the car may fall below the straight line drawn on from the lip. At 0 or less the
    // landing lies on or above that line, and gravity bends the flight below it at whatever speed.
    float lift = length * std::tan(a) + drop;
    if (lift <= 0) return std::nullopt;
    float c = std::cos(a);
    // Level over 20 m with a 5 m drop: the root of 9.81 * 400 / 10 is 19.8 m/s. The result is in
    // m/s, so callers planning in km/h multiply by 3.6.
    return std::sqrt(kGravity * length * length / (2 * c * c * lift));
}

}  // namespace levels

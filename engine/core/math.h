/*
 * Plain value types for points, directions and rotations, with most operations written inline so
 * they can be used in constant expressions. Vector results feed the quaternion builders, and
 * quaternions in turn rotate vectors through operator*. The normalizing methods fall back to a
 * fixed value when the length is close to zero, and the blends clamp their factor to 0..1.
 * Rotation formulas here expect unit quaternions, so code that stores one should normalize it
 * first.
 */
#pragma once
// Small vector and rotation types in the game's frame: +Y up, +Z forward, +X right
// (left-handed). Euler angles are degrees, applied roll (Z), then pitch (X), then yaw (Y).

#include <algorithm>
#include <cmath>

namespace eng {

constexpr float kPi = 3.14159265358979323846f;
constexpr float kDeg2Rad = kPi / 180.0f;
constexpr float kRad2Deg = 180.0f / kPi;

struct Vector3 {
    float x = 0, y = 0, z = 0;

    constexpr Vector3() = default;
    constexpr Vector3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}

    static constexpr Vector3 zero() { return {0, 0, 0}; }
    static constexpr Vector3 one() { return {1, 1, 1}; }
    static constexpr Vector3 up() { return {0, 1, 0}; }
    static constexpr Vector3 down() { return {0, -1, 0}; }
    static constexpr Vector3 forward() { return {0, 0, 1}; }
    static constexpr Vector3 back() { return {0, 0, -1}; }
    static constexpr Vector3 right() { return {1, 0, 0}; }
    static constexpr Vector3 left() { return {-1, 0, 0}; }

    constexpr Vector3 operator+(const Vector3& o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vector3 operator-(const Vector3& o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vector3 operator-() const { return {-x, -y, -z}; }
    constexpr Vector3 operator*(float s) const { return {x * s, y * s, z * s}; }
    constexpr Vector3 operator/(float s) const { return {x / s, y / s, z / s}; }
    Vector3& operator+=(const Vector3& o) { return *this = *this + o; }
    Vector3& operator-=(const Vector3& o) { return *this = *this - o; }
    Vector3& operator*=(float s) { return *this = *this * s; }
    // Exact comparison of each component, with no tolerance for rounding.
    constexpr bool operator==(const Vector3& o) const = default;

    float magnitude() const { return std::sqrt(x * x + y * y + z * z); }
    constexpr float sqrMagnitude() const { return x * x + y * y + z * z; }
    Vector3 normalized() const {
        float m = magnitude();
        // A vector too short to have a direction gives zero, which callers such as LookRotation
        // test for.
        return m > 1e-6f ? *this / m : zero();
    }

    static constexpr float Dot(const Vector3& a, const Vector3& b) {
        return a.x * b.x + a.y * b.y + a.z * b.z;
    }
    static constexpr Vector3 Cross(const Vector3& a, const Vector3& b) {
        // In this frame up x forward is right: (0,1,0) x (0,0,1) gives (1,0,0). Swapping the
        // arguments flips the sign.
        return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    }
    static float Distance(const Vector3& a, const Vector3& b) { return (a - b).magnitude(); }
    static Vector3 Lerp(const Vector3& a, const Vector3& b, float t) {
        t = std::clamp(t, 0.0f, 1.0f);
        return a + (b - a) * t;
    }
    static constexpr Vector3 Scale(const Vector3& a, const Vector3& b) {
        return {a.x * b.x, a.y * b.y, a.z * b.z};
    }
    static Vector3 MoveTowards(const Vector3& from, const Vector3& to, float maxDelta) {
        Vector3 d = to - from;
        float m = d.magnitude();
        // Returning the target itself avoids overshoot and leftover rounding, and the second test
        // prevents a division by zero.
        if (m <= maxDelta || m < 1e-9f) return to;
        return from + d / m * maxDelta;
    }
};

inline constexpr Vector3 operator*(float s, const Vector3& v) {
    return v * s;
}

struct Vector2 {
    float x = 0, y = 0;
    constexpr Vector2() = default;
    constexpr Vector2(float x_, float y_) : x(x_), y(y_) {}
    constexpr Vector2 operator+(const Vector2& o) const { return {x + o.x, y + o.y}; }
    constexpr Vector2 operator-(const Vector2& o) const { return {x - o.x, y - o.y}; }
    constexpr Vector2 operator*(float s) const { return {x * s, y * s}; }
    constexpr bool operator==(const Vector2& o) const = default;
};

struct Quaternion {
    // The defaults form the identity rotation, not an all-zero quaternion.
    float x = 0, y = 0, z = 0, w = 1;

    constexpr Quaternion() = default;
    constexpr Quaternion(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}

    static constexpr Quaternion identity() { return {0, 0, 0, 1}; }

    static Quaternion AngleAxis(float degrees, const Vector3& axis) {
        Vector3 a = axis.normalized();
        // A quaternion stores half the angle, so 90 degrees uses the sine and cosine of 45.
        float h = degrees * kDeg2Rad * 0.5f;
        float s = std::sin(h);
        return {a.x * s, a.y * s, a.z * s, std::cos(h)};
    }

    // Roll about Z first, then pitch about X, then yaw about Y.
    static Quaternion Euler(float pitchX, float yawY, float rollZ) {
        return AngleAxis(yawY, Vector3::up()) * AngleAxis(pitchX, Vector3::right()) *
               AngleAxis(rollZ, Vector3::forward());
    }
    static Quaternion Euler(const Vector3& e) { return Euler(e.x, e.y, e.z); }

    // The Euler angles (degrees, each in [0, 360)) that Euler() turns back into this rotation.
    Vector3 eulerAngles() const;

    constexpr Quaternion operator*(const Quaternion& q) const {
        // The right operand is applied first: (a * b) * v equals a * (b * v). The order matters,
        // since rotations do not commute.
        return {w * q.x + x * q.w + y * q.z - z * q.y, w * q.y - x * q.z + y * q.w + z * q.x,
                w * q.z + x * q.y - y * q.x + z * q.w, w * q.w - x * q.x - y * q.y - z * q.z};
    }
    constexpr Vector3 operator*(const Vector3& v) const {
        // v' = v + 2w(q x v) + 2 q x (q x v)
        Vector3 q{x, y, z};
        // Valid for unit length. A 90 degree yaw on (0,0,1) has t = (1.414,0,0), so the sum is
        // (0,0,1) + (1,0,0) + (0,0,-1) = (1,0,0).
        Vector3 t = Vector3::Cross(q, v) * 2.0f;
        return v + t * w + Vector3::Cross(q, t);
    }
    // Compares components, so q and -q differ here although they turn a vector alike; Angle treats
    // them as equal.
    constexpr bool operator==(const Quaternion& o) const = default;

    // This is the conjugate, which undoes the rotation only at unit length.
    constexpr Quaternion inverse() const { return {-x, -y, -z, w}; }
    Quaternion normalized() const {
        float m = std::sqrt(x * x + y * y + z * z + w * w);
        return m > 1e-9f ? Quaternion{x / m, y / m, z / m, w / m} : identity();
    }

    static float Dot(const Quaternion& a, const Quaternion& b) {
        return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    }
    // The angle in degrees between two rotations.
    static float Angle(const Quaternion& a, const Quaternion& b) {
        // The absolute value makes q and -q count as one rotation, and the cap keeps rounding from
        // taking acos out of its domain.
        float d = std::min(std::fabs(Dot(a, b)), 1.0f);
        // Angles under about 0.16 degrees read as 0, so RotateTowards jumps to its target from
        // there. A dot of 0.7071 gives 2 * 45 = 90.
        return d > 1.0f - 1e-6f ? 0.0f : 2.0f * std::acos(d) * kRad2Deg;
    }
    static Quaternion Slerp(Quaternion a, Quaternion b, float t);
    // A rotation whose forward (+Z) looks along `forward`, with `up` as the up hint.
    static Quaternion LookRotation(const Vector3& forward, const Vector3& up = Vector3::up());
    static Quaternion FromToRotation(const Vector3& from, const Vector3& to);
    static Quaternion RotateTowards(const Quaternion& from, const Quaternion& to, float maxDeg);
};

inline float Clamp01(float v) {
    return std::clamp(v, 0.0f, 1.0f);
}
inline float Lerp(float a, float b, float t) {
    return a + (b - a) * Clamp01(t);
}
inline float MoveTowards(float cur, float target, float maxDelta) {
    // Returns the target exactly once it is in reach, so repeated steps settle: 0 towards 10 by 4
    // goes 4, 8, 10.
    if (std::fabs(target - cur) <= maxDelta) return target;
    return cur + (target > cur ? maxDelta : -maxDelta);
}
// Wraps an angle in degrees to (-180, 180].
inline float DeltaAngle(float current, float target) {
    // fmod leaves a value strictly between -360 and 360, so one correction is enough: from 350 to
    // 10 gives -340, then 20.
    float d = std::fmod(target - current, 360.0f);
    if (d > 180.0f) d -= 360.0f;
    if (d <= -180.0f) d += 360.0f;
    return d;
}

}  // namespace eng

#pragma once
// A 4x4 matrix for the renderer, column-major as GL takes it. Built straight from the game's
// left-handed frame: the view looks along +Z, and the projection maps view depth to GL's
// clip space, so no axis is flipped anywhere else.

#include "engine/core/math.h"

namespace eng {

struct Matrix4 {
    float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};  // m[col * 4 + row]

    float& at(int row, int col) { return m[col * 4 + row]; }
    float at(int row, int col) const { return m[col * 4 + row]; }

    static Matrix4 TRS(const Vector3& t, const Quaternion& r, const Vector3& s);
    // World to view for a camera at `position` with `rotation` (no scale).
    static Matrix4 View(const Vector3& position, const Quaternion& rotation);
    // Vertical field of view in degrees; view depth near..far maps to clip depth -1..1.
    static Matrix4 Perspective(float fovDegrees, float aspect, float nearPlane, float farPlane);

    Matrix4 operator*(const Matrix4& o) const;
    Vector3 MultiplyPoint(const Vector3& p) const;  // with the perspective divide
};

}  // namespace eng

/*
 * Builds the model, view and projection matrices and applies them to column vectors, so in
 * projection * view * model the rightmost acts first. View and Perspective rely on a new Matrix4
 * being identity for elements they leave alone. Perspective puts view depth in w, which
 * MultiplyPoint then divides by.
 */
#include "engine/render/matrix4.h"

#include <cmath>

namespace eng {

Matrix4 Matrix4::TRS(const Vector3& t, const Quaternion& r, const Vector3& s) {
    Matrix4 out;
    // Each column is a scaled axis after rotation, so scale applies before rotation and
    // translation last.
    Vector3 cx = r * Vector3{s.x, 0, 0};
    Vector3 cy = r * Vector3{0, s.y, 0};
    Vector3 cz = r * Vector3{0, 0, s.z};
    out.m[0] = cx.x, out.m[1] = cx.y, out.m[2] = cx.z, out.m[3] = 0;
    out.m[4] = cy.x, out.m[5] = cy.y, out.m[6] = cy.z, out.m[7] = 0;
    out.m[8] = cz.x, out.m[9] = cz.y, out.m[10] = cz.z, out.m[11] = 0;
    out.m[12] = t.x, out.m[13] = t.y, out.m[14] = t.z, out.m[15] = 1;
    return out;
}

Matrix4 Matrix4::View(const Vector3& position, const Quaternion& rotation) {
    // Rows are the camera's axes; the inverse of a rotation is its transpose.
    Vector3 r = rotation * Vector3::right();
    Vector3 u = rotation * Vector3::up();
    Vector3 f = rotation * Vector3::forward();
    Matrix4 v;
    v.at(0, 0) = r.x, v.at(0, 1) = r.y, v.at(0, 2) = r.z, v.at(0, 3) = -Vector3::Dot(r, position);
    v.at(1, 0) = u.x, v.at(1, 1) = u.y, v.at(1, 2) = u.z, v.at(1, 3) = -Vector3::Dot(u, position);
    v.at(2, 0) = f.x, v.at(2, 1) = f.y, v.at(2, 2) = f.z, v.at(2, 3) = -Vector3::Dot(f, position);
    return v;
}

Matrix4 Matrix4::Perspective(float fovDegrees, float aspect, float n, float f) {
    Matrix4 p;
    float t = 1.0f / std::tan(fovDegrees * kDeg2Rad * 0.5f);
    p.m[0] = t / aspect;
    p.m[5] = t;
    // With n = 1 and f = 3 this is 2 and m[14] is -3: depth 1 gives -1 / 1 = -1, depth 3 gives 3 /
    // 3 = 1. n and f must differ.
    p.m[10] = (f + n) / (f - n);
    p.m[11] = 1;  // w = view depth (+Z ahead)
    p.m[14] = -2 * f * n / (f - n);
    p.m[15] = 0;
    return p;
}

Matrix4 Matrix4::operator*(const Matrix4& o) const {
    Matrix4 r;
    for (int c = 0; c < 4; ++c)
        for (int row = 0; row < 4; ++row) {
            float s = 0;
            for (int k = 0; k < 4; ++k) s += at(row, k) * o.at(k, c);
            r.at(row, c) = s;
        }
    return r;
}

Vector3 Matrix4::MultiplyPoint(const Vector3& p) const {
    float x = at(0, 0) * p.x + at(0, 1) * p.y + at(0, 2) * p.z + at(0, 3);
    float y = at(1, 0) * p.x + at(1, 1) * p.y + at(1, 2) * p.z + at(1, 3);
    float z = at(2, 0) * p.x + at(2, 1) * p.y + at(2, 2) * p.z + at(2, 3);
    float w = at(3, 0) * p.x + at(3, 1) * p.y + at(3, 2) * p.z + at(3, 3);
    // A point level with the camera has w near 0; this keeps the division finite.
    if (std::fabs(w) < 1e-9f) w = 1e-9f;
    return {x / w, y / w, z / w};
}

}  // namespace eng

#include "engine/render/primitives.h"

#include <array>
#include <bit>
#include <cmath>
#include <map>
#include <mutex>
#include <string>

#include "engine/platform/log.h"

namespace eng::Primitives {
namespace {

// Helpers take corners clockwise as seen from the side the face shows (outward).
void Tri(Mesh& m, Vector3 a, Vector3 b, Vector3 c) {
    Vector3 n = Vector3::Cross(b - a, c - a).normalized();
    uint32_t base = static_cast<uint32_t>(m.vertices.size());
    for (auto& v : {a, b, c}) {
        m.vertices.push_back(v);
        m.normals.push_back(n);
    }
    m.indices.insert(m.indices.end(), {base, base + 1, base + 2});
}

void QuadFace(Mesh& m, Vector3 a, Vector3 b, Vector3 c, Vector3 d) {
    Vector3 n = Vector3::Cross(b - a, c - a).normalized();
    if (n.sqrMagnitude() == 0) n = Vector3::Cross(c - a, d - a).normalized();
    uint32_t base = static_cast<uint32_t>(m.vertices.size());
    for (auto& v : {a, b, c, d}) {
        m.vertices.push_back(v);
        m.normals.push_back(n);
    }
    m.indices.insert(m.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

// A smooth strip between two polylines with their own normals.
void Strip(Mesh& m, const std::vector<Vector3>& a, const std::vector<Vector3>& b,
           const std::vector<Vector3>& na, const std::vector<Vector3>& nb, bool flip) {
    uint32_t base = static_cast<uint32_t>(m.vertices.size());
    for (size_t i = 0; i < a.size(); ++i) {
        m.vertices.push_back(a[i]);
        m.normals.push_back(na[i]);
        m.vertices.push_back(b[i]);
        m.normals.push_back(nb[i]);
    }
    for (uint32_t i = 0; i + 1 < a.size(); ++i) {
        uint32_t a0 = base + 2 * i, b0 = a0 + 1, a1 = a0 + 2, b1 = a0 + 3;
        if (flip)
            m.indices.insert(m.indices.end(), {a0, a1, b1, a0, b1, b0});
        else
            m.indices.insert(m.indices.end(), {a0, b1, a1, a0, b0, b1});
    }
}

MeshPtr Finish(Mesh m, bool closed = true) {
    m.twoSided = !closed;
    m.MarkChanged();
    return std::make_shared<Mesh>(std::move(m));
}

// Coarser segment counts for a round surface's stand-ins, from fine to coarse.
std::vector<int> CoarserCounts(int segments, int minimum) {
    std::vector<int> out;
    int last = segments;
    for (float f : {0.67f, 0.5f, 0.34f, 0.25f, 0.17f, 0.125f}) {
        int n = std::max(minimum, static_cast<int>(std::lround(segments * f)));
        if (n < last) out.push_back(last = n);
    }
    return out;
}

// How far a circle's arc of `radians` departs from its chord at most: a coarse ring's error.
float Sagitta(float radius, float radians) {
    return std::fabs(radius) * (1 - std::cos(std::min(radians, kPi) / 2));
}

Mesh CylinderMesh(float r, float h, int seg) {
    Mesh m;
    std::vector<Vector3> lo, hi, n;
    for (int i = 0; i <= seg; ++i) {
        float a = 2 * kPi * i / seg;
        Vector3 d{std::sin(a), 0, std::cos(a)};
        lo.push_back(d * r + Vector3{0, -h / 2, 0});
        hi.push_back(d * r + Vector3{0, h / 2, 0});
        n.push_back(d);
    }
    Strip(m, lo, hi, n, n, true);
    for (int i = 0; i < seg; ++i) {
        Tri(m, Vector3{0, h / 2, 0}, hi[i], hi[i + 1]);
        Tri(m, Vector3{0, -h / 2, 0}, lo[i + 1], lo[i]);
    }
    return m;
}

Mesh SphereMesh(float r, int seg, int rings) {
    Mesh m;
    for (int j = 0; j <= rings; ++j) {
        float v = kPi * j / rings;
        for (int i = 0; i <= seg; ++i) {
            float u = 2 * kPi * i / seg;
            Vector3 d{std::sin(v) * std::sin(u), -std::cos(v), std::sin(v) * std::cos(u)};
            m.vertices.push_back(d * r);
            m.normals.push_back(d);
        }
    }
    for (int j = 0; j < rings; ++j)
        for (int i = 0; i < seg; ++i) {
            uint32_t a = j * (seg + 1) + i, b = a + 1, c = a + seg + 1, d = c + 1;
            m.indices.insert(m.indices.end(), {a, b, d, a, d, c});
        }
    return m;
}

Mesh QuarterPipeMesh(float r, float w, int seg) {
    Mesh m;
    float x = w / 2;
    std::vector<Vector3> left, right, nrm;
    for (int i = 0; i <= seg; ++i) {
        float a = 0.5f * kPi * i / seg;
        Vector3 p{0, r - r * std::cos(a), r * std::sin(a)};
        left.push_back(p + Vector3{-x, 0, 0});
        right.push_back(p + Vector3{x, 0, 0});
        nrm.push_back((Vector3{0, r, 0} - p).normalized());
    }
    Strip(m, left, right, nrm, nrm, true);
    Vector3 cornerL{-x, 0, r}, cornerR{x, 0, r};
    for (int i = 0; i < seg; ++i) {
        Tri(m, cornerL, left[i + 1], left[i]);
        Tri(m, cornerR, right[i], right[i + 1]);
    }
    QuadFace(m, {-x, 0, r}, {x, 0, r}, {x, r, r}, {-x, r, r});  // back
    QuadFace(m, {-x, 0, 0}, {x, 0, 0}, {x, 0, r}, {-x, 0, r});  // bottom
    return m;
}

// `capped` closes the band's two ends, so it can be drawn one-sided.
Mesh LoopMesh(float r, float w, float start, float end, int seg, float shift, float t,
              bool capped) {
    Mesh m;
    std::vector<Vector3> innerL, innerR, outerL, outerR, nIn, nOut;
    for (int i = 0; i <= seg; ++i) {
        float deg = start + (end - start) * i / seg;
        float a = deg * kDeg2Rad;
        Vector3 c{shift * deg / 360.0f, r, 0};
        Vector3 out{0, -std::cos(a), std::sin(a)};  // from the centre to the track
        Vector3 p = c + out * r;
        innerL.push_back(p + Vector3{-w / 2, 0, 0});
        innerR.push_back(p + Vector3{w / 2, 0, 0});
        outerL.push_back(p + out * t + Vector3{-w / 2, 0, 0});
        outerR.push_back(p + out * t + Vector3{w / 2, 0, 0});
        nIn.push_back(-out);
        nOut.push_back(out);
    }
    Strip(m, innerL, innerR, nIn, nIn, true);
    Strip(m, outerL, outerR, nOut, nOut, false);
    for (int i = 0; i < seg; ++i) {
        if (capped) {
            // Side walls facing out, as a one-sided solid needs them.
            QuadFace(m, innerL[i], outerL[i], outerL[i + 1], innerL[i + 1]);
            QuadFace(m, innerR[i], innerR[i + 1], outerR[i + 1], outerR[i]);
        } else {
            // The ridden band's walls as content has always collided with them (facing in;
            // the band is drawn from both sides).
            QuadFace(m, innerL[i], innerL[i + 1], outerL[i + 1], outerL[i]);
            QuadFace(m, innerR[i], outerR[i], outerR[i + 1], innerR[i + 1]);
        }
    }
    if (capped) {
        QuadFace(m, innerL[0], innerR[0], outerR[0], outerL[0]);
        QuadFace(m, innerL[seg], outerL[seg], outerR[seg], innerR[seg]);
    }
    return m;
}

}  // namespace

MeshPtr Box(const Vector3& s) {
    Mesh m;
    float x = s.x / 2, y = s.y / 2, z = s.z / 2;
    Vector3 p[8] = {{-x, -y, -z}, {x, -y, -z}, {x, y, -z}, {-x, y, -z},
                    {-x, -y, z},  {x, -y, z},  {x, y, z},  {-x, y, z}};
    QuadFace(m, p[0], p[3], p[2], p[1]);  // front (-Z)
    QuadFace(m, p[5], p[6], p[7], p[4]);  // back (+Z)
    QuadFace(m, p[4], p[7], p[3], p[0]);  // left (-X)
    QuadFace(m, p[1], p[2], p[6], p[5]);  // right (+X)
    QuadFace(m, p[3], p[7], p[6], p[2]);  // top
    QuadFace(m, p[4], p[0], p[1], p[5]);  // bottom
    return Finish(std::move(m));
}

MeshPtr Wedge(const Vector3& s) {
    Mesh m;
    float x = s.x / 2, y = s.y / 2, z = s.z / 2;
    Vector3 fl{-x, -y, -z}, fr{x, -y, -z}, bl{-x, -y, z}, br{x, -y, z};
    Vector3 tl{-x, y, z}, tr{x, y, z};
    QuadFace(m, fl, tl, tr, fr);  // slope
    QuadFace(m, br, tr, tl, bl);  // back
    QuadFace(m, bl, fl, fr, br);  // bottom
    Tri(m, bl, tl, fl);           // left side
    Tri(m, fr, tr, br);           // right side
    return Finish(std::move(m));
}

MeshPtr Cylinder(float r, float h, int seg) {
    seg = std::max(seg, 3);
    MeshPtr m = Finish(CylinderMesh(r, h, seg));
    std::vector<MeshLod> lods;
    for (int n : CoarserCounts(seg, 3))
        lods.push_back({Finish(CylinderMesh(r, h, n)), Sagitta(r, 2 * kPi / n)});
    m->SetLods(std::move(lods));
    return m;
}

MeshPtr Sphere(float r, int seg, int rings) {
    seg = std::max(seg, 3);
    rings = std::max(rings, 2);
    MeshPtr m = Finish(SphereMesh(r, seg, rings));
    std::vector<MeshLod> lods;
    // Fewer than four sides or three rings no longer reads as a ball.
    for (int n : CoarserCounts(seg, 4)) {
        int k = std::max(3, static_cast<int>(std::lround(static_cast<float>(rings) * n / seg)));
        if (k > rings) k = rings;
        float error = std::max(Sagitta(r, 2 * kPi / n), Sagitta(r, kPi / k));
        lods.push_back({Finish(SphereMesh(r, n, k)), error});
    }
    m->SetLods(std::move(lods));
    return m;
}

MeshPtr Plane(float w, float d) {
    Mesh m;
    QuadFace(m, {-w / 2, 0, -d / 2}, {-w / 2, 0, d / 2}, {w / 2, 0, d / 2}, {w / 2, 0, -d / 2});
    return Finish(std::move(m), false);
}

MeshPtr QuarterPipe(float r, float w, int seg) {
    seg = std::max(seg, 2);
    MeshPtr m = Finish(QuarterPipeMesh(r, w, seg));
    std::vector<MeshLod> lods;
    for (int n : CoarserCounts(seg, 1))
        lods.push_back({Finish(QuarterPipeMesh(r, w, n)), Sagitta(r, 0.5f * kPi / n)});
    m->SetLods(std::move(lods));
    return m;
}

MeshPtr LoopSegment(float r, float w, float start, float end, int seg, float shift, float t) {
    seg = std::max(seg, 2);
    // Open at both ends: what content rides and collides with.
    MeshPtr m = Finish(LoopMesh(r, w, start, end, seg, shift, t, false), false);
    // Drawn with its ends closed, so its far side is skipped like a solid's; coarser bands
    // keep at least one segment per quarter turn.
    const float span = std::fabs(end - start) * kDeg2Rad;  // radians
    std::vector<MeshLod> lods{{Finish(LoopMesh(r, w, start, end, seg, shift, t, true)), 0}};
    const int fewest = std::max(1, static_cast<int>(std::ceil(span / (0.5f * kPi) - 1e-3f)));
    for (int n : CoarserCounts(seg, fewest))
        lods.push_back(
            {Finish(LoopMesh(r, w, start, end, n, shift, t, true)), Sagitta(r + t, span / n)});
    m->SetLods(std::move(lods));
    return m;
}

MeshPtr Disc(int seg) {
    Mesh m;
    seg = std::max(seg, 3);
    for (int i = 0; i < seg; ++i) {
        float a0 = 2 * kPi * i / seg, a1 = 2 * kPi * (i + 1) / seg;
        Tri(m, Vector3::zero(), {std::sin(a0), 0, std::cos(a0)}, {std::sin(a1), 0, std::cos(a1)});
    }
    return Finish(std::move(m));
}

MeshPtr Quad() {
    Mesh m;
    QuadFace(m, {-0.5f, -0.5f, 0}, {-0.5f, 0.5f, 0}, {0.5f, 0.5f, 0}, {0.5f, -0.5f, 0});
    return Finish(std::move(m));
}

MeshPtr FromTriangles(std::vector<Vector3> vertices, std::vector<uint32_t> indices) {
    Mesh m;
    m.vertices = std::move(vertices);
    // Triangles naming a vertex that does not exist are dropped: the GPU would read past
    // the vertex buffer.
    size_t dropped = 0;
    for (size_t i = 0; i + 2 < indices.size(); i += 3) {
        if (indices[i] >= m.vertices.size() || indices[i + 1] >= m.vertices.size() ||
            indices[i + 2] >= m.vertices.size()) {
            ++dropped;
            continue;
        }
        m.indices.insert(m.indices.end(), {indices[i], indices[i + 1], indices[i + 2]});
    }
    if (dropped)
        LogWarning("Mesh: " + std::to_string(dropped) +
                   " triangles with a vertex index out of range dropped");
    m.RecalculateNormals();
    return Finish(std::move(m), false);
}

namespace Shared {
namespace {

enum class Kind : uint32_t { Box, Cylinder, Sphere };
// The kind and the parameters' bits: equal keys make equal meshes.
using Key = std::array<uint32_t, 4>;

uint32_t Bits(float f) {
    return std::bit_cast<uint32_t>(f);
}

template <class Make>
MeshPtr Find(const Key& key, Make&& make) {
    // Enough for every piece of any level, scenery and car several times over; a run that
    // asks for more (a tool sweeping sizes) starts the table afresh, and the meshes already
    // handed out live on with their pieces.
    constexpr size_t kMostKept = 1024;
    static std::mutex mutex;
    static std::map<Key, MeshPtr> made;
    std::lock_guard lock(mutex);
    if (auto it = made.find(key); it != made.end()) return it->second;
    if (made.size() >= kMostKept) made.clear();
    MeshPtr m = make();
    for (const MeshLod& lod : m->lods()) lod.mesh->Freeze();
    m->Freeze();
    made.emplace(key, m);
    return m;
}

}  // namespace

MeshPtr Box(const Vector3& s) {
    return Find({static_cast<uint32_t>(Kind::Box), Bits(s.x), Bits(s.y), Bits(s.z)},
                [&] { return Primitives::Box(s); });
}

MeshPtr Cylinder(float r, float h, int seg) {
    seg = std::max(seg, 3);
    return Find(
        {static_cast<uint32_t>(Kind::Cylinder), Bits(r), Bits(h), static_cast<uint32_t>(seg)},
        [&] { return Primitives::Cylinder(r, h, seg); });
}

MeshPtr Sphere(float r, int seg, int rings) {
    seg = std::max(seg, 3);
    rings = std::max(rings, 2);
    return Find({static_cast<uint32_t>(Kind::Sphere), Bits(r), static_cast<uint32_t>(seg),
                 static_cast<uint32_t>(rings)},
                [&] { return Primitives::Sphere(r, seg, rings); });
}

}  // namespace Shared

}  // namespace eng::Primitives

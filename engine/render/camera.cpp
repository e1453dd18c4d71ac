/*
 * Keeps enabled cameras in RenderRegistry and works out their order, matrices and screen
 * positions. main picks from the depth-sorted list that CollectAll builds, and WorldToScreenPoint
 * applies viewMatrix and then projectionMatrix. No result is cached, so a changed field counts
 * from the next call.
 */
#include "engine/render/camera.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/render/render_registry.h"

namespace eng {

void Camera::OnEnable() {
    RenderRegistry::Add(this);
}
void Camera::OnDisable() {
    RenderRegistry::Remove(this);
}
Camera::~Camera() {
    RenderRegistry::Remove(this);
}

std::vector<Camera*> Camera::allCameras() {
    std::vector<Camera*> out;
    CollectAll(out);
    return out;
}

void Camera::CollectAll(std::vector<Camera*>& out) {
    out.clear();
    World* w = World::Current();
    for (Camera* c : RenderRegistry::Cameras()) {
        // Without a current world, enabled cameras pass whatever world they belong to.
        if (!c->isActiveAndEnabled() || (w && &c->world() != w)) continue;
        // In by depth behind its equals: a scene has a handful of cameras, so an insertion
        // keeps the order stable without a sort's buffer.
        auto at = out.end();
        while (at != out.begin() && c->depth < (*(at - 1))->depth) --at;
        out.insert(at, c);
    }
}

Camera* Camera::main() {
    // Several tagged cameras: the one of lowest depth wins. Null when none is enabled.
    auto all = allCameras();
    for (Camera* c : all)
        if (c->CompareTag("MainCamera")) return c;
    return all.empty() ? nullptr : all.front();
}

Matrix4 Camera::viewMatrix() const {
    return Matrix4::View(transform().position(), transform().rotation());
}

Matrix4 Camera::projectionMatrix(float aspect) const {
    // Keeps 0 < n < f: near 0 and far 0 become 0.001 and 0.011.
    float n = std::max(nearClipPlane, 0.001f);
    float f = std::max(farClipPlane, n + 0.01f);
    return Matrix4::Perspective(std::clamp(fieldOfView, 1.0f, 179.0f), aspect, n, f);
}

Vector3 Camera::WorldToScreenPoint(const Vector3& p, float w, float h) const {
    float vw = w * viewport.width, vh = h * viewport.height;
    // A viewport without height takes aspect 1, which avoids dividing by zero.
    Matrix4 vp = projectionMatrix(vh > 0 ? vw / vh : 1) * viewMatrix();
    Vector3 ndc = vp.MultiplyPoint(p);
    float ahead = Vector3::Dot(p - transform().position(), transform().forward());
    return {w * viewport.x + (ndc.x * 0.5f + 0.5f) * vw,
            h * viewport.y + (ndc.y * 0.5f + 0.5f) * vh, ahead};
}

}  // namespace eng

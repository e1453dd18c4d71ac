/*
 * Computes world poses from local ones by walking up the parents on each call. Nothing in world
 * space is stored, so moving a parent needs no update of its children. World setters convert their
 * argument into the parent's space and then go through the local setters, which count the change.
 * SetParent edits both sides of the link, the child's parent_ and the parent's children_, and
 * those two must always agree.
 */
#include "engine/core/transform.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/core/world_internal.h"
#include "engine/platform/check.h"

namespace eng {

Transform* Transform::parent() const {
    return parent_ ? &parent_->transform() : nullptr;
}

Vector3 Transform::position() const {
    return parent_ ? parent_->transform().TransformPoint(localPosition_) : localPosition_;
}

void Transform::SetPosition(const Vector3& p) {
    SetLocalPosition(parent_ ? parent_->transform().InverseTransformPoint(p) : p);
}

Quaternion Transform::rotation() const {
    // The local rotation stands on the right, so it is applied before the parent's.
    return parent_ ? parent_->transform().rotation() * localRotation_ : localRotation_;
}

void Transform::SetRotation(const Quaternion& q) {
    SetLocalRotation(parent_ ? parent_->transform().rotation().inverse() * q : q);
}

Vector3 Transform::lossyScale() const {
    // A per-axis product that leaves out the rotations between levels, so it is approximate when a
    // turned child sits under an unevenly scaled parent.
    return parent_ ? Vector3::Scale(parent_->transform().lossyScale(), localScale_) : localScale_;
}

void Transform::SetPositionAndRotation(const Vector3& p, const Quaternion& q) {
    SetPosition(p);
    SetRotation(q);
}

void Transform::SetLocalRotation(const Quaternion& q) {
    // inverse() is a plain conjugate, so the stored rotation has to be unit length.
    localRotation_ = q.normalized();
    Changed();
}

Vector3 Transform::TransformPoint(const Vector3& local) const {
    // Scale, then rotate, then move; InverseTransformPoint undoes these steps in reverse order,
    // starting from the outermost parent.
    Vector3 p = localRotation_ * Vector3::Scale(localScale_, local) + localPosition_;
    return parent_ ? parent_->transform().TransformPoint(p) : p;
}

Vector3 Transform::InverseTransformPoint(const Vector3& world) const {
    Vector3 p = parent_ ? parent_->transform().InverseTransformPoint(world) : world;
    Vector3 r = localRotation_.inverse() * (p - localPosition_);
    // An axis scaled to zero cannot be undone, so its coordinate becomes 0 instead of infinity.
    auto inv = [](float s) { return std::fabs(s) > 1e-12f ? 1.0f / s : 0.0f; };
    return {r.x * inv(localScale_.x), r.y * inv(localScale_.y), r.z * inv(localScale_.z)};
}

void Transform::Translate(const Vector3& delta, Space space) {
    // A Self delta is turned by the rotation but not scaled, so its length stays in world units.
    SetPosition(position() + (space == Space::Self ? rotation() * delta : delta));
}

void Transform::Rotate(const Vector3& e, Space space) {
    Quaternion q = Quaternion::Euler(e);
    // Multiplying on the right turns about the object's own axes, on the left about the world's.
    if (space == Space::Self)
        SetLocalRotation(localRotation_ * q);
    else
        SetRotation(q * rotation());
}

void Transform::LookAt(const Vector3& target, const Vector3& up) {
    Vector3 d = target - position();
    if (d.sqrMagnitude() > 1e-12f) SetRotation(Quaternion::LookRotation(d, up));
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    GameObject* np = newParent ? &newParent->gameObject() : nullptr;
    if (np == parent_) return;
    for (GameObject* p = np; p; p = p->transform().parent_)
        if (p == &owner_) return;  // would make a cycle
    // Activity, pose and scene are read before the links change, because the getters for the pose
    // go through parent_.
    bool wasActive = owner_.activeInHierarchy();
    Vector3 wp = position();
    Quaternion wr = rotation();
    Vector3 ws = lossyScale();
    SceneHandle oldScene = owner_.scene();
    if (parent_) {
        auto& sib = parent_->transform().children_;
        sib.erase(std::remove(sib.begin(), sib.end(), &owner_), sib.end());
    }
    parent_ = np;
    if (!np) owner_.scene_ = oldScene;
    if (np) np->transform().children_.push_back(&owner_);
    if (worldPositionStays) {
        // parent_ already points to the new parent, so these setters convert the saved pose into
        // its space.
        SetPosition(wp);
        SetRotation(wr);
        Vector3 ps = np ? np->transform().lossyScale() : Vector3::one();
        // World scale 2 under a parent scaled 4 becomes local 0.5; a zero parent scale keeps the
        // world value.
        auto div = [](float a, float b) { return std::fabs(b) > 1e-12f ? a / b : a; };
        SetLocalScale({div(ws.x, ps.x), div(ws.y, ps.y), div(ws.z, ps.z)});
    }
    // Counted even when the local values stay, since the world pose may have moved with the
    // parent.
    Changed();
    if (owner_.activeInHierarchy() != wasActive)
        WorldInternal::OnActiveChanged(owner_.world(), owner_);
}

Transform& Transform::root() {
    Transform* t = this;
    while (t->parent_) t = &t->parent_->transform();
    return *t;
}

Transform& Transform::GetChild(int index) const {
    SKV_CHECK(index >= 0 && index < childCount(), "GetChild takes an index below childCount");
    return children_[static_cast<size_t>(index)]->transform();
}

Transform* Transform::Find(std::string_view path) const {
    const Transform* cur = this;
    while (!path.empty()) {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        const Transform* next = nullptr;
        // The first match in sibling order is taken, with no return to a later namesake if the
        // rest of the path fails.
        for (GameObject* c : cur->children_)
            if (!c->destroyPending() && c->name == part) {
                next = &c->transform();
                break;
            }
        if (!next) return nullptr;
        cur = next;
        if (slash == std::string_view::npos) break;
        path.remove_prefix(slash + 1);
    }
    // An empty path ends up here with cur unmoved and gives null.
    return cur == this ? nullptr : const_cast<Transform*>(cur);
}

bool Transform::IsChildOf(const Transform& other) const {
    // The walk begins at this transform, so it counts as a child of itself.
    for (const Transform* t = this; t; t = t->parent())
        if (t == &other) return true;
    return false;
}

int Transform::GetSiblingIndex() const {
    if (!parent_) return 0;
    auto& sib = parent_->transform().children_;
    return static_cast<int>(std::find(sib.begin(), sib.end(), &owner_) - sib.begin());
}

void Transform::SetAsLastSibling() {
    if (!parent_) return;
    auto& sib = parent_->transform().children_;
    sib.erase(std::remove(sib.begin(), sib.end(), &owner_), sib.end());
    sib.push_back(&owner_);
}

}  // namespace eng

#pragma once
// Position, rotation and scale of a GameObject, local to its parent, and the hierarchy.

#include <string_view>
#include <vector>

#include "engine/core/math.h"

namespace eng {

class GameObject;

enum class Space { Self, World };

class Transform {
public:
    explicit Transform(GameObject& owner) : owner_(owner) {}

    GameObject& gameObject() const { return owner_; }

    // World space.
    Vector3 position() const;
    void SetPosition(const Vector3& p);
    Quaternion rotation() const;
    void SetRotation(const Quaternion& q);
    Vector3 eulerAngles() const { return rotation().eulerAngles(); }
    void SetEulerAngles(const Vector3& e) { SetRotation(Quaternion::Euler(e)); }
    Vector3 lossyScale() const;
    void SetPositionAndRotation(const Vector3& p, const Quaternion& q);

    // Local space.
    const Vector3& localPosition() const { return localPosition_; }
    void SetLocalPosition(const Vector3& p) {
        localPosition_ = p;
        Changed();
    }
    const Quaternion& localRotation() const { return localRotation_; }
    void SetLocalRotation(const Quaternion& q);
    Vector3 localEulerAngles() const { return localRotation_.eulerAngles(); }
    void SetLocalEulerAngles(const Vector3& e) { SetLocalRotation(Quaternion::Euler(e)); }
    const Vector3& localScale() const { return localScale_; }
    void SetLocalScale(const Vector3& s) {
        localScale_ = s;
        Changed();
    }

    Vector3 forward() const { return rotation() * Vector3::forward(); }
    Vector3 right() const { return rotation() * Vector3::right(); }
    Vector3 up() const { return rotation() * Vector3::up(); }

    Vector3 TransformPoint(const Vector3& local) const;
    Vector3 InverseTransformPoint(const Vector3& world) const;
    Vector3 TransformDirection(const Vector3& local) const { return rotation() * local; }
    Vector3 InverseTransformDirection(const Vector3& world) const {
        return rotation().inverse() * world;
    }

    void Translate(const Vector3& delta, Space space = Space::Self);
    void Rotate(const Vector3& eulerDegrees, Space space = Space::Self);
    void LookAt(const Vector3& worldTarget, const Vector3& up = Vector3::up());

    // Hierarchy.
    Transform* parent() const;
    // Reparents; keeps the world pose when `worldPositionStays`, else keeps the local values.
    void SetParent(Transform* newParent, bool worldPositionStays = true);
    Transform& root();
    int childCount() const { return static_cast<int>(children_.size()); }
    Transform& GetChild(int index) const;
    // A direct child by name, or a path of names separated by '/'; inactive ones included.
    Transform* Find(std::string_view nameOrPath) const;
    bool IsChildOf(const Transform& other) const;
    int GetSiblingIndex() const;
    void SetAsLastSibling();
    const std::vector<GameObject*>& children() const { return children_; }

    // Bumped by every local change; lets systems (physics, rendering) notice teleports.
    uint64_t version() const { return version_; }
    // Local changes and reparentings of every transform on this thread so far: while it stands
    // still, no pose anywhere has changed, so a system can skip walking its objects.
    static uint64_t changes() { return changes_; }
    // Transforms a system keeps poses from (physics: colliders with objects of their own, and
    // their parents) are marked, and their changes counted apart: while that count stands
    // still, the system can skip its walk over those poses. A mark is never taken back; a
    // transform marked once costs that system no more than a walk when it changes.
    void WatchPose() { poseWatched_ = true; }
    static uint64_t watchedChanges() { return watchedChanges_; }

private:
    friend class GameObject;
    friend class World;
    GameObject& owner_;
    GameObject* parent_ = nullptr;
    std::vector<GameObject*> children_;
    Vector3 localPosition_;
    Quaternion localRotation_;
    Vector3 localScale_ = Vector3::one();
    uint64_t version_ = 0;
    bool poseWatched_ = false;
    static thread_local inline uint64_t changes_ = 0;
    static thread_local inline uint64_t watchedChanges_ = 0;
    void Changed() {
        ++version_;
        ++changes_;
        if (poseWatched_) ++watchedChanges_;
    }
};

}  // namespace eng

#pragma once
// A behaviour attached to a GameObject. The engine calls the lifecycle methods below; see
// World for the exact order within a frame.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "engine/core/handle.h"
#include "engine/time/routine.h"

namespace eng {

class GameObject;
class Transform;
class World;
class Engine;
class Collider;
struct Collision;

class Component : public Object {
public:
    Component() = default;
    ~Component() override;

    // Components of one size come from one pool, so the frame loop walks them through
    // packed memory instead of hopping across the heap.
    static void* operator new(std::size_t size);
    static void operator delete(void* p, std::size_t size) noexcept;

    GameObject& gameObject() const { return *gameObject_; }
    Transform& transform() const;
    World& world() const;
    Engine& engine() const;
    const std::string& name() const;
    const std::string& tag() const;
    bool CompareTag(std::string_view t) const;

    bool enabled() const { return enabled_; }
    void SetEnabled(bool on);
    // Enabled, on an object that is active in the hierarchy, and not being destroyed.
    bool isActiveAndEnabled() const { return inEnabledState_; }
    bool destroyPending() const { return destroyPending_; }

    // --- lifecycle (override what you need; do not call the base versions) ---
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void FixedUpdate();
    virtual void Update();
    virtual void LateUpdate();
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationFocus(bool hasFocus) {}
    virtual void OnApplicationPause(bool paused) {}
    virtual void OnTriggerEnter(Collider& other) {}
    virtual void OnTriggerExit(Collider& other) {}
    virtual void OnCollisionEnter(const Collision& collision) {}
    virtual void OnCollisionExit(const Collision& collision) {}

    // --- routines ---
    RoutineHandle StartCoroutine(Routine routine);
    RoutineHandle StartCoroutine(std::string name, Routine routine);
    void StopCoroutine(RoutineHandle h);
    void StopCoroutine(std::string_view name);
    void StopAllCoroutines();

    // --- delayed calls by name, in game time (the name is a registered message) ---
    void Invoke(std::string name, float delay);
    void InvokeRepeating(std::string name, float delay, float period);
    void CancelInvoke();
    void CancelInvoke(std::string_view name);
    bool IsInvoking(std::string_view name) const;
    bool IsInvoking() const;

    // --- named messages: SendMessage and Invoke reach these ---
    void OnMessage(std::string name, std::function<void()> handler);
    void OnMessage(std::string name, std::function<void(double)> handler);
    // Runs the handler registered under `name`; false when there is none.
    bool ReceiveMessage(std::string_view name, std::optional<double> arg = std::nullopt);
    bool HasMessage(std::string_view name) const;

    template <class T>
    T* GetComponent() const;

private:
    friend class GameObject;
    friend class World;
    friend class Scheduler;

    struct Handler {
        std::string name;
        std::function<void()> plain;
        std::function<void(double)> number;
    };

    // Hot fields first: the frame loop reads them next to the vtable pointer.
    int listSlot_[3] = {-1, -1, -1};  // index in World's fixed / update / late lists
    bool enabled_ = true;
    bool inEnabledState_ = false;
    bool destroyPending_ = false;
    // Which per-frame methods are not overridden (found on their first call).
    bool noFixedUpdate_ = false, noUpdate_ = false, noLateUpdate_ = false;
    bool awoken_ = false;
    bool started_ = false;
    bool pendingStart_ = false;
    int routineCount_ = 0;
    int invokeCount_ = 0;
    GameObject* gameObject_ = nullptr;
    std::unique_ptr<std::vector<Handler>> handlers_;  // most components register none
    // The complete type when attached, and its number for GameObject's remembered casts.
    const std::type_info* castType_ = nullptr;
    uint32_t castId_ = 0;
};

}  // namespace eng

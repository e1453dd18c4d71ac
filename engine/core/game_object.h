#pragma once
// A scene object: name, tag, layer, active flag, transform and components.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object_name.h"
#include "engine/core/transform.h"

namespace eng {

class World;
using SceneHandle = int;  // 0: none; see SceneManager

class GameObject : public Object {
public:
    // Creates an object in the world's current target scene (the scene being built, or the
    // active scene). Prefer World::Create when a world is at hand.
    static GameObject* Create(std::string name);
    ~GameObject() override;

    ObjectName name;
    std::string tag = "Untagged";

    int layer() const { return layer_; }
    void SetLayer(int layer);  // 0..31

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const;
    void SetActive(bool active);
    bool CompareTag(std::string_view t) const { return tag == t; }
    bool destroyPending() const { return destroyPending_; }
    bool live() const { return live_; }
    // Ranks objects in creation order, the order World's finds walk them in.
    size_t creationRank() const { return worldIndex_; }

    World& world() const { return *world_; }
    SceneHandle scene() const;

    template <class T, class... Args>
    T* AddComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>);
        auto owned = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = owned.get();
        Attach(std::move(owned));
        return raw;
    }
    template <class T>
    T* GetComponent() const {
        for (auto& c : components_)
            if (!c->destroyPending_)
                if (auto* t = Cast<T>(c.get())) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (auto& c : components_)
            if (!c->destroyPending_)
                if (auto* t = Cast<T>(c.get())) out.push_back(t);
        return out;
    }
    // Depth-first, this object first.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy()) return nullptr;
        if (auto* t = GetComponent<T>()) return t;
        for (GameObject* c : transform_.children())
            if (!c->destroyPending_)
                if (auto* t = c->GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        CollectInChildren<T>(out, includeInactive);
        return out;
    }
    template <class T>
    T* GetComponentInParent() const {
        for (const GameObject* g = this; g; g = g->transform_.parent_)
            if (auto* t = g->GetComponent<T>()) return t;
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
    // dynamic_cast<T*>(c) the way GetComponent casts, for code that sorts an object's
    // components in one pass.
    template <class T>
    static T* As(Component* c) {
        return Cast<T>(c);
    }

    // A descendant by name, inactive ones included: depth-first, the parent before its children.
    GameObject* FindChild(std::string_view childName) const;

    // Runs the handler registered under `name` on every component of this object.
    // No receiver is not an error.
    void SendMessage(std::string_view message);
    void SendMessage(std::string_view message, double value);

private:
    friend class World;
    friend class Transform;
    friend class Component;
    GameObject(World& world, std::string name);
    void Attach(std::unique_ptr<Component> c);

    // dynamic_cast<T*>(c), remembered per complete type of component. The finds cast every
    // component of every object they pass, frame after frame, and a failed cast walks the
    // class tree comparing type names. The outcome depends on the complete type alone (no T,
    // or T at a fixed offset from the Component part), so it is kept in a table per T indexed
    // by the number the type got when its first component was attached. A component whose
    // type is not the one it was attached with (it is being torn down) casts afresh.
    template <class T>
    static T* Cast(Component* c) {
        // Per type number: 0 not cast yet, 1 not a T, else (offset in bytes) * 4 + 2.
        static std::atomic<int32_t> known[kCastTypes];
        const uint32_t id = c->castId_;
        if (id >= kCastTypes || c->castType_ != &typeid(*c)) return dynamic_cast<T*>(c);
        int32_t k = known[id].load(std::memory_order_relaxed);
        if (k == 1) return nullptr;
        if (k != 0) return reinterpret_cast<T*>(reinterpret_cast<char*>(c) + (k >> 2));
        T* t = dynamic_cast<T*>(c);
        auto offset = t ? reinterpret_cast<const char*>(t) - reinterpret_cast<const char*>(c) : 0;
        known[id].store(t ? static_cast<int32_t>(offset * 4 + 2) : 1, std::memory_order_relaxed);
        return t;
    }
    static constexpr uint32_t kCastTypes = 1024;  // component types numbered; more cast plainly

    template <class T>
    void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
        if (!includeInactive && !activeInHierarchy()) return;
        for (auto* t : GetComponents<T>()) out.push_back(t);
        for (GameObject* c : transform_.children())
            if (!c->destroyPending_) c->CollectInChildren<T>(out, includeInactive);
    }

    World* world_;
    Transform transform_;
    std::vector<std::unique_ptr<Component>> components_;
    SceneHandle scene_ = 0;  // of the root; children report their root's scene
    int layer_ = 0;
    bool activeSelf_ = true;
    bool live_ = false;  // false while its scene or template is still being built
    bool destroyPending_ = false;
    bool dontDestroyOnLoad_ = false;
    bool doomed_ = false;  // listed by the teardown that frees it
    size_t worldIndex_ = 0;
};

// Inline: components reach their transform on every update.
inline Transform& Component::transform() const {
    return gameObject_->transform();
}

template <class T>
T* Component::GetComponent() const {
    return gameObject_->GetComponent<T>();
}

}  // namespace eng

/*
 * Implements the object's own state: activity, layer, scene, attached components, child search and
 * messages. Activity and scene are worked out by walking up the parents on each call, so
 * reparenting leaves no cached value to refresh. Added components and real changes of activity are
 * passed on to the world through WorldInternal.
 */
#include "engine/core/game_object.h"

#include <mutex>
#include <unordered_map>

#include "engine/core/world.h"
#include "engine/core/world_internal.h"
#include "engine/platform/check.h"
#include "engine/platform/log.h"

namespace eng {

GameObject::GameObject(World& world, std::string n)
    : name(std::move(n)), world_(&world), transform_(*this) {}

GameObject::~GameObject() = default;

GameObject* GameObject::Create(std::string name) {
    World* w = World::Current();
    SKV_CHECK(w, "GameObject::Create needs a running world");
    return w->Create(std::move(name));
}

void GameObject::SetLayer(int layer) {
    if (layer < 0 || layer >= 32) {
        LogWarning("Layer " + std::to_string(layer) + " of '" + name +
                   "' is outside 0..31; the object keeps layer " + std::to_string(layer_));
        return;
    }
    layer_ = layer;
}

bool GameObject::activeInHierarchy() const {
    for (const GameObject* g = this; g; g = g->transform_.parent_)
        if (!g->activeSelf_) return false;
    return true;
}

SceneHandle GameObject::scene() const {
    const GameObject* g = this;
    while (g->transform_.parent_) g = g->transform_.parent_;
    return g->scene_;
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    bool before = activeInHierarchy();
    activeSelf_ = active;
    // Under an inactive parent the result is false before and after, so the world hears nothing;
    // the new flag counts once the parent is active.
    if (activeInHierarchy() != before) WorldInternal::OnActiveChanged(*world_, *this);
}

namespace {

// Numbers complete component types in the order they are first attached.
uint32_t CastTypeNumber(const std::type_info* type) {
    static std::mutex mutex;
    static std::unordered_map<const std::type_info*, uint32_t> numbers;
    std::lock_guard lock(mutex);
    // The size is read before the insertion, so the first type gets 0 and the next 1. For a known
    // type emplace inserts nothing and returns the old number.
    return numbers.emplace(type, static_cast<uint32_t>(numbers.size())).first->second;
}

}  // namespace

void GameObject::Attach(std::unique_ptr<Component> c) {
    c->gameObject_ = this;
    c->castType_ = &typeid(*c);
    c->castId_ = CastTypeNumber(c->castType_);
    // Taken before the move, which leaves c empty. The owner and cast fields are filled in first
    // because the world receives the component below.
    Component& ref = *c;
    components_.push_back(std::move(c));
    WorldInternal::OnComponentAdded(*world_, ref);
}

GameObject* GameObject::FindChild(std::string_view childName) const {
    for (GameObject* c : transform_.children()) {
        // Skipping a child that is being destroyed skips its whole subtree too.
        if (c->destroyPending_) continue;
        if (c->name == childName) return c;
        if (GameObject* deeper = c->FindChild(childName)) return deeper;
    }
    return nullptr;
}

void GameObject::SendMessage(std::string_view message) {
    // Indexed, with the size read again each round, because a handler may add a component and
    // reallocate the vector. A component added that way gets the message as well.
    for (size_t i = 0; i < components_.size(); ++i)
        if (!components_[i]->destroyPending_) components_[i]->ReceiveMessage(message);
}

void GameObject::SendMessage(std::string_view message, double value) {
    for (size_t i = 0; i < components_.size(); ++i)
        if (!components_[i]->destroyPending_) components_[i]->ReceiveMessage(message, value);
}

}  // namespace eng

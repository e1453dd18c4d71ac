/*
 * Keeps process-wide lists of the components passed to Add and Remove, one list per type. Cameras,
 * lights and blob shadows sit in ordered lists that are searched linearly; mesh renderers have a
 * list of their own in which each one holds its slot index, so removal needs no search but changes
 * the order.
 */
#include "engine/render/render_registry.h"

#include <algorithm>

#include "engine/render/mesh_renderer.h"

namespace eng::RenderRegistry {
namespace {

template <class T>
std::vector<T*>& List() {
    static std::vector<T*> list;
    return list;
}

template <class T>
void AddTo(T* p) {
    auto& l = List<T>();
    // A second Add of the same pointer changes nothing, so one Remove is enough to take it out.
    if (std::find(l.begin(), l.end(), p) == l.end()) l.push_back(p);
}

template <class T>
void RemoveFrom(T* p) {
    auto& l = List<T>();
    // Order is creation order for cameras and lights; keep it.
    if (auto it = std::find(l.begin(), l.end(), p); it != l.end()) l.erase(it);
}

}  // namespace

std::vector<MeshRenderer*>& RendererList() {
    static std::vector<MeshRenderer*> list;
    return list;
}

void Add(MeshRenderer* r) {
    RenderRegistryAddRenderer(r);
}
void Remove(MeshRenderer* r) {
    RenderRegistryRemoveRenderer(r);
}

void Add(Camera* c) {
    AddTo(c);
}
void Remove(Camera* c) {
    RemoveFrom(c);
}
void Add(Light* l) {
    AddTo(l);
}
void Remove(Light* l) {
    RemoveFrom(l);
}
void Add(BlobShadow* b) {
    AddTo(b);
}
void Remove(BlobShadow* b) {
    RemoveFrom(b);
}
const std::vector<Camera*>& Cameras() {
    return List<Camera>();
}
const std::vector<Light*>& Lights() {
    return List<Light>();
}
const std::vector<BlobShadow*>& BlobShadows() {
    return List<BlobShadow>();
}
const std::vector<MeshRenderer*>& Renderers() {
    return RendererList();
}

}  // namespace eng::RenderRegistry

namespace eng {

// Thousands of renderers: constant-time removal, each renderer remembers its slot.
void RenderRegistryAddRenderer(MeshRenderer* r) {
    if (r->registrySlot_ >= 0) return;
    auto& l = RenderRegistry::RendererList();
    r->registrySlot_ = static_cast<int>(l.size());
    l.push_back(r);
}

void RenderRegistryRemoveRenderer(MeshRenderer* r) {
    if (r->registrySlot_ < 0) return;
    auto& l = RenderRegistry::RendererList();
    MeshRenderer* last = l.back();
    // The last renderer fills the gap: removing A from A, B, C leaves C, B. When r is itself the
    // last it overwrites itself, so its slot may become -1 only at the end.
    l[r->registrySlot_] = last;
    last->registrySlot_ = r->registrySlot_;
    l.pop_back();
    r->registrySlot_ = -1;
}

}  // namespace eng

/*
 * Gives each object a slot index plus a generation and recycles freed slots through a free list.
 * g_view mirrors the slot vector for the inline lookups.
 */
#include "engine/core/handle.h"

#include <vector>

namespace eng::handles {

constinit SlotView g_view;

namespace {
// Index 0 stays unused so that a zero HandleId means "nothing".
std::vector<Slot>& Slots() {
    static std::vector<Slot> slots(1);
    return slots;
}
std::vector<uint32_t>& FreeList() {
    static std::vector<uint32_t> free;
    return free;
}
size_t g_live = 0;
}  // namespace

HandleId Register(Object* obj) {
    auto& slots = Slots();
    auto& free = FreeList();
    uint32_t index;
    if (!free.empty()) {
        index = free.back();
        free.pop_back();
    } else {
        index = static_cast<uint32_t>(slots.size());
        slots.push_back({});
        g_view = {slots.data(), slots.size()};
    }
    slots[index].obj = obj;
    ++g_live;
    return {index, slots[index].generation};
}

void Release(HandleId id) {
    auto& slots = Slots();
    if (id.index == 0 || id.index >= slots.size()) return;
    Slot& s = slots[id.index];
    // A stale id, such as one released twice, must not free the slot's next owner.
    if (s.generation != id.generation) return;
    s.obj = nullptr;
    // Outdates old handles: after {5, 1} is released, the next object in slot 5 gets {5, 2}.
    ++s.generation;
    FreeList().push_back(id.index);
    --g_live;
}

size_t LiveCount() {
    return g_live;
}

}  // namespace eng::handles

#pragma once
// Weak handles to engine objects. Every GameObject and Component registers in one
// process-wide table; a Ref<T> keeps an index and a generation, so it reads as empty once
// its target has been destroyed (at the end of the frame) or its scene unloaded, and a
// static Ref (the last checkpoint, say) stays safe across scenes and test worlds.

#include <cstddef>
#include <cstdint>
#include <type_traits>

namespace eng {

class Object;

struct HandleId {
    uint32_t index = 0;  // 0 is "no object"
    uint32_t generation = 0;
    constexpr bool operator==(const HandleId&) const = default;
};

namespace handles {
HandleId Register(Object* obj);
void Release(HandleId id);
size_t LiveCount();

// The table as lookups read it. Register keeps the pointer and size current whenever the
// table grows; before the first object registers both are zero and every lookup is empty.
struct Slot {
    Object* obj = nullptr;
    uint32_t generation = 1;
};
struct SlotView {
    const Slot* slots = nullptr;
    size_t size = 0;
};
extern constinit SlotView g_view;

// Every Ref::get comes here, many times a frame: inline, with no guard of a function-local
// static on the way.
inline Object* Lookup(HandleId id) {
    if (id.index >= g_view.size) return nullptr;
    const Slot& s = g_view.slots[id.index];
    return s.generation == id.generation ? s.obj : nullptr;
}
}  // namespace handles

// Base of everything a Ref can point at.
class Object {
public:
    Object() : handle_(handles::Register(this)) {}
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object() { handles::Release(handle_); }
    HandleId handle() const { return handle_; }

private:
    HandleId handle_;
};

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) : id_(target ? static_cast<const Object*>(target)->handle() : HandleId{}) {}
    template <class U, class = std::enable_if_t<std::is_base_of_v<T, U>>>
    Ref(const Ref<U>& other) : Ref(other.get()) {}

    // The target, or nullptr once it is gone.
    T* get() const { return id_.index ? static_cast<T*>(handles::Lookup(id_)) : nullptr; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const Ref& o) const { return id_ == o.id_; }
    bool operator==(const T* p) const { return get() == p; }
    void reset() { id_ = {}; }
    HandleId id() const { return id_; }

private:
    HandleId id_;
};

}  // namespace eng

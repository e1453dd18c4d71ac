/*
 * Supplies pooled memory for components and links each one to its object, world and scheduler.
 * Coroutines and delayed calls are handed to the world's scheduler together with the component,
 * while message handlers are stored in the component itself. Most methods go through gameObject_,
 * which is set when the component is attached, so they must not be called from a constructor.
 */
#include "engine/core/component.h"

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/core/world_internal.h"
#include "engine/platform/log.h"
#include "engine/time/scheduler.h"

namespace eng {

Component::~Component() = default;

namespace {
// Size classes of 16 bytes up to 1 KiB, carved from 64 KiB blocks; freed slots are reused.
// Components are made and freed on the main thread only.
constexpr std::size_t kGranule = 16, kMaxPooled = 1024, kBlock = 64 * 1024;
// Each array is indexed by slot size in granules, so class 7 holds 112-byte slots. cursor and left
// describe the uncarved rest of that class's current block.
struct Pools {
    std::vector<void*> freeLists[kMaxPooled / kGranule + 1];
    char* cursor[kMaxPooled / kGranule + 1] = {};
    std::size_t left[kMaxPooled / kGranule + 1] = {};
};
Pools& ThePools() {
    static Pools* pools = new Pools();  // never freed: components may die during static teardown
    return *pools;
}
}  // namespace

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kPooling = false;  // let the address sanitizer see every component on its own
#else
constexpr bool kPooling = true;
#endif

void* Component::operator new(std::size_t size) {
    if (!kPooling || size > kMaxPooled) return ::operator new(size);
    // Rounds up to whole granules: 100 bytes become class 7, and 1024 bytes class 64, the last
    // index of the arrays.
    std::size_t cls = (size + kGranule - 1) / kGranule;
    std::size_t bytes = cls * kGranule;
    Pools& p = ThePools();
    if (!p.freeLists[cls].empty()) {
        void* slot = p.freeLists[cls].back();
        p.freeLists[cls].pop_back();
        return slot;
    }
    // A remainder too small for one slot is abandoned: a block yields 585 slots of 112 bytes and
    // leaves 16 bytes over.
    if (p.left[cls] < bytes) {
        p.cursor[cls] = static_cast<char*>(::operator new(kBlock));
        p.left[cls] = kBlock;
    }
    void* slot = p.cursor[cls];
    p.cursor[cls] += bytes;
    p.left[cls] -= bytes;
    return slot;
}

// The virtual destructor makes size that of the complete type, so the slot returns to the class it
// came from. The pooling test and the rounding must stay the same as in operator new. Pooled
// memory goes back to its free list, not to the heap.
void Component::operator delete(void* ptr, std::size_t size) noexcept {
    if (!ptr) return;
    if (!kPooling || size > kMaxPooled) {
        ::operator delete(ptr);
        return;
    }
    ThePools().freeLists[(size + kGranule - 1) / kGranule].push_back(ptr);
}

World& Component::world() const {
    return gameObject_->world();
}
Engine& Component::engine() const {
    return *gameObject_->world().engine();
}
const std::string& Component::name() const {
    return gameObject_->name;
}
const std::string& Component::tag() const {
    return gameObject_->tag;
}
bool Component::CompareTag(std::string_view t) const {
    return gameObject_->tag == t;
}

void Component::SetEnabled(bool on) {
    if (enabled_ == on) return;
    // Stored before the world is told, so code reached from there reads the new value.
    enabled_ = on;
    WorldInternal::OnEnabledChanged(world(), *this);
}

// The base versions mark themselves as not overridden, so the frame loop stops calling them.
void Component::FixedUpdate() {
    // An override that calls this base version would set the flag too and stop its own updates.
    noFixedUpdate_ = true;
}
void Component::Update() {
    noUpdate_ = true;
}
void Component::LateUpdate() {
    noLateUpdate_ = true;
}

RoutineHandle Component::StartCoroutine(Routine routine) {
    return StartCoroutine(std::string(), std::move(routine));
}

RoutineHandle Component::StartCoroutine(std::string name, Routine routine) {
    // A refused start returns an empty handle. An inactive parent is enough to refuse, but the
    // component's own enabled flag is not tested here.
    if (destroyPending_ || !gameObject_->live() || !gameObject_->activeInHierarchy()) {
        LogWarning("Coroutine '" + name + "' couldn't be started because the game object '" +
                   gameObject_->name + "' is inactive");
        return {};
    }
    return world().scheduler().Start(this, std::move(name), std::move(routine));
}

void Component::StopCoroutine(RoutineHandle h) {
    world().scheduler().Stop(h);
}
void Component::StopCoroutine(std::string_view name) {
    world().scheduler().Stop(this, name);
}
void Component::StopAllCoroutines() {
    world().scheduler().StopAll(this);
}

void Component::Invoke(std::string name, float delay) {
    // Unlike a coroutine, a delayed call is accepted on an inactive object; only a pending
    // destruction drops it, silently.
    if (destroyPending_) return;
    world().scheduler().Invoke(this, std::move(name), delay);
}
void Component::InvokeRepeating(std::string name, float delay, float period) {
    if (destroyPending_) return;
    world().scheduler().Invoke(this, std::move(name), delay, period);
}
void Component::CancelInvoke() {
    world().scheduler().CancelInvoke(this);
}
void Component::CancelInvoke(std::string_view name) {
    world().scheduler().CancelInvoke(this, name);
}
bool Component::IsInvoking(std::string_view name) const {
    return world().scheduler().IsInvoking(this, name);
}
bool Component::IsInvoking() const {
    return world().scheduler().IsInvoking(this);
}

// A name has one entry with room for both handler forms. Registering the same form again replaces
// it and leaves the other form alone.
void Component::OnMessage(std::string name, std::function<void()> handler) {
    if (!handlers_) handlers_ = std::make_unique<std::vector<Handler>>();
    for (auto& h : *handlers_)
        if (h.name == name) {
            h.plain = std::move(handler);
            return;
        }
    handlers_->push_back({std::move(name), std::move(handler), {}});
}

void Component::OnMessage(std::string name, std::function<void(double)> handler) {
    if (!handlers_) handlers_ = std::make_unique<std::vector<Handler>>();
    for (auto& h : *handlers_)
        if (h.name == name) {
            h.number = std::move(handler);
            return;
        }
    handlers_->push_back({std::move(name), {}, std::move(handler)});
}

bool Component::HasMessage(std::string_view name) const {
    if (!handlers_) return false;
    for (auto& h : *handlers_)
        if (h.name == name) return true;
    return false;
}

// A value goes to the number handler if there is one, otherwise the plain handler runs and the
// value is dropped. Without a value the plain handler comes first, and a lone number handler
// receives 0.
bool Component::ReceiveMessage(std::string_view name, std::optional<double> arg) {
    if (!handlers_) return false;
    for (auto& h : *handlers_) {
        if (h.name != name) continue;
        // Copy: the handler may replace itself.
        if (arg && h.number) {
            auto f = h.number;
            f(*arg);
        } else if (h.plain) {
            auto f = h.plain;
            f();
        } else if (h.number) {
            auto f = h.number;
            f(0.0);
        }
        // Return at once: the handler may have registered another name and moved the vector,
        // leaving h and the loop's iterators dangling.
        return true;
    }
    return false;
}

}  // namespace eng

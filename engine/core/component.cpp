#include "engine/core/component.h"

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/platform/log.h"
#include "engine/time/scheduler.h"

namespace eng {

Component::~Component() = default;

Transform& Component::transform() const { return gameObject_->transform(); }
World& Component::world() const { return gameObject_->world(); }
Engine& Component::engine() const { return *gameObject_->world().engine(); }
const std::string& Component::name() const { return gameObject_->name; }
const std::string& Component::tag() const { return gameObject_->tag; }
bool Component::CompareTag(std::string_view t) const { return gameObject_->tag == t; }

void Component::SetEnabled(bool on) {
    if (enabled_ == on) return;
    enabled_ = on;
    world().OnEnabledChanged(*this);
}

// The base versions mark themselves as not overridden, so the frame loop stops calling them.
void Component::FixedUpdate() { noFixedUpdate_ = true; }
void Component::Update() { noUpdate_ = true; }
void Component::LateUpdate() { noLateUpdate_ = true; }

RoutineHandle Component::StartCoroutine(Routine routine) { return StartCoroutine(std::string(), std::move(routine)); }

RoutineHandle Component::StartCoroutine(std::string name, Routine routine) {
    if (destroyPending_ || !gameObject_->live() || !gameObject_->activeInHierarchy()) {
        LogWarning("Coroutine '" + name + "' couldn't be started because the game object '" +
                   gameObject_->name + "' is inactive");
        return {};
    }
    return world().scheduler().Start(this, std::move(name), std::move(routine));
}

void Component::StopCoroutine(RoutineHandle h) { world().scheduler().Stop(h); }
void Component::StopCoroutine(std::string_view name) { world().scheduler().Stop(this, name); }
void Component::StopAllCoroutines() { world().scheduler().StopAll(this); }

void Component::Invoke(std::string name, float delay) {
    if (destroyPending_) return;
    world().scheduler().Invoke(this, std::move(name), delay);
}
void Component::InvokeRepeating(std::string name, float delay, float period) {
    if (destroyPending_) return;
    world().scheduler().Invoke(this, std::move(name), delay, period);
}
void Component::CancelInvoke() { world().scheduler().CancelInvoke(this); }
void Component::CancelInvoke(std::string_view name) { world().scheduler().CancelInvoke(this, name); }
bool Component::IsInvoking(std::string_view name) const { return world().scheduler().IsInvoking(this, name); }
bool Component::IsInvoking() const { return world().scheduler().IsInvoking(this); }

void Component::OnMessage(std::string name, std::function<void()> handler) {
    for (auto& h : handlers_)
        if (h.name == name) {
            h.plain = std::move(handler);
            return;
        }
    handlers_.push_back({std::move(name), std::move(handler), {}});
}

void Component::OnMessage(std::string name, std::function<void(double)> handler) {
    for (auto& h : handlers_)
        if (h.name == name) {
            h.number = std::move(handler);
            return;
        }
    handlers_.push_back({std::move(name), {}, std::move(handler)});
}

bool Component::HasMessage(std::string_view name) const {
    for (auto& h : handlers_)
        if (h.name == name) return true;
    return false;
}

bool Component::ReceiveMessage(std::string_view name, std::optional<double> arg) {
    for (auto& h : handlers_) {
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
        return true;
    }
    return false;
}

}  // namespace eng

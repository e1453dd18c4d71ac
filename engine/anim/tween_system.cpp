/*
 * Drives the frame's animation: first the running tweens, then the registered components, group by
 * group. The registry sits behind a shared pointer that tweens refer to weakly, so a held tween
 * can list itself again while the system exists and does nothing once it is gone. Callbacks may
 * start tweens or register components during a walk, so both lists are walked by index and swept
 * only afterwards.
 */
#include "engine/anim/tween_system.h"

#include <algorithm>

#include "engine/core/component.h"
#include "engine/platform/log.h"

namespace eng {

void TweenRegistry::Start(const TweenPtr& t) {
    const Ticks game = engine ? engine->clock().gameTicks() : 0;
    const Ticks real = engine ? engine->clock().realTicks() : 0;
    t->Begin(game, real);
    // A tween restarted before the sweep is still in the list; adding it twice would step it twice
    // a frame.
    if (!t->listed_) {
        t->listed_ = true;
        running.push_back(t);
    }
}

TweenSystem::TweenSystem() : registry_(std::make_shared<TweenRegistry>()) {}
TweenSystem::~TweenSystem() = default;

TweenSystem* TweenSystem::Of(Engine& engine) {
    if (auto* s = engine.GetSystem<TweenSystem>()) return s;
    static Engine* warnedFor = nullptr;
    if (warnedFor != &engine) {
        warnedFor = &engine;
        LogWarning("Tweens: this engine has no TweenSystem; tweens and animations stand still");
    }
    return nullptr;
}

TweenPtr TweenSystem::Start(Engine& engine, TweenPtr t) {
    // Set here as well as in Animate, so a tween started before the first frame reads real clock
    // values.
    registry_->engine = &engine;
    t->registry_ = registry_;
    registry_->Start(t);
    return t;
}

int TweenSystem::Kill(GameObject* target, bool complete) {
    if (!target) return 0;
    int n = 0;
    for (size_t i = 0; i < registry_->running.size(); ++i) {
        // The copy keeps the tween alive and reachable if its completion callback starts another
        // and the vector reallocates.
        TweenPtr t = registry_->running[i];
        if (t->IsActive() && t->hasTarget_ && t->target_.get() == target) {
            t->Kill(complete);
            ++n;
        }
    }
    return n;
}

// Finished tweens stay listed until the next sweep, so the list's size alone would count too many.
size_t TweenSystem::runningCount() const {
    return static_cast<size_t>(std::count_if(registry_->running.begin(), registry_->running.end(),
                                             [](const TweenPtr& t) { return t->IsActive(); }));
}

void TweenSystem::Register(Component& c, Animated& a, Order order) {
    // The handle is compared too: a new component at a dead one's address does not match the old
    // entry, whose handle is empty.
    for (Entry& e : animated_)
        if (e.animated == &a && e.ref.get() == &c) return;
    animated_.push_back({Ref<Component>(&c), &a, order});
}

void TweenSystem::Unregister(Component& c) {
    // Erasing here would shift the entries under a walk in progress; an empty handle is simply
    // skipped.
    for (Entry& e : animated_)
        if (e.ref.get() == &c) e.ref.reset();  // compacted after the frame's walk
}

void TweenSystem::Animate(Engine& engine) {
    registry_->engine = &engine;
    const Ticks game = engine.clock().gameTicks();
    const Ticks real = engine.clock().realTicks();
    const float gameDt = engine.clock().deltaTime();
    const float realDt = engine.clock().unscaledDeltaTime();

    // Tweens started by a callback join the walk at once; they have played no time yet.
    auto& running = registry_->running;
    for (size_t i = 0; i < running.size(); ++i) {
        TweenPtr t = running[i];
        t->Step(game, real);
    }
    std::erase_if(running, [](const TweenPtr& t) {
        if (t->IsActive()) return false;
        // Clearing the mark along with the removal lets a later Restart list the tween again.
        t->listed_ = false;
        return true;
    });

    for (Order order : {Order::Timeline, Order::Player, Order::Particles}) {
        for (size_t i = 0; i < animated_.size(); ++i) {
            // A copy, as AnimateStep may register components and move the array. One that joins a
            // later group still gets its step this frame.
            Entry e = animated_[i];
            if (e.order != order) continue;
            Component* c = e.ref.get();
            if (!c || !c->isActiveAndEnabled()) continue;
            e.animated->AnimateStep(gameDt, realDt);
        }
    }
    std::erase_if(animated_, [](const Entry& e) { return !e.ref; });
}

void TweenSystem::Shutdown(Engine&) {
    for (auto& t : registry_->running) t->listed_ = false;
    registry_->running.clear();
    registry_->engine = nullptr;
    animated_.clear();
}

}  // namespace eng

/*
 * Builds ready-made tweens for transforms and plain values and starts them at once. Each builder
 * pairs a function that reads the start with one that writes the eased value, then passes the
 * tween to Bind or directly to Launch. Bind ties it to an owner and picks the engine of the
 * owner's world, or the current engine if that world has none. The transform builders keep bare
 * pointers, which is why they go through Bind: a step checks the target before it calls them.
 */
#include "engine/anim/tweens.h"

#include "engine/anim/tween_system.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/engine.h"

namespace eng::tweens {

TweenPtr Launch(Engine& engine, TweenPtr t, GameObject* target) {
    // A null target leaves any binding made earlier in place.
    if (target) t->SetTarget(target);
    // Without a tween system the tween is still returned, but it stays idle.
    if (auto* sys = TweenSystem::Of(engine)) sys->Start(engine, t);
    return t;
}

TweenPtr Bind(GameObject& owner, TweenPtr t) {
    Engine* e = owner.world().engine();
    return Launch(e ? *e : Engine::Current(), std::move(t), &owner);
}

TweenPtr Bind(Component& owner, TweenPtr t) {
    // This binds the component and its object together, so Launch gets no target of its own.
    t->SetTarget(&owner);
    Engine* e = owner.gameObject().world().engine();
    return Launch(e ? *e : Engine::Current(), std::move(t), nullptr);
}

// Nothing is bound here, so a caller whose functions refer to an object has to set a target on the
// returned tween or kill it in time.
TweenPtr To(std::function<float()> get, std::function<void(float)> set, float end, float duration) {
    return Launch(Engine::Current(),
                  Make<float>(
                      std::move(get), [set](const float& v) { set(v); }, end, duration),
                  nullptr);
}

TweenPtr To(std::function<Vector3()> get, std::function<void(const Vector3&)> set, Vector3 end,
            float duration) {
    return Launch(Engine::Current(), Make<Vector3>(std::move(get), std::move(set), end, duration),
                  nullptr);
}

TweenPtr To(std::function<Color()> get, std::function<void(const Color&)> set, Color end,
            float duration) {
    return Launch(Engine::Current(), Make<Color>(std::move(get), std::move(set), end, duration),
                  nullptr);
}

TweenPtr Value(float from, float to, float duration, std::function<void(float)> onValue) {
    // With no capture the start is fixed at `from`, and a restart begins there too. onValue is
    // first called by a step after the delay, not during this call.
    auto t = std::make_shared<Tween>(duration, nullptr, [from, to, onValue](float e) {
        if (onValue) onValue(Blend(from, to, e));
    });
    return Launch(Engine::Current(), t, nullptr);
}

TweenPtr Move(Transform& tr, Vector3 end, float duration) {
    Transform* p = &tr;
    return Bind(tr.gameObject(),
                Make<Vector3>([p] { return p->position(); },
                              [p](const Vector3& v) { p->SetPosition(v); }, end, duration));
}

TweenPtr MoveAxis(Transform& tr, Axis axis, float end, float duration) {
    Transform* p = &tr;
    // The number picks the coordinate below: 0 is x, 1 is y and anything else z, so the order of
    // Axis matters.
    const int a = static_cast<int>(axis);
    auto get = [p, a] {
        const Vector3 v = p->position();
        return a == 0 ? v.x : a == 1 ? v.y : v.z;
    };
    // Only the one coordinate is written: the others stay free for physics or other tweens.
    auto set = [p, a](const float& c) {
        // The position is read afresh for each write. From (1, 2, 3), a MoveY to 5 ends at (1, 5,
        // 3) if nothing else moves the object.
        Vector3 v = p->position();
        (a == 0 ? v.x : a == 1 ? v.y : v.z) = c;
        p->SetPosition(v);
    };
    return Bind(tr.gameObject(), Make<float>(get, set, end, duration));
}

TweenPtr MoveX(Transform& tr, float end, float duration) {
    return MoveAxis(tr, Axis::X, end, duration);
}
TweenPtr MoveY(Transform& tr, float end, float duration) {
    return MoveAxis(tr, Axis::Y, end, duration);
}
TweenPtr MoveZ(Transform& tr, float end, float duration) {
    return MoveAxis(tr, Axis::Z, end, duration);
}

TweenPtr LocalMove(Transform& tr, Vector3 end, float duration) {
    Transform* p = &tr;
    return Bind(tr.gameObject(),
                Make<Vector3>([p] { return p->localPosition(); },
                              [p](const Vector3& v) { p->SetLocalPosition(v); }, end, duration));
}

TweenPtr Scale(Transform& tr, Vector3 end, float duration) {
    Transform* p = &tr;
    return Bind(tr.gameObject(),
                Make<Vector3>([p] { return p->localScale(); },
                              [p](const Vector3& v) { p->SetLocalScale(v); }, end, duration));
}

// All three axes get the same end, so a scale of (2, 1, 1) sent to 3 finishes as (3, 3, 3).
TweenPtr Scale(Transform& tr, float end, float duration) {
    return Scale(tr, Vector3(end, end, end), duration);
}

TweenPtr LocalRotate(Transform& tr, Vector3 endEuler, float duration) {
    Transform* p = &tr;
    // Capture and apply are separate function objects, so the start rotation lives in shared
    // storage that both can reach.
    auto start = std::make_shared<Quaternion>();
    // The end is an orientation, not an amount of turning: 360 degrees about an axis names the
    // same end as 0.
    const Quaternion end = Quaternion::Euler(endEuler);
    auto t = std::make_shared<Tween>(
        duration, [p, start] { *start = p->localRotation(); },
        [p, start, end](float e) { p->SetLocalRotation(Quaternion::Slerp(*start, end, e)); });
    return Bind(tr.gameObject(), t);
}

int Kill(GameObject& target, bool complete) {
    Engine* e = target.world().engine();
    // Asks the engine directly instead of through TweenSystem::Of, so a kill with nothing to stop
    // logs no warning and returns 0.
    auto* sys = e ? e->GetSystem<TweenSystem>() : nullptr;
    return sys ? sys->Kill(&target, complete) : 0;
}

}  // namespace eng::tweens

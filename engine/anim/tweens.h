#pragma once
// Starting tweens: over any value through a getter and a setter, and the usual ones on a
// transform (move one world coordinate or all, local move, local scale, rotation). Each
// starts at once on the engine's tween system (the current engine's for plain values, the
// target's otherwise) and returns the tween for further set-up:
//
//     tweens::MoveY(platform.transform(), 4.0f, 2.0f)->SetEase(Ease::Linear);
//
// Tweens on a transform are bound to its object. With no tween system in the engine the
// tween is returned idle (one warning), so callers never need to check.

#include <functional>

#include "engine/anim/tween.h"
#include "engine/core/color.h"
#include "engine/core/math.h"

namespace eng {

class Component;
class Engine;
class Transform;

enum class Axis { X = 0, Y = 1, Z = 2 };

namespace tweens {

// Unclamped blends, so overshooting eases overshoot (colours stay within 0..1).
inline float Blend(float a, float b, float t) {
    return a + (b - a) * t;
}
inline Vector2 Blend(const Vector2& a, const Vector2& b, float t) {
    return a + (b - a) * t;
}
inline Vector3 Blend(const Vector3& a, const Vector3& b, float t) {
    return a + (b - a) * t;
}
inline Color Blend(const Color& a, const Color& b, float t) {
    auto c = [t](float x, float y) { return std::clamp(x + (y - x) * t, 0.0f, 1.0f); };
    return {c(a.r, b.r), c(a.g, b.g), c(a.b, b.b), c(a.a, b.a)};
}

// Starts `t` on `engine`'s tween system (idle if there is none).
TweenPtr Launch(Engine& engine, TweenPtr t, GameObject* target);

// A tween of any value from what `get` reads when it starts to `end`.
template <class T>
TweenPtr Make(std::function<T()> get, std::function<void(const T&)> set, T end, float duration) {
    auto start = std::make_shared<T>();
    return std::make_shared<Tween>(
        duration, [get, start] { *start = get(); },
        [set, start, end](float e) { set(Blend(*start, end, e)); });
}

TweenPtr To(std::function<float()> get, std::function<void(float)> set, float end, float duration);
TweenPtr To(std::function<Vector3()> get, std::function<void(const Vector3&)> set, Vector3 end,
            float duration);
TweenPtr To(std::function<Color()> get, std::function<void(const Color&)> set, Color end,
            float duration);
// Runs `onValue` with a value going from `from` to `to` (counters, timer bars).
TweenPtr Value(float from, float to, float duration, std::function<void(float)> onValue);

// Binds a tween on a value of `owner`'s to it and starts it on `owner`'s engine.
TweenPtr Bind(GameObject& owner, TweenPtr t);
TweenPtr Bind(Component& owner, TweenPtr t);

TweenPtr Move(Transform& tr, Vector3 end, float duration);  // world position
TweenPtr MoveX(Transform& tr, float end, float duration);   // one world coordinate
TweenPtr MoveY(Transform& tr, float end, float duration);
TweenPtr MoveZ(Transform& tr, float end, float duration);
TweenPtr MoveAxis(Transform& tr, Axis axis, float end, float duration);
TweenPtr LocalMove(Transform& tr, Vector3 end, float duration);
TweenPtr Scale(Transform& tr, Vector3 end, float duration);  // local scale
TweenPtr Scale(Transform& tr, float end, float duration);    // the same on all three axes
// Local rotation to the given Euler angles (degrees), along the shortest way.
TweenPtr LocalRotate(Transform& tr, Vector3 endEuler, float duration);

// Kills every running tween bound to `target`; returns how many.
int Kill(GameObject& target, bool complete = false);

}  // namespace tweens
}  // namespace eng

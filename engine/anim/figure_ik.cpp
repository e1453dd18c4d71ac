#include "engine/anim/figure_ik.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/animation_player.h"
#include "engine/anim/figure.h"
#include "engine/core/game_object.h"

namespace eng {

void FigureIK::SetIKPosition(IKGoal goal, const Vector3& p) {
    goals_[Index(goal)].position = p;
    goals_[Index(goal)].hasPosition = true;
}
void FigureIK::SetIKRotation(IKGoal goal, const Quaternion& q) {
    goals_[Index(goal)].rotation = q.normalized();
    goals_[Index(goal)].hasRotation = true;
}
void FigureIK::SetIKPositionWeight(IKGoal goal, float w) {
    goals_[Index(goal)].positionWeight = Clamp01(w);
}
void FigureIK::SetIKRotationWeight(IKGoal goal, float w) {
    goals_[Index(goal)].rotationWeight = Clamp01(w);
}

// The goals bend what the animation posed: while the figure's animation player is switched
// off (its limbs a ragdoll, moved by the physics) the limbs are left alone, whatever goals
// and weights were last given.
void FigureIK::LateUpdate() {
    const AnimationPlayer* animation = GetComponent<AnimationPlayer>();
    if (animation && !animation->enabled()) return;
    Solve();
}

namespace {

// Bends upper → lower → end so the end reaches `target`, keeping the plane of the bend.
void SolveTwoBone(Transform& upper, Transform& lower, Transform& end, const Vector3& target,
                  const Vector3& fallbackBend) {
    const Vector3 a = upper.position(), b = lower.position(), c = end.position();
    const float la = (b - a).magnitude(), lb = (c - b).magnitude();
    if (la < 1e-4f || lb < 1e-4f) return;
    Vector3 toTarget = target - a;
    float d = std::clamp(toTarget.magnitude(), std::fabs(la - lb) + 1e-3f, la + lb - 1e-3f);
    Vector3 u = toTarget.normalized();
    if (u == Vector3::zero()) return;
    // The bend direction: where the middle joint sits off the line now (or the fallback).
    Vector3 mid = b - a;
    Vector3 pole = mid - u * Vector3::Dot(mid, u);
    if (pole.sqrMagnitude() < 1e-8f) pole = fallbackBend - u * Vector3::Dot(fallbackBend, u);
    pole = pole.normalized();
    if (pole == Vector3::zero()) return;
    float cosA = std::clamp((la * la + d * d - lb * lb) / (2 * la * d), -1.0f, 1.0f);
    float sinA = std::sqrt(std::max(0.0f, 1 - cosA * cosA));
    Vector3 newMid = a + (u * cosA + pole * sinA) * la;
    upper.SetRotation(Quaternion::FromToRotation(b - a, newMid - a) * upper.rotation());
    const Vector3 b2 = lower.position(), c2 = end.position();
    const Vector3 goalEnd = a + u * d;
    lower.SetRotation(Quaternion::FromToRotation(c2 - b2, goalEnd - b2) * lower.rotation());
}

}  // namespace

void FigureIK::Solve() {
    Figure* fig = GetComponent<Figure>();
    if (!fig) return;
    struct Chain {
        IKGoal goal;
        Bone upper, lower, end;
        bool arm;
    };
    const Chain chains[] = {
        {IKGoal::LeftHand, Bone::UpperArmL, Bone::LowerArmL, Bone::HandL, true},
        {IKGoal::RightHand, Bone::UpperArmR, Bone::LowerArmR, Bone::HandR, true},
        {IKGoal::LeftFoot, Bone::UpperLegL, Bone::LowerLegL, Bone::FootL, false},
        {IKGoal::RightFoot, Bone::UpperLegR, Bone::LowerLegR, Bone::FootR, false}};
    for (const Chain& ch : chains) {
        const Goal& g = goals_[Index(ch.goal)];
        const bool move = g.hasPosition && g.positionWeight > 0;
        const bool turn = g.hasRotation && g.rotationWeight > 0;
        if (!move && !turn) continue;
        Transform* up = fig->bone(ch.upper);
        Transform* lo = fig->bone(ch.lower);
        Transform* end = fig->bone(ch.end);
        if (!up || !lo || !end) continue;
        if (move) {
            Vector3 target = Vector3::Lerp(end->position(), g.position, g.positionWeight);
            // Elbows bend back, knees forward, when a limb starts out straight.
            Vector3 bend = transform().forward() * (ch.arm ? -1.0f : 1.0f);
            SolveTwoBone(*up, *lo, *end, target, bend);
        }
        if (turn)
            end->SetRotation(Quaternion::Slerp(end->rotation(), g.rotation, g.rotationWeight));
    }
}

}  // namespace eng

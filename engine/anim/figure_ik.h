#pragma once
// Two-bone inverse kinematics for a figure's hands and feet: each goal pulls the end of an
// arm or leg to a world position (bending the elbow or knee in the plane it already bends in)
// and turns the hand or foot to a world rotation, each by its own weight 0..1. It runs after
// the animation has posed the figure (LateUpdate), so a rider's hands stay on the handlebar
// whatever the clip does, and not while the figure's animation player is off (a ragdoll's
// limbs are the physics'). A goal that was never given a position (or rotation) is the
// animation's own pose, whatever its weight.

#include <array>

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace eng {

class Figure;

enum class IKGoal { LeftHand, RightHand, LeftFoot, RightFoot };

class FigureIK : public Component {
public:
    void SetIKPosition(IKGoal goal, const Vector3& worldPosition);
    void SetIKRotation(IKGoal goal, const Quaternion& worldRotation);
    void SetIKPositionWeight(IKGoal goal, float weight);  // 0 the animation, 1 the goal
    void SetIKRotationWeight(IKGoal goal, float weight);
    float positionWeight(IKGoal goal) const { return goals_[Index(goal)].positionWeight; }
    float rotationWeight(IKGoal goal) const { return goals_[Index(goal)].rotationWeight; }
    Vector3 goalPosition(IKGoal goal) const { return goals_[Index(goal)].position; }

    // Poses the limbs now (LateUpdate does it every frame).
    void Solve();
    void LateUpdate() override;

private:
    struct Goal {
        Vector3 position;
        Quaternion rotation;
        float positionWeight = 0, rotationWeight = 0;
        bool hasPosition = false, hasRotation = false;
    };
    static size_t Index(IKGoal g) { return static_cast<size_t>(g); }
    std::array<Goal, 4> goals_;
};

}  // namespace eng

/*
 * Every frame, moves both axles midway between their left and right joints and turns them along
 * the line through those joints, with the vehicle's own up direction fixing the roll.
 */
#include "game/stunt/AxcelAdjuster.h"

#include "engine/core/transform.h"

namespace {

void Align(eng::GameObject* axle, eng::GameObject* left, eng::GameObject* right,
           const eng::Vector3& up) {
    if (!axle || !left || !right) return;
    eng::Vector3 l = left->transform().position(), r = right->transform().position();
    auto& t = axle->transform();
    t.SetPosition((l + r) * 0.5f);
    // Coinciding joints give no direction to look along, so the axle keeps its rotation.
    if ((l - r).magnitude() < 1e-6f) return;
    // LookRotation lays z along the joint line; the quarter turn about y puts the model's x axis
    // there instead.
    t.SetRotation(eng::Quaternion::LookRotation(l - r, up) *
                  eng::Quaternion::AngleAxis(90, eng::Vector3::up()));
}

}  // namespace

void AxcelAdjuster::Update() {
    eng::Vector3 up = transform().up();
    Align(frontAxcel.get(), frontLeftAxcelJoint.get(), frontRightAxcelJoint.get(), up);
    Align(rearAxcel.get(), rearLeftAxcelJoint.get(), rearRightAxcelJoint.get(), up);
}

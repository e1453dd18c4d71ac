/*
 * Update turns requests into a target lane index, and FixedUpdate steers the body's velocity
 * towards that lane. Both do nothing while PlayerControl is missing or disabled.
 */
#include "game/minigames/LaneDrive.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/physics/rigidbody.h"
#include "game/minigames/InputManager.h"
#include "game/minigames/PlayerControl.h"

void LaneDrive::Start() {
    control_ = gameObject().GetComponent<PlayerControl>();
    body_ = gameObject().GetComponent<eng::Rigidbody>();
    lane_ = NearestLane();
}

int LaneDrive::NearestLane() const {
    const float x = transform().position().x;
    int best = 0;
    for (int i = 1; i < static_cast<int>(lanes.size()); ++i)
        if (std::fabs(lanes[size_t(i)] - x) < std::fabs(lanes[size_t(best)] - x)) best = i;
    return best;
}

void LaneDrive::Update() {
    const bool driving = control_ && control_->enabled();
    if (driving && !wasDriving_) lane_ = NearestLane();  // back on the road after a jump
    wasDriving_ = driving;
    if (!driving || lanes.empty()) return;
    InputManager* input = InputManager::Instance.get();
    if (!input) return;
    // A request past the outermost lane leaves the index where it is.
    if (input->left) lane_ = std::max(0, lane_ - 1);
    if (input->right) lane_ = std::min(static_cast<int>(lanes.size()) - 1, lane_ + 1);
}

void LaneDrive::FixedUpdate() {
    if (!control_ || !control_->enabled() || !body_ || lanes.empty()) return;
    // Starting from the current velocity keeps its vertical part.
    eng::Vector3 v = body_->velocity();
    const float off = lanes[size_t(lane_)] - transform().position().x;
    // With the defaults, 0.5 units off gives 4 units per second; 3.5 would give 28 and is held to
    // 10.
    v.x = std::clamp(off * laneGain, -maxSideSpeed, maxSideSpeed);
    v.z = control_->currentSpeed * static_cast<float>(control_->forwardDirectionOnLane);
    body_->SetVelocity(v);
}

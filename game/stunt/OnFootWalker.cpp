/*
 * Moves a walking character by the sum of scripted and player input and turns it gradually towards
 * its heading. The camera is placed in LateUpdate, from the position reached by then.
 */
#include "game/stunt/OnFootWalker.h"

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/engine.h"
#include "engine/input/input_system.h"
#include "game/stunt/KZT_GameController.h"
#include "game/stunt/StuntPhysics.h"

bool OnFootWalker::ControlsUp() const {
    auto controller = KZT_GameController::instance;
    // With no controller or no controls object to ask, the player's input counts.
    if (!controller || !controller->humanplayer_controller) return true;
    return controller->humanplayer_controller->activeInHierarchy();
}

void OnFootWalker::Update() {
    float x = scriptedX_, z = scriptedZ_;
    auto* in = engine().GetSystem<eng::InputSystem>();
    if (in && ControlsUp()) {
        using K = eng::KeyCode;
        auto held = [in](K a, K b, const char* button) {
            return in->GetKey(a) || in->GetKey(b) || in->GetButton(button);
        };
        if (held(K::W, K::UpArrow, "WalkForward")) z += 1;
        if (held(K::S, K::DownArrow, "WalkBack")) z -= 1;
        if (held(K::D, K::RightArrow, "WalkRight")) x += 1;
        if (held(K::A, K::LeftArrow, "WalkLeft")) x -= 1;
    }
    float len = std::sqrt(x * x + z * z);
    // Only lengths above 1 are scaled: W and D together give (1, 1), length 1.41, and become
    // (0.71, 0.71), so diagonals are no faster. A shorter scripted direction keeps its slower
    // pace.
    if (len > 1) {
        x /= len;
        z /= len;
    }
    auto& physics = StuntPhysics::Get();
    eng::Vector3 step(x * walkSpeed, 0, z * walkSpeed);
    if (physics.HasBody(gameObject())) {
        // The body's own vertical speed is kept, so walking does not cancel a fall.
        step.y = physics.Velocity(gameObject()).y;
        physics.SetVelocity(gameObject(), step);
    } else {
        transform().Translate(step * engine().clock().deltaTime());
    }
    // Near zero there is no heading, and the character keeps its facing.
    if (len > 0.01f) {
        // With x first the angle is measured from +z: x = 1, z = 0 gives a yaw of 90 degrees.
        float yaw = std::atan2(x, z) * 57.29578f;
        auto target = eng::Quaternion::Euler(0, yaw, 0);
        transform().SetRotation(eng::Quaternion::RotateTowards(
            transform().rotation(), target, turnSpeed * engine().clock().deltaTime()));
    }
}

void OnFootWalker::LateUpdate() {
    if (!followCamera) return;
    auto& cam = followCamera->transform();
    cam.SetPosition(transform().position() + cameraOffset);
    cam.SetRotation(eng::Quaternion::LookRotation(-cameraOffset));
}

#pragma once
// The monster-truck driver on foot: walks with the arrow keys, WASD or the on-screen walk
// buttons ("WalkForward", "WalkBack", "WalkLeft", "WalkRight"), turning towards where it
// goes, and carries its own chase view. The player's input counts only while the level's
// on-foot controls are up (from "GO!" until boarding a truck).

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/math.h"

class OnFootWalker : public eng::Component {
public:
    float walkSpeed = 5;    // m/s
    float turnSpeed = 540;  // degrees per second
    // The walker's camera (a child, shown and hidden with it), kept at `cameraOffset` from it
    // in world space and looking at it, so the walk buttons keep their screen directions.
    eng::Ref<eng::GameObject> followCamera;
    eng::Vector3 cameraOffset{0, 7, -10};  // metres

    // Scripted walking (tests, cut-scenes): a direction in world x/z, length up to 1.
    void Walk(float x, float z) {
        scriptedX_ = x;
        scriptedZ_ = z;
    }
    void Update() override;
    void LateUpdate() override;

private:
    bool ControlsUp() const;

    float scriptedX_ = 0, scriptedZ_ = 0;
};

#pragma once
// The monster-truck driver on foot: walks with the arrow keys, WASD or the on-screen walk
// buttons ("WalkForward", "WalkBack", "WalkLeft", "WalkRight"), turning towards where it
// goes.

#include "engine/core/component.h"

class OnFootWalker : public eng::Component {
public:
    float walkSpeed = 5;   // m/s
    float turnSpeed = 540;  // degrees per second

    // Scripted walking (tests, cut-scenes): a direction in world x/z, length up to 1.
    void Walk(float x, float z) {
        scriptedX_ = x;
        scriptedZ_ = z;
    }
    void Update() override;

private:
    float scriptedX_ = 0, scriptedZ_ = 0;
};

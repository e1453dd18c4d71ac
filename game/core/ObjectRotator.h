#pragma once
// Turns a display object steadily about one local axis, keeping its other two angles.

#include "engine/core/component.h"
#include "engine/core/math.h"

class ObjectRotator : public eng::Component {
public:
    enum class Axis { X = 0, Y = 1, Z = 2 };

    Axis RotateAxis = Axis::Y;
    float RotarSpeed = 0;         // degrees per second of game time
    float rotateDegree = 0;       // current angle, degrees, within (-360, 360)
    eng::Vector3 OriginalRotate;  // local Euler angles when it started, degrees

    void Start() override;
    void Update() override;
};

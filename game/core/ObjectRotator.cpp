/*
 * Start stores the angles; Update rewrites them with the chosen axis replaced by rotateDegree, so
 * the turn begins from that field and not from the stored angle.
 */
#include "game/core/ObjectRotator.h"

#include <cmath>

#include "engine/core/transform.h"
#include "engine/engine.h"

void ObjectRotator::Start() {
    OriginalRotate = transform().localEulerAngles();
}

void ObjectRotator::Update() {
    // fmod keeps the sign: 350 plus 20 becomes 10, and -350 minus 20 becomes -10.
    rotateDegree = std::fmod(rotateDegree + RotarSpeed * eng::Time::deltaTime(), 360.0f);
    eng::Vector3 euler = OriginalRotate;
    switch (RotateAxis) {
        case Axis::X:
            euler.x = rotateDegree;
            break;
        case Axis::Y:
            euler.y = rotateDegree;
            break;
        case Axis::Z:
            euler.z = rotateDegree;
            break;
    }
    transform().SetLocalEulerAngles(euler);
}

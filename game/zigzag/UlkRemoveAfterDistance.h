#pragma once
// On every zigzag road piece: the piece destroys itself (with its pickup and scenery) once it
// lies `distance` behind the camera along x, so only the road near the car lives. It also
// holds the piece's direction markings, which the road generator shows on corner pieces.

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/handle.h"

class UlkRemoveAfterDistance : public eng::Component {
public:
    eng::Ref<eng::GameObject> cameraObject;  // found at start by the tag "MainCamera"
    float distance = 10;                     // world units behind the camera, along x
    eng::Ref<eng::GameObject> arrow, arrow1, street, street1;

    void Start() override;
    void Update() override;
};

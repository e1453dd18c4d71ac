#include "game/zigzag/UlkRemoveAfterDistance.h"

#include "engine/core/transform.h"
#include "engine/core/world.h"

void UlkRemoveAfterDistance::Start() {
    cameraObject = world().FindWithTag("MainCamera");
}

void UlkRemoveAfterDistance::Update() {
    if (!cameraObject) return;
    // Only x: the road's x never goes back, while a straight run along z can be long.
    if (transform().position().x < cameraObject->transform().position().x - distance)
        world().Destroy(&gameObject());
}

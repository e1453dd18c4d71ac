#pragma once
// A component on a camera's object that runs just before and just after that camera renders
// (a camera that draws without fog sets the fog here and restores it afterwards).

#include "engine/core/component.h"

namespace eng {

class Camera;

class CameraRenderHook : public Component {
public:
    virtual void OnBeforeCameraRender(Camera& camera) {}
    virtual void OnAfterCameraRender(Camera& camera) {}
};

}  // namespace eng

#pragma once
// Lets one camera draw with its own fog rule (a menu camera without fog) and restores the
// scene's fog for the others.

#include "engine/render/camera_render_hook.h"

class NoFogOnCamera : public eng::CameraRenderHook {
public:
    bool AllowFog = false;
    bool FogOn = false;  // the scene's fog state saved before this camera draws

    void OnBeforeCameraRender(eng::Camera& camera) override;
    void OnAfterCameraRender(eng::Camera& camera) override;
};

/*
 * The hooks work as a pair: the first saves and overrides the global fog flag, the second puts it
 * back.
 */
#include "game/menus/NoFogOnCamera.h"

#include "engine/render/render_settings.h"

void NoFogOnCamera::OnBeforeCameraRender(eng::Camera&) {
    auto& rs = eng::RenderSettings::Current();
    FogOn = rs.fog;
    rs.fog = AllowFog;
}

void NoFogOnCamera::OnAfterCameraRender(eng::Camera&) {
    eng::RenderSettings::Current().fog = FogOn;
}

#pragma once
// A camera: renders the scene into its viewport, in depth order with the other enabled
// cameras (lower depth first, so a higher-depth camera draws over it).

#include <vector>

#include "engine/core/color.h"
#include "engine/core/component.h"
#include "engine/render/matrix4.h"

namespace eng {

enum class CameraClearFlags { Skybox, SolidColor, Depth, Nothing };

struct ViewportRect {
    float x = 0, y = 0, width = 1, height = 1;  // fractions of the screen, origin bottom left
    bool operator==(const ViewportRect&) const = default;
};

class Camera : public Component {
public:
    float fieldOfView = 60;  // vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000;  // metres
    float depth = 0;
    ViewportRect viewport;
    CameraClearFlags clearFlags = CameraClearFlags::Skybox;
    Color backgroundColor = Color::FromBytes(49, 77, 121);  // the clear colour
    int cullingMask = -1;                                   // layers drawn (bit per layer)

    // The enabled camera tagged "MainCamera"; without one, the enabled camera of lowest depth.
    static Camera* main();
    // Enabled cameras of the current world, depth order (ties: creation order).
    static std::vector<Camera*> allCameras();
    // The same into `out` (the renderer's every frame: no new list).
    static void CollectAll(std::vector<Camera*>& out);

    Matrix4 viewMatrix() const;
    Matrix4 projectionMatrix(float aspect) const;
    // A world point to screen pixels (x right, y up; z = metres ahead of the camera).
    Vector3 WorldToScreenPoint(const Vector3& world, float screenWidth, float screenHeight) const;

    void OnEnable() override;
    void OnDisable() override;
    ~Camera() override;
};

}  // namespace eng

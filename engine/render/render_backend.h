#pragma once
// What the render system hands a backend each frame. The GL backend draws it; without one
// (headless) the same frame is still described and recorded for tests.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/color.h"
#include "engine/render/camera.h"
#include "engine/render/matrix4.h"
#include "engine/render/mesh.h"
#include "engine/render/render_settings.h"

namespace eng {

struct UiDrawList;

// Per-instance data: the model matrix's top three rows and a colour.
struct MeshInstance {
    float row[3][4];
    Color color;
};

struct InstanceGroup {
    MeshPtr mesh;
    std::vector<MeshInstance> instances;
    std::vector<float> distances;  // from the camera, per instance (sorting)
    float largest = 0;             // biggest bounding radius, metres
};

struct CameraDraw {
    Matrix4 viewProjection;
    Vector3 position, right, up, forward;  // world space
    float tanHalfFov = 0.577f, aspect = 1.78f;
    int vx = 0, vy = 0, vw = 1, vh = 1;  // viewport, pixels
    CameraClearFlags clearFlags = CameraClearFlags::Skybox;
    Color background;
    RenderSettings look;             // as it stood when this camera rendered
    Vector3 sunDirection{0, -1, 0};  // the way the light travels
    Color sunColor;
    std::vector<InstanceGroup> opaque;
    std::vector<InstanceGroup> transparent;
    std::vector<MeshInstance> blobs;      // on the unit disc
    std::vector<MeshInstance> particles;  // on the unit quad
};

class RenderBackend {
public:
    virtual ~RenderBackend() = default;
    // The frame is width x height pixels; the cameras draw into sceneWidth x sceneHeight (no
    // larger), stretched over the frame before the HUD is drawn at full size.
    virtual void BeginFrame(int width, int height, int sceneWidth, int sceneHeight) = 0;
    virtual void DrawCamera(const CameraDraw& draw) = 0;
    virtual void DrawUi(const UiDrawList& ui, int width, int height) = 0;
    // The finished frame, RGBA, top row first.
    virtual bool ReadPixels(int width, int height, std::vector<uint8_t>& rgba) = 0;
    virtual void Present() = 0;
    // Waits until the GPU has finished the frame (benchmarks time the whole frame).
    virtual void Finish() = 0;
    virtual std::string description() const = 0;  // "OpenGL 4.5 (Core Profile) llvmpipe"
};

}  // namespace eng

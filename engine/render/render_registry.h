#pragma once
// The enabled cameras, mesh renderers, lights and blob shadows, kept as they are enabled and
// disabled, so a frame does not search every object for them. Process-wide like the handle
// table; the render system keeps those of its own world.

#include <vector>

namespace eng {

class Camera;
class MeshRenderer;
class Light;
class BlobShadow;
void RenderRegistryAddRenderer(MeshRenderer* r);
void RenderRegistryRemoveRenderer(MeshRenderer* r);

namespace RenderRegistry {
void Add(Camera* c);
void Remove(Camera* c);
void Add(MeshRenderer* r);
void Remove(MeshRenderer* r);
void Add(Light* l);
void Remove(Light* l);
void Add(BlobShadow* b);
void Remove(BlobShadow* b);
const std::vector<Camera*>& Cameras();
const std::vector<MeshRenderer*>& Renderers();
const std::vector<Light*>& Lights();
const std::vector<BlobShadow*>& BlobShadows();  // enable order
std::vector<MeshRenderer*>& RendererList();
}  // namespace RenderRegistry

}  // namespace eng

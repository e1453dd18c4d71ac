/*
 * Registers the renderer while it is enabled; the destructor also removes it, so removal can run
 * twice.
 */
#include "engine/render/mesh_renderer.h"

#include "engine/render/render_registry.h"

namespace eng {

void MeshRenderer::OnEnable() {
    RenderRegistry::Add(this);
}
void MeshRenderer::OnDisable() {
    RenderRegistry::Remove(this);
}
MeshRenderer::~MeshRenderer() {
    RenderRegistry::Remove(this);
}

}  // namespace eng

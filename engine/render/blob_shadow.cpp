/*
 * Registers the shadow with RenderRegistry while enabled; the destructor removes it too, before
 * its memory goes.
 */
#include "engine/render/blob_shadow.h"

#include "engine/render/render_registry.h"

namespace eng {

void BlobShadow::OnEnable() {
    RenderRegistry::Add(this);
}
void BlobShadow::OnDisable() {
    RenderRegistry::Remove(this);
}
BlobShadow::~BlobShadow() {
    RenderRegistry::Remove(this);
}

}  // namespace eng

/*
 * Registers the light while it is enabled; destruction removes it again, even after OnDisable.
 */
#include "engine/render/light.h"

#include "engine/render/render_registry.h"

namespace eng {

void Light::OnEnable() {
    RenderRegistry::Add(this);
}
void Light::OnDisable() {
    RenderRegistry::Remove(this);
}
Light::~Light() {
    RenderRegistry::Remove(this);
}

}  // namespace eng

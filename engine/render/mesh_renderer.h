#pragma once
// Draws a mesh with a flat colour material at its object's transform.

#include "engine/core/color.h"
#include "engine/core/component.h"
#include "engine/render/mesh.h"

namespace eng {

class MeshRenderer : public Component {
public:
    MeshPtr mesh;
    Color color = Color::white();  // material colour; alpha below 1 draws see-through
    bool receiveFog = true;

    void OnEnable() override;
    void OnDisable() override;
    ~MeshRenderer() override;

private:
    friend void RenderRegistryAddRenderer(MeshRenderer*);
    friend void RenderRegistryRemoveRenderer(MeshRenderer*);
    int registrySlot_ = -1;
};

}  // namespace eng

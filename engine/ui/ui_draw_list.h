#pragma once
// What the canvases show this frame, in drawing order: one entry per visible widget (kept
// for hit testing and for tests) and the triangles the renderer draws. Built the same way
// with or without a GL context.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/color.h"
#include "engine/core/handle.h"
#include "engine/ui/rect_transform.h"

namespace eng {

class World;
class GameObject;
class Graphic;

struct UiVertex {
    float x, y;  // screen pixels, y up
    float u, v;  // texture coordinates
    uint8_t r, g, b, a;
};

// A run of triangles sharing one texture: the font atlas (empty sprite) or a picture.
struct UiBatch {
    std::string sprite;
    uint32_t first = 0, count = 0;  // vertices
};

struct UiDrawItem {
    Ref<GameObject> object;
    Ref<Graphic> graphic;
    UiRect rect;  // screen pixels, y up
    Color color;  // after the selection tint
    int canvasOrder = 0;
};

struct UiDrawList {
    std::vector<UiDrawItem> items;
    std::vector<UiVertex> vertices;
    std::vector<UiBatch> batches;
    void Clear() {
        items.clear();
        vertices.clear();
        batches.clear();
    }
};

struct UiSelectionState {
    const GameObject* selected = nullptr;
    const GameObject* pressed = nullptr;
    bool showFocus = false;  // keyboard or pad in use: a frame marks the selected widget
};

// Walks every active canvas, lowest sorting order first, each in depth-first order, and
// adds its visible widgets. With geometry false only the items are filled (hit testing).
void BuildUiDrawList(World& world, Vector2 screenSize, const UiSelectionState& state, bool geometry,
                     UiDrawList& out);

}  // namespace eng

#pragma once
// Pointer presses, clicks, selection and keyboard/pad navigation for the canvases. The input
// system feeds it mouse, touch and scripted events in the order they happened; game code
// reads and sets the current selection here.

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "engine/ui/ui_draw_list.h"

namespace eng {

class World;
class GameObject;
class Selectable;
class PointerHandler;

class UiEvents {
public:
    // The UI of the running engine (kept by its input system), or nullptr without one.
    static UiEvents* Current();

    // Objects are looked up in this world (default: the current one).
    void SetWorld(World* w) { world_ = w; }

    // Screen size in pixels the canvases are laid out for (the renderer keeps it current).
    Vector2 screenSize{1280, 720};

    // Pointer events in screen pixels, y up, origin bottom left. `id` tells fingers apart.
    void PointerDown(Vector2 p, int id = 0);
    void PointerMove(Vector2 p, int id = 0);
    void PointerUp(Vector2 p, int id = 0);
    // Presses and releases at the centre of the named active object, through the same hit
    // test a finger would. False (and a warning) when no active object has that name or
    // nothing is hit there.
    bool ClickByName(std::string_view name);
    // The names a scripted click would press right now: active, interactable widgets whose
    // centre is not covered by another widget, top of the screen first, each name once.
    std::vector<std::string> ClickableNames();

    // The topmost widget under a point that takes pointer hits, or nullptr.
    GameObject* HitTest(Vector2 p);

    GameObject* selected() const { return selected_.get(); }
    void SetSelectedGameObject(GameObject* go) { selected_ = go; }
    // Arrow keys / d-pad: moves the selection, or steps a selected slider. Nothing happens
    // while nothing is selected: pointer presses do not select, so a key the game drives with
    // (Space, arrows) never reaches a button that was merely tapped.
    void Navigate(int dx, int dy);
    // Submit while something is selected clicks it.
    void Submit();
    // What is being pressed right now (for the pressed tint).
    UiSelectionState selectionState() const;

private:
    struct Press {
        Ref<Selectable> target;
        Ref<PointerHandler> handler;
    };
    Selectable* SelectableAt(GameObject* hit) const;

    World& world() const;

    World* world_ = nullptr;
    Ref<GameObject> selected_;
    std::map<int, Press> presses_;
    UiDrawList scratch_;
};

}  // namespace eng

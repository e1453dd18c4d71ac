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
    // What is being pressed right now (for the pressed tint), and the selection while the
    // keyboard or a pad is in use (for the focus frame).
    UiSelectionState selectionState() const;

    // Focus scopes: a panel that is up offers its default button to keyboard and pad players,
    // and the button that backs out of it (Esc / pad B). The panel added last whose default
    // can be pressed is the one on top.
    void AddFocusScope(GameObject* panel, GameObject* defaultButton, GameObject* cancelButton);
    void RemoveFocusScope(GameObject* panel);
    // Keeps the selection on something a key can press: once the selected widget is hidden,
    // disabled or covered by a panel above it, the top scope's default takes over (nothing
    // when no scope offers one: a key the game drives with never reaches a HUD button).
    void RepairSelection();
    // Esc / pad B: presses the top scope's back button (also while it is hidden). False when
    // the top scope has none.
    bool Cancel();
    // True while the keyboard or a pad was used last (a pointer press hides the focus frame).
    bool keyboardInUse() const { return keyboardInUse_; }
    void SetKeyboardInUse(bool inUse) { keyboardInUse_ = inUse; }
    // Whether a press at the widget's centre would reach it now.
    bool CanPress(const Selectable* s);

private:
    struct Press {
        Ref<Selectable> target;
        Ref<PointerHandler> handler;
    };
    Selectable* SelectableAt(GameObject* hit) const;

    World& world() const;

    struct FocusScope {
        Ref<GameObject> panel, defaultButton, cancelButton;
    };
    Selectable* Pressable(GameObject* go);

    World* world_ = nullptr;
    Ref<GameObject> selected_;
    std::vector<FocusScope> scopes_;  // in the order the panels came up
    bool keyboardInUse_ = false;
    std::map<int, Press> presses_;
    UiDrawList scratch_;
};

}  // namespace eng

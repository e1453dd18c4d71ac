/*
 * Turns pointer positions and key moves into calls on widgets. PointerDown finds what lies under
 * the point and records it under the pointer's id; PointerMove and PointerUp act on that record,
 * not on whatever is under the pointer by then, and ignore an id with no record. Keys work on a
 * separate selection, which Navigate and Submit first pass through RepairSelection. Both sides
 * rest on HitTest, which rebuilds the draw list at every call, so answers follow the current
 * layout and screenSize.
 */
#include "engine/ui/ui_events.h"

#include <algorithm>

#include <cmath>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/engine.h"
#include "engine/platform/log.h"
#include "engine/ui/graphic.h"
#include "engine/ui/pointer_handler.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/selectable.h"

namespace eng {

// Without a world from SetWorld a current one must exist, since the pointer is dereferenced here.
World& UiEvents::world() const {
    return world_ ? *world_ : *World::Current();
}

GameObject* UiEvents::HitTest(Vector2 p) {
    BuildUiDrawList(world(), screenSize, {}, false, scratch_);
    // Last drawn is on top; canvases came lowest order first.
    for (auto it = scratch_.items.rbegin(); it != scratch_.items.rend(); ++it) {
        Graphic* g = it->graphic.get();
        // A graphic that is gone or takes no hits lets the point through to whatever was drawn
        // beneath it.
        if (!g || !g->raycastTarget) continue;
        if (it->rect.Contains(p)) return it->object.get();
    }
    return nullptr;
}

// Climbs from the hit object through its parents, so a hit on a label inside a button yields the
// button. The nearest Selectable wins even when it is not interactable.
Selectable* UiEvents::SelectableAt(GameObject* hit) const {
    for (Transform* t = hit ? &hit->transform() : nullptr; t; t = t->parent())
        if (auto* s = t->gameObject().GetComponent<Selectable>()) return s;
    return nullptr;
}

void UiEvents::PointerDown(Vector2 p, int id) {
    keyboardInUse_ = false;
    GameObject* hit = HitTest(p);
    Press press;
    if (hit) {
        // A disabled handler is passed over and the climb goes on to its parents. The Selectable
        // below differs: if the nearest one is not interactable, the press gets no target.
        for (Transform* t = &hit->transform(); t && !press.handler; t = t->parent())
            if (auto* h = t->gameObject().GetComponent<PointerHandler>())
                if (h->isActiveAndEnabled()) press.handler = h;
        if (Selectable* s = SelectableAt(hit); s && s->IsInteractable()) press.target = s;
    }
    // Stored before the callbacks run, so a handler that asks for selectionState already sees this
    // press. A hit on nothing still stores an empty entry, replacing an older one with the same
    // id.
    presses_[id] = press;
    if (PointerHandler* h = press.handler.get()) h->OnPointerDown(p);
    if (Selectable* s = press.target.get()) {
        if (auto* rt = s->GetComponent<RectTransform>()) s->OnDrag(p, rt->ScreenRect(screenSize));
    }
}

void UiEvents::PointerMove(Vector2 p, int id) {
    auto it = presses_.find(id);
    if (it == presses_.end()) return;
    if (Selectable* s = it->second.target.get(); s && s->IsInteractable())
        if (auto* rt = s->GetComponent<RectTransform>()) s->OnDrag(p, rt->ScreenRect(screenSize));
}

void UiEvents::PointerUp(Vector2 p, int id) {
    auto it = presses_.find(id);
    if (it == presses_.end()) return;
    Press press = it->second;
    // The entry is copied and erased first, so callbacks see this pointer as released and may
    // change presses_ without upsetting this call.
    presses_.erase(it);
    if (PointerHandler* h = press.handler.get()) h->OnPointerUp(p);
    Selectable* s = press.target.get();
    if (!s) return;
    // A click counts only when released over the widget that was pressed.
    if (SelectableAt(HitTest(p)) == s && s->IsInteractable()) s->OnClick();
}

bool UiEvents::ClickByName(std::string_view name) {
    // A widget by that name: a 3D object may share the name.
    RectTransform* rt = nullptr;
    for (RectTransform* r : world().FindObjectsOfType<RectTransform>())
        if (r->gameObject().name == name) {
            rt = r;
            break;
        }
    if (!rt) {
        LogWarning("Scripted click: no active widget named \"" + std::string(name) + "\"");
        return false;
    }
    Vector2 c = rt->ScreenRect(screenSize).center();
    if (!HitTest(c)) {
        LogWarning("Scripted click: nothing to hit at \"" + std::string(name) + "\"");
        return false;
    }
    // An id apart from the default 0, so a scripted click does not replace a press that pointer 0
    // is holding.
    constexpr int kScriptPointer = 1000;
    PointerDown(c, kScriptPointer);
    PointerUp(c, kScriptPointer);
    return true;
}

std::vector<std::string> UiEvents::ClickableNames() {
    std::vector<std::pair<Vector2, std::string>> found;
    for (Selectable* s : world().FindObjectsOfType<Selectable>()) {
        if (!s->IsInteractable()) continue;
        auto* rt = s->gameObject().GetComponent<RectTransform>();
        if (!rt) continue;
        const Vector2 c = rt->ScreenRect(screenSize).center();
        if (SelectableAt(HitTest(c)) == s) found.emplace_back(c, s->gameObject().name);
    }
    // y grows upwards, so the larger y comes first and ties go left to right: (300,600), (50,200),
    // (100,600) become (100,600), (300,600), (50,200).
    std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) {
        return a.first.y != b.first.y ? a.first.y > b.first.y : a.first.x < b.first.x;
    });
    std::vector<std::string> names;
    for (auto& [at, name] : found)
        if (std::find(names.begin(), names.end(), name) == names.end()) names.push_back(name);
    return names;
}

// Only the centre is tested. A child graphic on top of it still counts, because SelectableAt
// climbs back to s.
bool UiEvents::CanPress(const Selectable* s) {
    if (!s || !s->IsInteractable()) return false;
    auto* rt = s->gameObject().GetComponent<RectTransform>();
    return rt && SelectableAt(HitTest(rt->ScreenRect(screenSize).center())) == s;
}

Selectable* UiEvents::Pressable(GameObject* go) {
    if (!go || !go->activeInHierarchy()) return nullptr;
    Selectable* s = go->GetComponent<Selectable>();
    return CanPress(s) ? s : nullptr;
}

void UiEvents::AddFocusScope(GameObject* panel, GameObject* defaultButton,
                             GameObject* cancelButton) {
    // Adding a panel again moves it to the end of the list, making it the first one searched.
    RemoveFocusScope(panel);
    scopes_.push_back(
        {Ref<GameObject>(panel), Ref<GameObject>(defaultButton), Ref<GameObject>(cancelButton)});
}

void UiEvents::RemoveFocusScope(GameObject* panel) {
    // Also drops scopes whose panel no longer exists.
    std::erase_if(scopes_,
                  [panel](const FocusScope& f) { return !f.panel || f.panel.get() == panel; });
}

void UiEvents::RepairSelection() {
    if (Pressable(selected_.get())) return;
    // Newest scope first, default button before cancel button. A scope offering neither is
    // skipped, so an older panel may supply the selection.
    for (auto it = scopes_.rbegin(); it != scopes_.rend(); ++it)
        if (it->panel && it->panel->activeInHierarchy())
            for (GameObject* go : {it->defaultButton.get(), it->cancelButton.get()})
                if (Selectable* s = Pressable(go)) {
                    selected_ = &s->gameObject();
                    return;
                }
    selected_ = nullptr;
}

bool UiEvents::Cancel() {
    for (auto it = scopes_.rbegin(); it != scopes_.rend(); ++it) {
        if (!it->panel || !it->panel->activeInHierarchy()) continue;
        // The top panel is the last one up whose buttons are not covered.
        if (!Pressable(it->defaultButton.get()) && !Pressable(it->cancelButton.get())) continue;
        // The back button backs out even while it is not shown (a panel that hides its close
        // button until something is done still closes on Esc).
        GameObject* go = it->cancelButton.get();
        Selectable* back = go ? go->GetComponent<Selectable>() : nullptr;
        // Tests these two flags instead of CanPress, which needs a hit on screen and would refuse
        // a hidden button. Once the top scope is found the search ends here, even on failure, so
        // Esc never closes a panel beneath it.
        if (!back || !back->interactable || !back->enabled()) return false;
        back->OnClick();
        return true;
    }
    return false;
}

UiSelectionState UiEvents::selectionState() const {
    UiSelectionState s;
    s.selected = selected_.get();
    s.showFocus = keyboardInUse_;
    // With several pointers down, the live target with the highest id is reported, as the map runs
    // in id order.
    for (auto& [id, press] : presses_)
        if (Selectable* t = press.target.get()) s.pressed = &t->gameObject();
    return s;
}

void UiEvents::Navigate(int dx, int dy) {
    keyboardInUse_ = true;
    GameObject* before = selected_.get();
    RepairSelection();
    // A key that brings the focus back onto the screen only shows where it is.
    if (selected_.get() != before) return;
    GameObject* cur = selected_.get();
    Selectable* curSel = cur ? cur->GetComponent<Selectable>() : nullptr;
    if (curSel && !cur->activeInHierarchy()) curSel = nullptr;
    // A widget that uses a sideways step itself returns true and keeps the selection; otherwise
    // the key moves on to a neighbour.
    if (curSel && dx != 0 && dy == 0 && curSel->OnMove(dx)) return;

    std::vector<Selectable*> candidates;
    for (Selectable* s : world().FindObjectsOfType<Selectable>())
        if (CanPress(s)) candidates.push_back(s);  // never under a panel that covers it
    if (candidates.empty() || !curSel) return;
    Vector2 from = curSel->GetComponent<RectTransform>()
                       ? curSel->GetComponent<RectTransform>()->ScreenRect(screenSize).center()
                       : Vector2{};
    Selectable* best = nullptr;
    float bestScore = 1e30f;
    for (Selectable* s : candidates) {
        if (s == curSel) continue;
        // CanPress already required a RectTransform, so no null check is needed.
        Vector2 c = s->GetComponent<RectTransform>()->ScreenRect(screenSize).center();
        float along =
            (c.x - from.x) * static_cast<float>(dx) + (c.y - from.y) * static_cast<float>(dy);
        if (along <= 0.5f) continue;
        float across = std::fabs((c.x - from.x) * static_cast<float>(dy)) +
                       std::fabs((c.y - from.y) * static_cast<float>(dx));
        // Lower wins, and sideways distance costs double. Moving right from (100,100), a widget at
        // (200,100) scores 100, while one at (150,140) scores 50 + 2 * 40 = 130 and loses although
        // it is nearer.
        float score = along + 2.0f * across;
        if (score < bestScore) {
            bestScore = score;
            best = s;
        }
    }
    if (best) selected_ = &best->gameObject();
}

void UiEvents::Submit() {
    keyboardInUse_ = true;
    GameObject* before = selected_.get();
    RepairSelection();
    // If the repair changed the selection, this key only reveals the new one; a second Submit is
    // needed to click it.
    if (selected_.get() != before) return;
    GameObject* cur = selected_.get();
    if (!cur || !cur->activeInHierarchy()) return;
    if (auto* s = cur->GetComponent<Selectable>(); s && s->IsInteractable()) s->OnClick();
}

}  // namespace eng

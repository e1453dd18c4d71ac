/*
 * Switches toggles and applies the group rule. A click goes through SetIsOn, which stores the new
 * state, switches the group's other members off through their own SetIsOn, and runs this toggle's
 * actions last.
 */
#include "engine/ui/toggle.h"

#include <algorithm>

#include "engine/core/game_object.h"

namespace eng {

void Toggle::SetGroup(ToggleGroup* g) {
    // Leaving the old group first also keeps a repeated call with the same group from listing the
    // toggle twice.
    if (ToggleGroup* old = group.get())
        std::erase_if(old->members_, [this](const Ref<Toggle>& t) { return t.get() == this; });
    group = g;
    if (g) g->members_.push_back(this);
}

void Toggle::OnEnable() {
    // Register with a group set by field so the group can find its members.
    if (ToggleGroup* g = group.get()) {
        bool known = std::any_of(g->members_.begin(), g->members_.end(),
                                 [this](const Ref<Toggle>& t) { return t.get() == this; });
        if (!known) g->members_.push_back(this);
    }
}

void Toggle::OnDestroy() {
    if (ToggleGroup* g = group.get())
        std::erase_if(g->members_, [this](const Ref<Toggle>& t) { return t.get() == this; });
}

void Toggle::SetIsOn(bool on) {
    if (on == isOn) return;
    isOn = on;
    // The other toggles' actions run before this one's and may destroy it; the handle tells
    // whether it is still there.
    Ref<Toggle> self(this);
    if (on)
        if (ToggleGroup* g = group.get())
            for (Toggle* other : g->toggles())
                if (other != this && other->isOn) other->SetIsOn(false);
    if (self) onValueChanged.Invoke(on);
}

void Toggle::OnClick() {
    if (!IsInteractable()) return;
    ToggleGroup* g = group.get();
    // Only clicks heed allowSwitchOff; SetIsOn(false) and SetAllTogglesOff can leave the group
    // with none on.
    if (isOn && g && !g->allowSwitchOff) return;
    SetIsOn(!isOn);
}

// Returns a copy, so callers can loop while actions change members_.
std::vector<Toggle*> ToggleGroup::toggles() const {
    std::vector<Toggle*> out;
    for (auto& r : members_)
        if (Toggle* t = r.get()) out.push_back(t);
    return out;
}

bool ToggleGroup::AnyTogglesOn() const {
    for (Toggle* t : toggles())
        if (t->isOn) return true;
    return false;
}

void ToggleGroup::SetAllTogglesOff() {
    for (Toggle* t : toggles()) t->SetIsOn(false);
}

}  // namespace eng

#pragma once
// An on/off switch. SetIsOn and clicks run the value-changed actions when the value changes;
// in a group, switching one on switches the others off. Writing `isOn` directly changes the
// value silently (no actions, no group rule), as when a layout is authored.

#include "engine/core/handle.h"
#include "engine/ui/selectable.h"
#include "engine/ui/ui_event.h"

namespace eng {

class ToggleGroup;

class Toggle : public Selectable {
public:
    bool isOn = true;
    UiEvent<bool> onValueChanged;
    Ref<ToggleGroup> group;
    Ref<Graphic> graphic;  // the check mark: shown only while on

    void SetIsOn(bool on);
    void SetGroup(ToggleGroup* g);
    void OnClick() override;
    void OnEnable() override;
    void OnDestroy() override;
};

class ToggleGroup : public Component {
public:
    bool allowSwitchOff = false;  // false: clicking the one that is on keeps it on

    // The toggles registered with this group, live and active ones first in order.
    std::vector<Toggle*> toggles() const;
    bool AnyTogglesOn() const;
    void SetAllTogglesOff();

private:
    friend class Toggle;
    std::vector<Ref<Toggle>> members_;
};

}  // namespace eng

#pragma once
// A push button: runs its click actions when pressed and released over it (mouse, touch,
// a scripted click) or submitted while selected, and only while it is interactable and its
// object is active.

#include "engine/ui/selectable.h"
#include "engine/ui/ui_event.h"

namespace eng {

class Button : public Selectable {
public:
    UiEvent<> onClick;

    void OnClick() override {
        if (IsInteractable()) onClick.Invoke();
    }
};

}  // namespace eng

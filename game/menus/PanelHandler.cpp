/*
 * Enabling the panel selects its default button and registers a focus scope keyed by its game
 * object; disabling removes that scope.
 */
#include "game/menus/PanelHandler.h"

#include "engine/core/game_object.h"
#include "engine/platform/log.h"
#include "engine/ui/ui_events.h"

void PanelHandler::OnEnable() {
    if (auto* ui = eng::UiEvents::Current()) {
        // Clearing first makes the next call a real change of selection.
        ui->SetSelectedGameObject(nullptr);
        ui->SetSelectedGameObject(defaultSelectedBtn.get());
        ui->AddFocusScope(&gameObject(), defaultSelectedBtn.get(), cancelBtn.get());
    }
}

void PanelHandler::OnDisable() {
    if (auto* ui = eng::UiEvents::Current()) ui->RemoveFocusScope(&gameObject());
}

void PanelHandler::ButtonAction(eng::GameObject* button) {
    if (button) eng::LogInfo(button->name);
}

/*
 * Runs the bound actions in list order, skipping empty ones; actions added during a run wait for
 * the next event.
 */
#include "game/core/EnableDisableEventHandler.h"

namespace {

void RunAll(const std::vector<std::function<void()>>& actions) {
    auto copy = actions;  // an action may change the list
    for (auto& a : copy)
        if (a) a();
}

}  // namespace

void EnableDisableEventHandler::OnEnable() {
    RunAll(onEnableEvent);
}
void EnableDisableEventHandler::OnDisable() {
    RunAll(onDisableEvent);
}

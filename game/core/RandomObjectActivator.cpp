/*
 * Turns on one randomly picked entry of a list; an empty list or empty reference changes nothing.
 */
#include "game/core/RandomObjectActivator.h"

#include "engine/core/game_object.h"
#include "engine/engine.h"

void RandomObjectActivator::OnEnable() {
    if (objects.empty()) return;
    const int pick = engine().random().Range(0, static_cast<int>(objects.size()));
    if (auto& go = objects[static_cast<size_t>(pick)]) go->SetActive(true);
}

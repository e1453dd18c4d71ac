/*
 * Queues clicks on named buttons, paced by a press time that the caller keeps.
 */
#include "content/autoplay/paced_press.h"

#include "engine/core/world.h"
#include "engine/input/input_system.h"
#include "engine/ui/selectable.h"

namespace content {

bool Pressable(eng::Engine& engine, const char* name) {
    eng::GameObject* go = engine.world().Find(name);
    if (!go) return false;
    auto* s = go->GetComponent<eng::Selectable>();
    // An object without a Selectable counts as pressable.
    return !s || s->IsInteractable();
}

bool PressAtPace(eng::Engine& engine, const char* name, eng::Ticks& lastPress, double interval) {
    const eng::Ticks now = engine.clock().realTicks();
    if (lastPress >= 0 && now - lastPress < eng::SecondsToTicks(interval)) return false;
    if (!Pressable(engine, name)) return false;
    auto* input = engine.GetSystem<eng::InputSystem>();
    if (!input) return false;
    input->QueueClick(name);
    // Updated just for a click that was queued, so a refused press does not delay the next try.
    lastPress = now;
    return true;
}

}  // namespace content

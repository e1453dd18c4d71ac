/*
 * Start shows the notice, and Update polls the back key and leaves through Back.
 */
#include "game/menus/ModeStandIn.h"

#include "engine/engine.h"
#include "engine/ui/text.h"
#include "game/menus/MenuCommon.h"

void ModeStandIn::Start() {
    menus::ResetTimeAndAudio(engine());
    menus::SetText(messageText, kMessage);
}

void ModeStandIn::Update() {
    if (engine().IsBackKeyHeld()) Back();
}

void ModeStandIn::Back() {
    // The key is polled while held, so this flag keeps later frames from starting a second load.
    if (leaving_) return;
    leaving_ = true;
    engine().scenes().LoadSceneAsync(SceneName(BackScene), eng::LoadSceneMode::Single);
}

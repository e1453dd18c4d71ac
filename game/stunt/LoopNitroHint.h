#pragma once
// A hint at the mouth of a loop: a car that drives in slower than the loop needs while it still
// has nitro is told to use it ("Use NOS!"), before it stalls halfway round.

#include "engine/core/handle.h"
#include "game/stunt/StuntTrigger.h"

namespace eng {
class Text;
}

class LoopNitroHint : public StuntTrigger {
public:
    static constexpr const char* kHint = "Use NOS!";
    static constexpr const char* kHintTextName = "NitroHint";  // the HUD text it shows in

    float neededSpeedKmh = 60;     // what the loop asks for at its entry, km/h
    float showSeconds = 2;         // how long the hint stays, game time
    float minNitroShare = 0.1f;    // of a full tank: less is not worth the hint
    eng::Ref<eng::Text> hintText;  // found by name in the HUD when not set

    void TriggerEntered(eng::GameObject& other) override;
};

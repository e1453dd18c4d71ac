#pragma once
// The scene of a mode that is not built yet: says so and leads back to the selection scene
// (by its button or the back key).

#include <string>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "game/core/Scenes.h"

namespace eng {
class Text;
}

class ModeStandIn : public eng::Component {
public:
    Scenes BackScene = Scenes::PlayerSelection;
    eng::Ref<eng::Text> messageText;
    static constexpr const char* kMessage = "This mode is not available yet";

    void Start() override;
    void Update() override;
    void Back();

private:
    bool leaving_ = false;
};

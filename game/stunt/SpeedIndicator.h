#pragma once
// The speedometer: the player's speed in whole km/h.

#include <string>

#include "engine/core/game_object.h"
#include "engine/core/handle.h"

namespace eng {
class Text;
}

class SpeedIndicator : public eng::Component {
public:
    eng::Ref<eng::GameObject> carController;  // the player's vehicle, found lazily
    eng::Ref<eng::Text> textComponent;        // own text

    void Start() override;
    void Update() override;
    static std::string SpeedText(float kmh);

private:
    // The reading last written, so the text is only made again when the whole km/h change.
    int shownKmh_ = -1;
    std::string shown_;
};

#pragma once
// One clear-the-lot level layout: how many cars its queue holds. The layout enabled last is
// the one the controller plays.

#include <vector>

#include "engine/core/component.h"
#include "engine/core/handle.h"

namespace eng {
class GameObject;
}

class LevelDataCTL : public eng::Component {
public:
    std::vector<eng::Ref<eng::GameObject>> CarToSpawnOnTrack;  // not used by the game
    int CarCount = 4;                                          // not used by the game
    int CarToPark = 4;                                         // cars in the level

    static inline eng::Ref<LevelDataCTL> instance;  // the layout most recently enabled

    void OnEnable() override;
};

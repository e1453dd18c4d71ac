#pragma once
// Two recipes the play scenes share: a modal panel (a shade over the screen with a titled box
// "Box" in its middle, hidden until shown) and the rating prompt "RateUsPnl" built on one:
// five stars ("Star1".."Star5"), then "Rate us" or "No", answered by a RateUsPanelHandler.

#include <string>

#include "engine/core/math.h"

namespace eng {
class GameObject;
class World;
}  // namespace eng

namespace menu_ui {

eng::GameObject* MakeModalPanel(eng::World& w, const std::string& name, eng::GameObject* canvas,
                                const std::string& title, eng::Vector2 size = {720, 460});
eng::GameObject* MakeRatingPrompt(eng::World& w, eng::GameObject* canvas);

}  // namespace menu_ui

#pragma once
// Pieces every menu scene is built from: the camera, the music, the heading bar, dialog
// boxes, panel focus, and the run-wide components the first scene (and any scene opened
// directly) holds.

#include <string>
#include <utility>

#include "content/ui/menu_widgets.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/services/ad_network.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

namespace menu_scene {

eng::GameObject* Go(eng::Component* c);
// A caption stretched over a button (added after a lock cover, so the cover stays first).
eng::Text* Caption(eng::World& w, eng::GameObject* button, const std::string& text, int size,
                   eng::Vector2 pos = {0, 0});
// The panel's default selection for keyboard and controller, and the button Esc / pad B
// presses to close it or back out (none: the scene's own back key handling).
void AddPanelFocus(eng::GameObject* panel, eng::Component* first, eng::Component* back = nullptr);
void MenuCamera(eng::World& w, eng::Color background);
// The scene's "Canvas" over a full-screen "Backdrop" of `color`; with `catchesClicks` off the
// backdrop lets presses through to what lies behind it.
eng::GameObject* BackdropCanvas(eng::World& w, eng::Color color, bool catchesClicks = true);
// The menu music: the first copy of the run keeps playing; gameplay stops it.
void MenuMusic(eng::World& w);
// A heading across the top of a screen, with the coin balance on the right.
eng::Text* TopBar(eng::World& w, eng::GameObject* canvas, const std::string& title);
// A dark veil with a centred dialog box; returns the veil (inactive) and its box.
std::pair<eng::GameObject*, eng::GameObject*> Dialog(eng::World& w, eng::GameObject* canvas,
                                                     const std::string& name,
                                                     const std::string& message,
                                                     eng::Vector2 size = {620, 320});
// The components that live for the whole run; each marks itself to survive scene loads and
// later copies step aside. Banner stand-ins and panels they show ride along as children.
void AddRunWideComponents(eng::World& w);
// Lays a banner's stand-in over the screen where the ad network puts a banner of `size` at
// `position` (canvas units, the overlay's own placement).
void PlaceLikeTheBanner(eng::RectTransform* rt, eng::AdPosition position, eng::AdSize size);

}  // namespace menu_scene

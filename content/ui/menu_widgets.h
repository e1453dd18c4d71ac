#pragma once
// Widget recipes for the menu screens, laid out on the 1280x720 reference canvas (y up,
// positions are offsets of a widget's centre from its parent's centre unless stated).

#include <functional>
#include <string>
#include <vector>

#include "engine/core/color.h"
#include "engine/core/math.h"
#include "engine/ui/text.h"

namespace eng {
class Button;
class GameObject;
class Image;
class Slider;
class Toggle;
class World;
}  // namespace eng

namespace menu_ui {

// The palette of every menu screen.
namespace palette {
inline constexpr eng::Color kBackdrop = eng::Color::FromBytes(18, 26, 46);
inline constexpr eng::Color kPanel = eng::Color::FromBytes(33, 47, 78, 240);
inline constexpr eng::Color kPanelDark = eng::Color::FromBytes(22, 31, 54, 250);
inline constexpr eng::Color kShade = eng::Color::FromBytes(0, 0, 0, 170);
inline constexpr eng::Color kAccent = eng::Color::FromBytes(255, 153, 0);
inline constexpr eng::Color kGo = eng::Color::FromBytes(46, 184, 92);
inline constexpr eng::Color kStop = eng::Color::FromBytes(214, 69, 65);
inline constexpr eng::Color kNeutral = eng::Color::FromBytes(70, 96, 150);
inline constexpr eng::Color kLock = eng::Color::FromBytes(12, 16, 28, 215);
inline constexpr eng::Color kText = eng::Color::white();
inline constexpr eng::Color kGold = eng::Color::FromBytes(255, 214, 64);
inline constexpr eng::Color kBarBack = eng::Color::FromBytes(12, 18, 32);
}  // namespace palette

eng::GameObject* MakeCanvas(eng::World& w, const std::string& name, int order = 0);
// A rectangle of `size` canvas units centred `pos` from the parent's centre.
eng::GameObject* MakeRect(eng::World& w, const std::string& name, eng::GameObject* parent,
                          eng::Vector2 pos, eng::Vector2 size);
// A rectangle stretched over its whole parent.
eng::GameObject* MakeStretched(eng::World& w, const std::string& name, eng::GameObject* parent);
eng::Image* MakePanel(eng::World& w, const std::string& name, eng::GameObject* parent,
                      eng::Vector2 pos, eng::Vector2 size, eng::Color color);
eng::Image* MakeFullPanel(eng::World& w, const std::string& name, eng::GameObject* parent,
                          eng::Color color);
eng::Text* MakeLabel(eng::World& w, const std::string& name, eng::GameObject* parent,
                     eng::Vector2 pos, eng::Vector2 size, const std::string& text, int fontSize,
                     eng::TextAnchor align = eng::TextAnchor::MiddleCenter,
                     eng::Color color = palette::kText);
// A coloured button with a centred caption (child "Text"). With `lockCover` the first child
// is a lock cover ("Lock": a dark veil with a padlock caption) that stays on top.
eng::Button* MakeButton(eng::World& w, const std::string& name, eng::GameObject* parent,
                        eng::Vector2 pos, eng::Vector2 size, const std::string& caption,
                        eng::Color color, std::function<void()> onClick, int fontSize = 24);
// A veil over a button: the button's first child when made first. Clickable when
// `onClick` is given (a lock cover that explains the lock).
eng::GameObject* MakeLockCover(eng::World& w, const std::string& name, eng::GameObject* parent,
                               std::function<void()> onClick = {}, eng::Vector2 badgePos = {0, 0});
eng::Toggle* MakeToggle(eng::World& w, const std::string& name, eng::GameObject* parent,
                        eng::Vector2 pos, const std::string& caption);
eng::Slider* MakeSlider(eng::World& w, const std::string& name, eng::GameObject* parent,
                        eng::Vector2 pos, eng::Vector2 size);
// A horizontal bar on a dark track; returns the fill.
eng::Image* MakeBar(eng::World& w, const std::string& name, eng::GameObject* parent,
                    eng::Vector2 pos, eng::Vector2 size, eng::Color color);
// The names of the loading pictures, registered on first use.
const std::vector<std::string>& LoadingPictures();
// A full-screen loading overlay, inactive, whose pictures and captions cycle while it is
// shown; `bar` gets its progress slider if asked.
eng::GameObject* MakeLoadingOverlay(eng::World& w, eng::GameObject* canvas, eng::Slider** bar);

}  // namespace menu_ui

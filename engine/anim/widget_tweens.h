#pragma once
// Tweens on UI widgets: fade or colour an image or a text, run an image's fill amount, and
// type a text in over a duration with its markup kept whole (sizes and colours show as the
// characters appear; a tag never shows half-typed). Each is bound to the widget's object.

#include <string>

#include "engine/anim/tweens.h"

namespace eng {

class Graphic;
class Image;
class Text;

namespace tweens {

TweenPtr Fade(Graphic& widget, float alpha, float duration);  // alpha 0..1
TweenPtr ColorTo(Graphic& widget, Color end, float duration);
TweenPtr FillAmount(Image& image, float end, float duration);  // 0..1
// Types `text` into `label` from nothing; linear unless the caller sets another ease.
TweenPtr TypeText(Text& label, std::string text, float duration);

}  // namespace tweens
}  // namespace eng

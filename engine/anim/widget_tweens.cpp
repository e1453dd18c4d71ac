/*
 * Builds tweens whose getters and setters work straight on a widget's fields, then passes each to
 * Bind, which ties it to the widget and starts it. The closures hold raw pointers to the widget,
 * so they are valid only while it lives.
 */
#include "engine/anim/widget_tweens.h"

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/ui/image.h"
#include "engine/ui/rich_text.h"
#include "engine/ui/text.h"

namespace eng::tweens {

TweenPtr Fade(Graphic& widget, float alpha, float duration) {
    Graphic* g = &widget;
    return Bind(widget,
                Make<float>([g] { return g->color.a; },
                            [g](const float& a) { g->SetAlpha(Clamp01(a)); }, alpha, duration));
}

TweenPtr ColorTo(Graphic& widget, Color end, float duration) {
    Graphic* g = &widget;
    return Bind(widget, Make<Color>([g] { return g->color; }, [g](const Color& c) { g->color = c; },
                                    end, duration));
}

TweenPtr FillAmount(Image& image, float end, float duration) {
    Image* img = &image;
    return Bind(image,
                Make<float>([img] { return img->fillAmount; },
                            [img](const float& f) { img->SetFillAmount(f); }, end, duration));
}

TweenPtr TypeText(Text& label, std::string text, float duration) {
    Text* t = &label;
    // Counted before the lambda below moves `text` away. Only visible characters count, so markup
    // takes up no typing time.
    const size_t total = VisibleCharacterCount(text);
    auto tween = std::make_shared<Tween>(
        duration, [t] { t->text.clear(); },
        [t, text = std::move(text), total](float e) {
            // The small addition makes up for float rounding: with 10 characters, e = 0.7f gives
            // 6.99999988, which would floor to 6 instead of 7. The clamp keeps an overshooting
            // ease from producing a negative count.
            const double shown = std::floor(Clamp01(e) * static_cast<double>(total) + 1e-6);
            t->text = RichTextPrefix(text, static_cast<size_t>(shown));
        });
    tween->SetEase(Ease::Linear);
    return Bind(label, tween);
}

}  // namespace eng::tweens

/*
 * Builds the menus' widgets out of game objects and UI components. MakeRect and MakeStretched
 * create the bare objects, and the other builders add images, texts and controls to them, mostly
 * handing back the component a caller goes on to set up. Decorative parts have raycastTarget
 * switched off, so that a press reaches the control behind them. LoadingPictures registers painted
 * backgrounds, which MakeLoadingOverlay gives to the component that cycles them.
 */
#include "content/ui/menu_widgets.h"

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/slider.h"
#include "engine/ui/sprite_library.h"
#include "engine/ui/toggle.h"
#include "game/menus/SplashLoadingScreen.h"

namespace menu_ui {

using eng::GameObject;
using eng::Vector2;

GameObject* MakeCanvas(eng::World& w, const std::string& name, int order) {
    auto* go = w.Create(name);
    go->AddComponent<eng::Canvas>()->sortingOrder = order;
    go->AddComponent<eng::RectTransform>()->Stretch();
    return go;
}

// Places the object by its offset from the anchor and a fixed size. A null parent creates it
// without one, and the same holds for MakeStretched.
GameObject* MakeRect(eng::World& w, const std::string& name, GameObject* parent, Vector2 pos,
                     Vector2 size) {
    auto* go = w.Create(name, parent ? &parent->transform() : nullptr);
    auto* rt = go->AddComponent<eng::RectTransform>();
    rt->anchoredPosition = pos;
    rt->sizeDelta = size;
    return go;
}

GameObject* MakeStretched(eng::World& w, const std::string& name, GameObject* parent) {
    auto* go = w.Create(name, parent ? &parent->transform() : nullptr);
    go->AddComponent<eng::RectTransform>()->Stretch();
    return go;
}

// Leaves raycastTarget as the image has it, so a caller that uses the panel as decoration must
// switch it off, as MakeToggle does for its box.
eng::Image* MakePanel(eng::World& w, const std::string& name, GameObject* parent, Vector2 pos,
                      Vector2 size, eng::Color color) {
    auto* img = MakeRect(w, name, parent, pos, size)->AddComponent<eng::Image>();
    img->color = color;
    return img;
}

eng::Image* MakeFullPanel(eng::World& w, const std::string& name, GameObject* parent,
                          eng::Color color) {
    auto* img = MakeStretched(w, name, parent)->AddComponent<eng::Image>();
    img->color = color;
    return img;
}

// A label never takes the pointer, so it can lie on top of a control without blocking it.
eng::Text* MakeLabel(eng::World& w, const std::string& name, GameObject* parent, Vector2 pos,
                     Vector2 size, const std::string& text, int fontSize, eng::TextAnchor align,
                     eng::Color color) {
    auto* t = MakeRect(w, name, parent, pos, size)->AddComponent<eng::Text>();
    t->text = text;
    t->fontSize = fontSize;
    t->alignment = align;
    t->color = color;
    t->raycastTarget = false;
    return t;
}

eng::Button* MakeButton(eng::World& w, const std::string& name, GameObject* parent, Vector2 pos,
                        Vector2 size, const std::string& caption, eng::Color color,
                        std::function<void()> onClick, int fontSize) {
    auto* go = MakeRect(w, name, parent, pos, size);
    auto* img = go->AddComponent<eng::Image>();
    img->color = color;
    auto* b = go->AddComponent<eng::Button>();
    // An empty function is not added, as calling one would throw. The caller can still add
    // listeners to the returned button.
    if (onClick) b->onClick.AddListener(std::move(onClick));
    // Without a caption there is no "Text" child at all, so code that looks for one must expect
    // null.
    if (!caption.empty()) {
        // The zero size does not last: Stretch ties the text to the button's rect, whatever size
        // that has.
        auto* t = MakeRect(w, "Text", go, {0, 0}, {0, 0});
        t->GetComponent<eng::RectTransform>()->Stretch();
        auto* label = t->AddComponent<eng::Text>();
        label->text = caption;
        label->fontSize = fontSize;
        label->fontStyle = eng::FontStyle::Bold;
        label->alignment = eng::TextAnchor::MiddleCenter;
        label->raycastTarget = false;
    }
    return b;
}

// Lays a tinted sheet over the whole parent with a "LOCKED" label at badgePos. Whether onClick is
// set decides who gets the press: the cover itself, or what lies beneath it.
GameObject* MakeLockCover(eng::World& w, const std::string& name, GameObject* parent,
                          std::function<void()> onClick, Vector2 badgePos) {
    auto* cover = MakeStretched(w, name, parent);
    cover->AddComponent<eng::Image>()->color = palette::kLock;
    if (onClick) {
        cover->AddComponent<eng::Button>()->onClick.AddListener(std::move(onClick));
    } else {
        // With no handler the cover is only a tint, so presses must pass through to the widget
        // below.
        cover->GetComponent<eng::Image>()->raycastTarget = false;
    }
    auto* padlock = MakeLabel(w, "Padlock", cover, badgePos, {200, 40}, "LOCKED", 20,
                              eng::TextAnchor::MiddleCenter, palette::kGold);
    padlock->fontStyle = eng::FontStyle::Bold;
    return cover;
}

eng::Toggle* MakeToggle(eng::World& w, const std::string& name, GameObject* parent, Vector2 pos,
                        const std::string& caption) {
    auto* go = MakeRect(w, name, parent, pos, {220, 48});
    go->AddComponent<eng::Image>()->color = palette::kNeutral;
    auto* t = go->AddComponent<eng::Toggle>();
    t->isOn = false;
    // Measured from the middle of the row, the box spans -101 to -69 and the label -60 to 100,
    // both within the row's -110 to 110. A longer row or caption needs these numbers changed
    // together.
    auto* box = MakePanel(w, "Box", go, {-85, 0}, {32, 32}, palette::kBarBack);
    auto* check = MakePanel(w, "Checkmark", &box->gameObject(), {0, 0}, {22, 22}, palette::kAccent);
    // Neither the box nor the check mark takes the pointer, which leaves the row's own image to
    // receive presses over the full 220 by 48.
    check->raycastTarget = false;
    box->raycastTarget = false;
    // Ties the check mark to the toggle, which uses it to show its state.
    t->graphic = check;
    MakeLabel(w, "Label", go, {20, 0}, {160, 40}, caption, 20, eng::TextAnchor::MiddleLeft);
    return t;
}

eng::Slider* MakeSlider(eng::World& w, const std::string& name, GameObject* parent, Vector2 pos,
                        Vector2 size) {
    auto* go = MakeRect(w, name, parent, pos, size);
    go->AddComponent<eng::Image>()->color = palette::kBarBack;
    auto* s = go->AddComponent<eng::Slider>();
    auto* fill = MakeStretched(w, "Fill", go);  // the slider sets its right edge
    fill->AddComponent<eng::Image>()->color = palette::kAccent;
    fill->GetComponent<eng::Image>()->raycastTarget = false;
    // The handle is 16 taller than the track, so it stands out by 8 above and below: a track of 24
    // gets a handle of 40.
    auto* handle = MakeRect(w, "Handle", go, {0, 0}, {28, size.y + 16});
    handle->AddComponent<eng::Image>()->color = palette::kText;
    handle->GetComponent<eng::Image>()->raycastTarget = false;
    // The slider positions both rects itself, so other code should change its value and not move
    // them.
    s->fillRect = fill->GetComponent<eng::RectTransform>();
    s->handleRect = handle->GetComponent<eng::RectTransform>();
    return s;
}

// Hands back the fill, not the track, since the fill is what shows the amount. The fill carries
// the plain name and its parent the name with "Track" added, so hiding the whole bar means hiding
// the parent.
eng::Image* MakeBar(eng::World& w, const std::string& name, GameObject* parent, Vector2 pos,
                    Vector2 size, eng::Color color) {
    auto* track = MakePanel(w, name + "Track", parent, pos, size, palette::kBarBack);
    track->raycastTarget = false;
    auto* fill = MakeFullPanel(w, name, &track->gameObject(), color);
    fill->fillMethod = eng::FillMethod::Horizontal;
    fill->raycastTarget = false;
    return fill;
}

namespace {

// Paints a small opaque picture that runs from the top colour to the bottom one. Its 64 by 36
// pixels have the same proportions as the 880 by 495 loading picture, so it is enlarged without
// distortion.
eng::SpriteImage Gradient(eng::Color top, eng::Color bottom) {
    eng::SpriteImage img;
    img.width = 64;
    img.height = 36;
    img.rgba.resize(static_cast<size_t>(img.width * img.height * 4));
    for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x) {
            // Dividing by the height less one makes the last row reach exactly 1, and so the pure
            // bottom colour.
            const float t = static_cast<float>(y) / static_cast<float>(img.height - 1);
            const eng::Color c = eng::Color::Lerp(top, bottom, t);
            // Diagonal bands 8 pixels wide: where x + y is 0 to 7 the colour is kept, from 8 to 15
            // it is dimmed to 0.92, and so on in turn.
            const float stripe = ((x + y) / 8) % 2 ? 0.92f : 1.0f;  // a hint of motion
            uint8_t* p = &img.rgba[static_cast<size_t>((y * img.width + x) * 4)];
            p[0] = static_cast<uint8_t>(c.r * stripe * 255);
            p[1] = static_cast<uint8_t>(c.g * stripe * 255);
            p[2] = static_cast<uint8_t>(c.b * stripe * 255);
            p[3] = 255;
        }
    return img;
}

}  // namespace

const std::vector<std::string>& LoadingPictures() {
    static const std::vector<std::string> names = {"splash_sunrise", "splash_sky", "splash_night"};
    auto& sprites = eng::SpriteLibrary::Shared();
    // Matched to the names by position, so a new name needs its pair of colours here, or the loop
    // would read past the end.
    const std::pair<eng::Color, eng::Color> colours[] = {
        {eng::Color::FromBytes(255, 170, 60), eng::Color::FromBytes(120, 40, 90)},
        {eng::Color::FromBytes(90, 170, 255), eng::Color::FromBytes(20, 50, 120)},
        {eng::Color::FromBytes(40, 40, 90), eng::Color::FromBytes(5, 5, 20)}};
    static bool registered = false;  // once per process, each drawn when first needed
    // Each painter copies its pair of colours, since this array ends with the call while the
    // painter runs later.
    if (!registered)
        for (size_t i = 0; i < names.size(); ++i)
            sprites.RegisterPainter(names[i],
                                    [c = colours[i]] { return Gradient(c.first, c.second); });
    registered = true;
    return names;
}

// Builds the loading screen under the given canvas and returns it hidden; the caller activates it
// when loading starts. The bar is optional: pass null to go without, otherwise the new slider is
// written to *bar for the caller to move.
GameObject* MakeLoadingOverlay(eng::World& w, GameObject* canvas, eng::Slider** bar) {
    auto* overlay = MakeFullPanel(w, "LoadingScreen", canvas, eng::Color::black());
    GameObject* go = &overlay->gameObject();
    auto* picture = MakePanel(w, "LoadingPicture", go, {0, 60}, {880, 495}, eng::Color::black());
    picture->raycastTarget = false;
    MakeLabel(w, "LoadingTitle", go, {0, 60}, {600, 80}, "LOADING...", 48)->fontStyle =
        eng::FontStyle::Bold;
    auto* caption = MakeLabel(w, "LoadingCaption", go, {0, -230}, {800, 40}, "", 26);
    if (bar) {
        *bar = MakeSlider(w, "FillBar", go, {0, -290}, {640, 24});
        (*bar)->interactable = false;
    }
    // The pictures and captions cycle while the overlay is up.
    auto* cycle = go->AddComponent<SplashLoadingScreen>();
    cycle->LoadingImage = picture;
    cycle->LoadingText = caption;
    // The cycling component gets the names, and LoadingPictures has registered their painters by
    // the time it returns them.
    cycle->LoadingSprites = LoadingPictures();
    go->SetActive(false);
    return go;
}

}  // namespace menu_ui

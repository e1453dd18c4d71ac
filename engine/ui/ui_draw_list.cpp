#include "engine/ui/ui_draw_list.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/ui/canvas.h"
#include "engine/ui/font.h"
#include "engine/ui/image.h"
#include "engine/ui/selectable.h"
#include "engine/ui/slider.h"
#include "engine/ui/sprite_library.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"

namespace eng {
namespace {

uint8_t Byte(float v) {
    return static_cast<uint8_t>(std::lround(Clamp01(v) * 255.0f));
}

Color Mul(const Color& a, const Color& b) {
    return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

class Builder {
public:
    Builder(Vector2 screen, const UiSelectionState& state, bool geometry, UiDrawList& out)
        : screen_(screen), state_(state), geometry_(geometry), out_(out) {}

    void Canvas(const eng::Canvas& canvas) {
        order_ = canvas.sortingOrder;
        UiRect unit = canvas.UnitRect(screen_);
        // The objects above the canvas tint and hide its widgets too: root first.
        levels_.clear();
        selectables_.clear();
        toggles_.clear();
        graphics_.clear();
        std::vector<GameObject*> above;
        for (Transform* t = canvas.transform().parent(); t; t = t->parent())
            above.push_back(&t->gameObject());
        for (auto it = above.rbegin(); it != above.rend(); ++it) PushLevel(**it);
        Node(canvas.gameObject(), unit, canvas.ToScreen(screen_), true);
    }

private:
    void Node(GameObject& go, const UiRect& parentRect, const UiAffine& parentToScreen,
              bool isRoot) {
        // Below the canvas only active parents are walked, so the object's own flag decides.
        if (!(isRoot ? go.activeInHierarchy() : go.activeSelf()) || go.destroyPending()) return;
        const size_t firstGraphic = graphics_.size();
        Parts parts = Gather(go);
        UiRect local = parentRect;
        UiAffine toScreen = parentToScreen;
        if (!isRoot) {
            if (parts.canvas) {  // a nested canvas draws on its own
                graphics_.resize(firstGraphic);
                PopLevel();
                return;
            }
            if (parts.slider) parts.slider->UpdateVisuals();
            if (RectTransform* rt = parts.rect) {
                local = rt->LocalRect(parentRect);
                Vector3 s = go.transform().localScale();
                Vector2 piv = rt->PivotPoint(parentRect);
                UiAffine about{{s.x, s.y}, {piv.x - piv.x * s.x, piv.y - piv.y * s.y}};
                toScreen = about.Then(parentToScreen);
            }
        }
        UiRect screenRect = toScreen.Apply(local);
        bool ownerKnown = false;
        Toggle* checkmarkOwner = nullptr;
        for (size_t gi = firstGraphic; gi < graphics_.size(); ++gi) {
            Graphic* g = graphics_[gi];
            if (!g->enabled()) continue;
            if (!ownerKnown) {
                checkmarkOwner = CheckmarkOwner(go);
                ownerKnown = true;
            }
            if (checkmarkOwner && !checkmarkOwner->isOn) continue;
            Color c = Mul(g->color, TintFor(*g));
            out_.items.push_back({&go, g, screenRect, c, order_});
            if (!geometry_) continue;
            if (auto* img = GameObject::As<Image>(g)) DrawImage(*img, screenRect, c);
            if (auto* txt = GameObject::As<Text>(g)) DrawText(*txt, local, toScreen, c);
        }
        graphics_.resize(firstGraphic);
        for (GameObject* child : go.transform().children()) Node(*child, local, toScreen, false);
        PopLevel();
    }

    // The selectables and toggles of each object from the canvas's root down to the node
    // being drawn, so a widget's tint and check mark are found without walking up again.
    struct Level {
        size_t selectables, toggles;  // where this object's entries begin
    };
    // What the walk needs from an object's components, found in one pass over them.
    struct Parts {
        bool canvas = false;
        Slider* slider = nullptr;
        RectTransform* rect = nullptr;
    };
    // Sorts the object's components: opens its level (selectables, toggles) and adds its
    // graphics, in component order.
    Parts Gather(GameObject& go) {
        levels_.push_back({selectables_.size(), toggles_.size()});
        Parts parts;
        for (auto& owned : go.components()) {
            Component* c = owned.get();
            if (c->destroyPending()) continue;
            if (GameObject::As<eng::Canvas>(c)) parts.canvas = true;
            if (!parts.slider) parts.slider = GameObject::As<Slider>(c);
            if (!parts.rect) parts.rect = GameObject::As<RectTransform>(c);
            if (auto* g = GameObject::As<Graphic>(c)) graphics_.push_back(g);
            if (auto* sel = GameObject::As<Selectable>(c)) {
                selectables_.push_back(sel);
                if (auto* t = GameObject::As<Toggle>(c)) toggles_.push_back(t);
            }
        }
        return parts;
    }
    // An object above the canvas: only its selectables and toggles count.
    void PushLevel(GameObject& go) {
        const size_t firstGraphic = graphics_.size();
        Gather(go);
        graphics_.resize(firstGraphic);
    }
    void PopLevel() {
        selectables_.resize(levels_.back().selectables);
        toggles_.resize(levels_.back().toggles);
        levels_.pop_back();
    }

    // A toggle on this object or above whose check mark is this object hides it while off;
    // the nearest object first.
    Toggle* CheckmarkOwner(GameObject& go) {
        size_t end = toggles_.size();
        for (size_t l = levels_.size(); l-- > 0;) {
            for (size_t i = levels_[l].toggles; i < end; ++i) {
                Toggle* toggle = toggles_[i];
                if (toggle->graphic.get() && &toggle->graphic->gameObject() == &go) return toggle;
            }
            end = levels_[l].toggles;
        }
        return nullptr;
    }

    // The tint of the nearest selectable, on the graphic's object or above, that targets it.
    Color TintFor(Graphic& g) {
        size_t end = selectables_.size();
        for (size_t l = levels_.size(); l-- > 0;) {
            for (size_t i = levels_[l].selectables; i < end; ++i) {
                Selectable* s = selectables_[i];
                if (s->tintTarget() != &g) continue;
                const GameObject* owner = &s->gameObject();
                return s->Tint(state_.selected == owner, state_.pressed == owner);
            }
            end = levels_[l].selectables;
        }
        return Color::white();
    }

    void Batch(const std::string& sprite) {
        if (out_.batches.empty() || out_.batches.back().sprite != sprite)
            out_.batches.push_back({sprite, static_cast<uint32_t>(out_.vertices.size()), 0});
    }
    void Vertex(Vector2 p, float u, float v, const Color& c) {
        out_.vertices.push_back({p.x, p.y, u, v, Byte(c.r), Byte(c.g), Byte(c.b), Byte(c.a)});
        out_.batches.back().count++;
    }
    void Quad(Vector2 a, Vector2 b, float u0, float v0, float u1, float v1, const Color& c) {
        Vertex({a.x, a.y}, u0, v0, c);
        Vertex({b.x, a.y}, u1, v0, c);
        Vertex({b.x, b.y}, u1, v1, c);
        Vertex({a.x, a.y}, u0, v0, c);
        Vertex({b.x, b.y}, u1, v1, c);
        Vertex({a.x, b.y}, u0, v1, c);
    }

    void DrawImage(const Image& img, const UiRect& r, const Color& c) {
        if (c.a <= 0 || r.width <= 0 || r.height <= 0) return;
        const Font& font = Font::Default();
        bool textured = !img.sprite.empty() && SpriteLibrary::Shared().Find(img.sprite);
        Batch(textured ? img.sprite : std::string());
        // Texture space: (0,0) at the picture's bottom left; pictures are stored top row
        // first, so v runs 1 -> 0 upward.
        auto uv = [&](float fx, float fy, float& u, float& v) {
            if (textured) {
                u = fx;
                v = 1 - fy;
            } else {
                u = font.whiteU();
                v = font.whiteV();
            }
        };
        if (!(img.fillAmount > 0)) return;  // empty, or not a number
        float fill = std::min(img.fillAmount, 1.0f);
        if (img.fillMethod == FillMethod::Radial360 && fill < 1) {
            RadialFill(img, r, c, fill, uv);
            return;
        }
        float fx0 = 0, fx1 = 1, fy0 = 0, fy1 = 1;
        if (img.fillMethod == FillMethod::Horizontal) {
            if (img.fillOrigin)
                fx1 = fill;
            else
                fx0 = 1 - fill;
        } else if (img.fillMethod == FillMethod::Vertical) {
            if (img.fillOrigin)
                fy1 = fill;
            else
                fy0 = 1 - fill;
        }
        float u0, v0, u1, v1;
        uv(fx0, fy0, u0, v0);
        uv(fx1, fy1, u1, v1);
        Quad({r.x + r.width * fx0, r.y + r.height * fy0},
             {r.x + r.width * fx1, r.y + r.height * fy1}, u0, v0, u1, v1, c);
    }

    template <class UV>
    void RadialFill(const Image& img, const UiRect& r, const Color& c, float fill, UV uv) {
        // A fan from the centre, starting at the top; the rectangle's corners are added as
        // sweep stops so its edges stay straight.
        const float hw = r.width * 0.5f, hh = r.height * 0.5f;
        const float dir = img.fillClockwise ? -1.0f : 1.0f;
        const float start = kPi * 0.5f, sweep = fill * 2 * kPi;
        std::vector<float> stops{0, sweep};
        const float corners[4] = {std::atan2(hh, hw), std::atan2(hh, -hw), std::atan2(-hh, -hw),
                                  std::atan2(-hh, hw)};
        for (float ca : corners) {
            float d = std::fmod((ca - start) * dir + 4 * kPi, 2 * kPi);
            if (d > 0 && d < sweep) stops.push_back(d);
        }
        std::sort(stops.begin(), stops.end());
        auto point = [&](float s, float& fx, float& fy) {
            float a = start + dir * s;
            float cx = std::cos(a), cy = std::sin(a);
            float t = std::min(std::fabs(cx) > 1e-6f ? hw / std::fabs(cx) : 1e30f,
                               std::fabs(cy) > 1e-6f ? hh / std::fabs(cy) : 1e30f);
            fx = 0.5f + cx * t / r.width;
            fy = 0.5f + cy * t / r.height;
        };
        float cu, cv;
        uv(0.5f, 0.5f, cu, cv);
        Vector2 centre{r.x + hw, r.y + hh};
        for (size_t k = 0; k + 1 < stops.size(); ++k) {
            float ax, ay, bx, by, au, av, bu, bv;
            point(stops[k], ax, ay);
            point(stops[k + 1], bx, by);
            uv(ax, ay, au, av);
            uv(bx, by, bu, bv);
            Vertex(centre, cu, cv, c);
            Vertex({r.x + ax * r.width, r.y + ay * r.height}, au, av, c);
            Vertex({r.x + bx * r.width, r.y + by * r.height}, bu, bv, c);
        }
    }

    void DrawText(const Text& txt, const UiRect& local, const UiAffine& toScreen,
                  const Color& tinted) {
        if (tinted.a <= 0 || txt.text.empty() || !Font::Default().loaded()) return;
        TextLayout layout = txt.Layout(local);
        Batch(std::string());
        for (auto& g : layout.glyphs) {
            // Markup colours keep the widget's alpha, so fades reach coloured words too.
            Color gc = g.color == txt.color ? tinted : Mul(g.color, {1, 1, 1, tinted.a});
            Vector2 a = toScreen.Apply(Vector2{g.x0, g.y0});
            Vector2 b = toScreen.Apply(Vector2{g.x1, g.y1});
            Quad(a, b, g.u0, g.v0, g.u1, g.v1, gc);
        }
    }

public:
    // A bright frame just outside the selected widget, over everything, so a keyboard or pad
    // player sees where Enter / A will press.
    void FocusFrame(const GameObject& selected) {
        const auto* rt = selected.GetComponent<RectTransform>();
        if (!rt || !selected.activeInHierarchy()) return;
        const UiRect r = rt->ScreenRect(screen_);
        if (r.width <= 0 || r.height <= 0) return;
        constexpr float kGap = 3, kWidth = 4;  // pixels
        const Color c{1.0f, 0.93f, 0.35f, 1.0f};
        const Font& font = Font::Default();
        const float u = font.whiteU(), v = font.whiteV();
        const float x0 = r.x - kGap - kWidth, y0 = r.y - kGap - kWidth;
        const float x1 = r.x + r.width + kGap + kWidth, y1 = r.y + r.height + kGap + kWidth;
        Batch(std::string());
        Quad({x0, y0}, {x1, y0 + kWidth}, u, v, u, v, c);
        Quad({x0, y1 - kWidth}, {x1, y1}, u, v, u, v, c);
        Quad({x0, y0 + kWidth}, {x0 + kWidth, y1 - kWidth}, u, v, u, v, c);
        Quad({x1 - kWidth, y0 + kWidth}, {x1, y1 - kWidth}, u, v, u, v, c);
    }

private:
    Vector2 screen_;
    const UiSelectionState& state_;
    bool geometry_;
    UiDrawList& out_;
    int order_ = 0;
    std::vector<Level> levels_;
    std::vector<Selectable*> selectables_;
    std::vector<Toggle*> toggles_;
    std::vector<Graphic*> graphics_;  // of the object being drawn
};

}  // namespace

void BuildUiDrawList(World& world, Vector2 screenSize, const UiSelectionState& state, bool geometry,
                     UiDrawList& out) {
    out.Clear();
    // The canvases a world search would find, in the order it finds them (creation order of
    // their objects, then component order), then by sorting order.
    std::vector<Canvas*> canvases;
    for (Canvas* c : Canvas::all()) {
        const GameObject& go = c->gameObject();
        if (&go.world() == &world && go.live() && !go.destroyPending() && !c->destroyPending() &&
            c->isActiveAndEnabled() && go.activeInHierarchy())
            canvases.push_back(c);
    }
    auto componentRank = [](const Canvas* c) {
        const auto& all = c->gameObject().components();
        for (size_t i = 0; i < all.size(); ++i)
            if (all[i].get() == c) return i;
        return all.size();
    };
    std::sort(canvases.begin(), canvases.end(), [&](const Canvas* a, const Canvas* b) {
        if (a->sortingOrder != b->sortingOrder) return a->sortingOrder < b->sortingOrder;
        const GameObject &ga = a->gameObject(), &gb = b->gameObject();
        if (&ga != &gb) return ga.creationRank() < gb.creationRank();
        return componentRank(a) < componentRank(b);
    });
    Builder b(screenSize, state, geometry, out);
    for (Canvas* c : canvases) b.Canvas(*c);
    if (geometry && state.showFocus && state.selected) b.FocusFrame(*state.selected);
}

}  // namespace eng

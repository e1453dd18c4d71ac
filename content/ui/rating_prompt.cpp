/*
 * Builds a modal panel from the shared menu widgets and fills one with star and answer buttons.
 * MakeRatingPrompt calls MakeModalPanel first and then looks the box up by name, so the "Box"
 * string must match in both. The buttons keep no rating: a click passes the star's number or an
 * answer string to the RateUsPanelHandler on the panel's root, which also holds the star
 * highlights.
 */
#include "content/ui/rating_prompt.h"

#include "content/ui/menu_widgets.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/ads/RateUsPanelHandler.h"

namespace menu_ui {

eng::GameObject* MakeModalPanel(eng::World& w, const std::string& name, eng::GameObject* canvas,
                                const std::string& title, eng::Vector2 size) {
    auto* shade = MakeFullPanel(w, name, canvas, palette::kShade);
    auto* box = MakePanel(w, "Box", &shade->gameObject(), {0, 0}, size, palette::kPanel);
    MakeLabel(w, "Title", &box->gameObject(), {0, size.y / 2 - 50}, {size.x - 40, 60}, title, 40,
              eng::TextAnchor::MiddleCenter, palette::kAccent)
        ->fontStyle = eng::FontStyle::Bold;
    shade->gameObject().SetActive(false);
    return &shade->gameObject();
}

eng::GameObject* MakeRatingPrompt(eng::World& w, eng::GameObject* canvas) {
    auto* rate = MakeModalPanel(w, "RateUsPnl", canvas, "Enjoying the game? Rate us!");
    auto* rating = rate->AddComponent<RateUsPanelHandler>();
    eng::GameObject* box = rate->FindChild("Box");
    for (int i = 1; i <= 5; ++i) {
        // Centres are 110 apart and symmetric about the box: star 1 at -220, star 3 at 0, star 5
        // at 220.
        auto* star = MakeButton(w, "Star" + std::to_string(i), box, {-220.0f + 110 * (i - 1), 40},
                                {90, 90}, "*", palette::kPanelDark, [r = eng::Ref(rating), i] {
                                    if (r) r->StarsCount(i);
                                });
        auto* on = MakePanel(w, "StarOn", &star->gameObject(), {0, 0}, {70, 70}, palette::kGold);
        // The highlight lies over the middle of its button and must not catch the click meant for
        // it.
        on->raycastTarget = false;
        on->gameObject().SetActive(false);
        rating->Stars.emplace_back(&on->gameObject());
    }
    for (auto [name, pos, color] : {std::tuple{"Rateus", -120.0f, palette::kGo},
                                    std::tuple{"No", 120.0f, palette::kNeutral}}) {
        // The object's name doubles as the answer sent to the handler, so it has to stay "Rateus"
        // even if the caption changes.
        const std::string answer = name;
        MakeButton(w, answer, box, {pos, -140}, {200, 76}, answer == "Rateus" ? "Rate us" : "No",
                   color, [r = eng::Ref(rating), answer] {
                       if (r) r->RateUsPanelBtnAction(answer);
                   });
    }
    return rate;
}

}  // namespace menu_ui

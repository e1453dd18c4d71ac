/*
 * Lights the star row for a tap and routes the player to the review request or to closing the
 * panel. The saved "Rated" setting lets the request through once; after that five stars just close
 * the panel.
 */
#include "game/ads/RateUsPanelHandler.h"

#include "engine/engine.h"
#include "game/ads/NativeReview.h"

void RateUsPanelHandler::Awake() {
    OnMessage("disableRateusPanel", [this] { disableRateusPanel(); });
}

void RateUsPanelHandler::RateAndReview() {
    // The time scale returns to 1 first because the delayed close counts game time and would not
    // elapse at scale 0.
    eng::Time::SetTimeScale(1.f);
    engine().settings().SetInt("Rated", 1);
    Invoke("disableRateusPanel", 0.5f);
    if (NativeReview::Instance) NativeReview::Instance->RequestReview();
}

void RateUsPanelHandler::StarsCount(int index) {
    for (auto& star : Stars)
        if (star) star->SetActive(false);
    if (index >= 1) {
        for (int i = 0; i < index && i < static_cast<int>(Stars.size()); ++i)
            if (Stars[static_cast<size_t>(i)]) Stars[static_cast<size_t>(i)]->SetActive(true);
        starsCount = index;
        if (index > 4 && engine().settings().GetInt("Rated", 0) != 1) {
            RateAndReview();
            return;
        }
    } else {
        starsCount = index;
    }
    disableRateusPanel();
}

void RateUsPanelHandler::RateUsPanelBtnAction(const std::string& name) {
    isRatedInThisSession = true;
    if (name == "Rateus") {
        // starsCount begins at 4, so pressing this button without tapping a star only closes the
        // panel.
        if (starsCount > 4 && engine().settings().GetInt("Rated", 0) != 1)
            RateAndReview();
        else
            disableRateusPanel();
    } else if (name == "No") {
        disableRateusPanel();
    }
}

void RateUsPanelHandler::disableRateusPanel() {
    gameObject().SetActive(false);
}

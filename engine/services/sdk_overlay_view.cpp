/*
 * Mirrors the state of the advert and consent services onto one overlay canvas, once per Animate
 * call. Animate reads both services, builds the widget tree on the first frame that has something
 * to show, then switches the panels through Show and refreshes the countdown. Banner places are
 * gathered into places_ and compared with laidOut_, so the strips are touched only after a change.
 * Nothing flows back from here except through the button listeners, which tell the services of a
 * click; the panel itself closes when a later Animate sees the changed state.
 */
#include "engine/services/sdk_overlay_view.h"

#include <cmath>

#include "engine/core/transform.h"
#include "engine/input/input_system.h"
#include "engine/services/ad_network.h"
#include "engine/services/consent.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"

namespace eng {

namespace {

constexpr int kOverlayOrder =
    32000;  // above every game canvas (the fader too), as the SDK's own window is

GameObject* Widget(World& w, const std::string& name, GameObject* parent, Vector2 pos,
                   Vector2 size) {
    GameObject* go = w.Create(name, &parent->transform());
    auto* rt = go->AddComponent<RectTransform>();
    rt->anchoredPosition = pos;
    rt->sizeDelta = size;
    return go;
}

Text* Label(World& w, const std::string& name, GameObject* parent, Vector2 pos, Vector2 size,
            const std::string& text, int fontSize) {
    auto* t = Widget(w, name, parent, pos, size)->AddComponent<Text>();
    t->text = text;
    t->fontSize = fontSize;
    t->alignment = TextAnchor::MiddleCenter;
    // A caption covers its whole button, so it must not take the pointer hits meant for the button
    // under it.
    t->raycastTarget = false;
    return t;
}

Button* PushButton(World& w, const std::string& name, GameObject* parent, Vector2 pos,
                   const std::string& caption) {
    GameObject* go = Widget(w, name, parent, pos, {200, 64});
    go->AddComponent<Image>()->color = Color::FromBytes(230, 230, 230);
    auto* b = go->AddComponent<Button>();
    Label(w, name + "Caption", go, {0, 0}, {200, 64}, caption, 24)->color = Color::black();
    return b;
}

}  // namespace

// Adds the system on first use; later calls find the same one.
SdkOverlayView& SdkOverlayView::Of(Engine& engine) {
    if (auto* s = engine.GetSystem<SdkOverlayView>()) return *s;
    return engine.AddSystem<SdkOverlayView>(engine);
}

void SdkOverlayView::Build() {
    World& w = engine_.world();
    GameObject* root = w.Create("SdkOverlay");
    root->AddComponent<Canvas>()->sortingOrder = kOverlayOrder;
    // The overlay belongs to no scene, so a scene load must not take it away.
    w.DontDestroyOnLoad(root);
    root_ = root;

    GameObject* advert = Widget(w, "TestAdvert", root, {0, 0}, {0, 0});
    advert->GetComponent<RectTransform>()->Stretch();
    advert->AddComponent<Image>()->color = Color(0.08f, 0.08f, 0.12f, 0.96f);
    title_ = Label(w, "TestAdvertTitle", advert, {0, 120}, {800, 80}, "Test advert", 48);
    countdown_ = Label(w, "TestAdvertCountdown", advert, {0, 20}, {800, 60}, "", 28);
    Engine* e = &engine_;
    auto* close = PushButton(w, "AdOverlayClose", advert, {520, 300}, "Close");
    // The listener holds the engine, not a service, and looks the service up at each click, so a
    // click without an AdNetwork system does nothing.
    close->onClick.AddListener([e] {
        if (auto* net = e->GetSystem<AdNetwork>()) net->CloseShowingAd();
    });
    advertClose_ = &close->gameObject();
    // Panels start hidden because Show acts only on a difference: a panel left active here would
    // never get its focus scope.
    advert->SetActive(false);
    advert_ = advert;

    GameObject* consent = Widget(w, "ConsentDialog", root, {0, 0}, {640, 320});
    consent->AddComponent<Image>()->color = Color::FromBytes(250, 250, 250);
    Label(w, "ConsentText", consent, {0, 60}, {580, 160},
          "We and our partners use your data to show adverts that suit you. Do you agree?", 24)
        ->color = Color::black();
    auto* agree = PushButton(w, "ConsentAgree", consent, {-120, -100}, "Agree");
    agree->onClick.AddListener([e] {
        if (auto* sdk = e->GetSystem<ConsentService>()) sdk->AnswerForm(ConsentAnswer::Consent);
    });
    auto* decline = PushButton(w, "ConsentDecline", consent, {120, -100}, "Not now");
    decline->onClick.AddListener([e] {
        if (auto* sdk = e->GetSystem<ConsentService>()) sdk->AnswerForm(ConsentAnswer::Dismiss);
    });
    consentAgree_ = &agree->gameObject();
    consentDecline_ = &decline->gameObject();
    consent->SetActive(false);
    consent_ = consent;
    // The old strips hung under the previous root. Dropping their handles makes Strip create new
    // ones, and clearing laidOut_ makes the next comparison lay out whatever banners are visible.
    strips_.clear();
    laidOut_.clear();
}

// Grows the pool until index i exists, then returns that strip. Size and place here are
// provisional; LayOutStrips sets the real ones.
GameObject* SdkOverlayView::Strip(size_t i) {
    while (strips_.size() <= i) {
        World& w = engine_.world();
        GameObject* go = Widget(w, "TestBanner" + std::to_string(strips_.size()), root_.get(),
                                {0, 0}, {320, 50});
        go->AddComponent<Image>()->color = Color::FromBytes(40, 90, 160);
        Label(w, "TestBannerText", go, {0, 0}, {300, 40}, "Test banner", 20);
        strips_.emplace_back(go);
    }
    return strips_[i].get();
}

void SdkOverlayView::Animate(Engine&) {
    auto* net = engine_.GetSystem<AdNetwork>();
    auto* consentSdk = engine_.GetSystem<ConsentService>();
    const AdNetwork::Overlay overlay = net ? net->CurrentOverlay() : AdNetwork::Overlay{};
    places_.clear();
    if (net)
        net->ForEachVisibleBanner([&](const BannerView& b) {
            places_.push_back({b.size(), b.position()});
        });
    const bool consent = consentSdk && consentSdk->ShowingForm();
    // Nothing is built while there is nothing to show. If the root survives but a panel is gone,
    // the rest is destroyed first, so two overlays never stand side by side.
    if (!root_ || !advert_ || !consent_) {
        if (!overlay.visible && places_.empty() && !consent) return;
        if (root_) engine_.world().Destroy(root_.get());
        Build();
    }

    // The close button is both the first choice and the way out. The consent dialog is shown after
    // the advert, so if both appear in one frame its Agree button ends up selected.
    Show(advert_.get(), overlay.visible, advertClose_.get(), advertClose_.get());
    if (overlay.visible) {
        const bool rewarded = overlay.format == AdFormat::Rewarded ||
                              overlay.format == AdFormat::RewardedInterstitial;
        // Rounds up, so 2.1 seconds left reads 3 and the text reaches zero only at the end. The
        // small offset absorbs rounding noise: 3.0000004 reads 3, not 4.
        const int left = static_cast<int>(std::ceil(overlay.secondsLeft - 1e-6));
        if (left > 0)
            countdown_->text = (rewarded ? "Reward in " : "Ends in ") + std::to_string(left) + " s";
        else
            countdown_->text = rewarded ? "Reward granted" : "";
    }
    if (places_ != laidOut_) LayOutStrips();
    Show(consent_.get(), consent, consentAgree_.get(), consentDecline_.get());
}

void SdkOverlayView::LayOutStrips() {
    for (size_t i = 0; i < places_.size(); ++i) {
        GameObject* go = Strip(i);
        auto* rt = go->GetComponent<RectTransform>();
        const Place& b = places_[i];
        const float w = static_cast<float>(b.size.width), h = static_cast<float>(b.size.height);
        float ax = 0.5f, ay = 0.5f;
        switch (b.position) {
            case AdPosition::Top:
                ay = 1;
                break;
            case AdPosition::Bottom:
                ay = 0;
                break;
            case AdPosition::TopLeft:
                ax = 0;
                ay = 1;
                break;
            case AdPosition::TopRight:
                ax = 1;
                ay = 1;
                break;
            case AdPosition::BottomLeft:
                ax = 0;
                ay = 0;
                break;
            case AdPosition::BottomRight:
                ax = 1;
                ay = 0;
                break;
            case AdPosition::Center:
                break;
        }
        // Anchors and pivot share one point, which sets the strip flush against that edge or
        // corner without an offset. BottomRight gives (1, 0): the strip's lower right corner lies
        // on its parent's.
        rt->anchorMin = rt->anchorMax = {ax, ay};
        rt->pivot = {ax, ay};
        rt->anchoredPosition = {0, 0};
        rt->sizeDelta = {w, h};
        go->SetActive(true);
    }
    // Surplus strips are hidden and kept for reuse. With three strips and one banner, strips 1 and
    // 2 go inactive.
    for (size_t i = places_.size(); i < strips_.size(); ++i)
        if (strips_[i]) strips_[i]->SetActive(false);
    laidOut_ = places_;
}

void SdkOverlayView::Show(GameObject* panel, bool on, GameObject* first, GameObject* back) {
    // Animate calls this every frame, so only a real change may pass. Otherwise the focus scope
    // would be added again each frame and the selection pulled back to the first button.
    if (panel->activeSelf() == on) return;
    panel->SetActive(on);
    auto* input = engine_.GetSystem<InputSystem>();
    if (!input) return;
    UiEvents& ui = input->ui();
    if (on) {
        ui.AddFocusScope(panel, first, back);
        ui.SetSelectedGameObject(first);
    } else {
        ui.RemoveFocusScope(panel);
    }
}

std::vector<GameObject*> SdkOverlayView::bannerStrips() const {
    std::vector<GameObject*> out;
    for (auto& s : strips_)
        if (s && s->activeSelf()) out.push_back(s.get());
    return out;
}

}  // namespace eng

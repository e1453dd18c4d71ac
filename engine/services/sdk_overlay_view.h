#pragma once
// What the SDK stand-ins put on screen in the windowed game, drawn with the engine's widgets
// on a canvas above everything: the full-screen advert ("Test advert", a countdown and a
// close button), the banner strips where they were placed, and the consent dialog. Each
// frame it mirrors AdNetwork::CurrentOverlay(), AdNetwork::VisibleBanners() and
// ConsentService::ShowingForm(); its buttons answer the stand-ins as the player would.
//
// Buttons: "AdOverlayClose", "ConsentAgree", "ConsentDecline".

#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/handle.h"
#include "engine/engine.h"
#include "engine/services/ad_network.h"
#include "engine/ui/text.h"

namespace eng {

class SdkOverlayView : public EngineSystem {
public:
    explicit SdkOverlayView(Engine& engine) : engine_(engine) {}
    static SdkOverlayView& Of(Engine& engine);

    void Animate(Engine& engine) override;
    bool AnimatesWhileSuspended() const override { return true; }

    GameObject* advertPanel() const { return advert_.get(); }
    GameObject* consentPanel() const { return consent_.get(); }
    std::string countdownText() const { return countdown_ ? countdown_->text : std::string(); }
    // The strips on screen, in VisibleBanners() order.
    std::vector<GameObject*> bannerStrips() const;

private:
    void Build();
    GameObject* Strip(size_t i);
    // Shows or hides one of the overlay's panels; a shown panel is a focus scope, so Enter
    // presses its first button and Esc / Backspace / pad B its way out.
    void Show(GameObject* panel, bool on, GameObject* first, GameObject* back);

    Engine& engine_;
    Ref<GameObject> root_;
    Ref<GameObject> advert_;
    Ref<Text> title_;
    Ref<Text> countdown_;
    Ref<GameObject> consent_;
    Ref<GameObject> advertClose_, consentAgree_, consentDecline_;
    std::vector<Ref<GameObject>> strips_;
    // Where the banners on screen sit: this frame's, and the last the strips were laid out for
    // (the strips are laid out again only when it changes).
    struct Place {
        AdSize size;
        AdPosition position;
        bool operator==(const Place& o) const {
            return size.width == o.size.width && size.height == o.size.height &&
                   position == o.position;
        }
    };
    std::vector<Place> places_, laidOut_;
    void LayOutStrips();
};

}  // namespace eng

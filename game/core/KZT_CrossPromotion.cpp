/*
 * Loads an XML list of games into a static list and rotates a panel through it. Start triggers
 * GetGames if no panel has done so in this run, then sets a timer that reaches RepeatPromo through
 * the message registered in Awake. RepeatPromo fills the widgets and stores promoLink, which
 * OpenPromoGame later hands to the platform. The game list is shared by all panels, while index
 * and promoLink belong to one panel.
 */
#include "game/core/KZT_CrossPromotion.h"

#include <array>

#include "engine/core/game_object.h"
#include "engine/engine.h"
#include "engine/platform/atomic_file.h"
#include "engine/platform/log.h"
#include "engine/platform/xml.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/core/ShippedData.h"

std::string_view DevelopersName(Developers developer) {
    static constexpr std::array<std::string_view, 5> kNames{"VaultWorks", "HighRampGames",
                                                            "LoopLine", "NitroNest", "SkyRig"};
    const auto i = static_cast<size_t>(developer);
    // A value outside the enum gives an empty name instead of reading past the array.
    return i < kNames.size() ? kNames[i] : std::string_view{};
}

bool KZT_CrossPromotion::IsPlainPackageId(std::string_view id) {
    if (id.empty()) return false;
    for (char c : id) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                           (c >= '0' && c <= '9') || c == '.' || c == '_';
        if (!plain) return false;
    }
    // Single dots pass the loop above, so a pair is refused here: "com.a.b" is accepted,
    // "com.a..b" is not.
    return id.find("..") == std::string_view::npos;
}

void KZT_CrossPromotion::Awake() {
    // Start's timers find the handler by this name, so the strings must stay the same.
    OnMessage("RepeatPromo", [this] { RepeatPromo(); });
}

void KZT_CrossPromotion::Start() {
    // The flag is static: a later panel takes the list already loaded, even if its own Developr
    // differs.
    if (!Initialized) GetGames();
    if (!EnabePromotion || PromoGames.empty()) {  // nothing to rotate: keep the panel away
        ShowPanel(false);
        return;
    }
    // With a rate of zero or less, a single call shows one game, which then stays.
    if (RepeatRate > 0)
        InvokeRepeating("RepeatPromo", 1.0f, RepeatRate);
    else
        Invoke("RepeatPromo", 1.0f);
    ShowPanel(true);
    if (BannerPanel) BannerPanel->SetActive(PromoType == Promo::Banner);
    if (FramePanel) FramePanel->SetActive(PromoType == Promo::Frame);
}

void KZT_CrossPromotion::ShowPanel(bool visible) {
    if (PromotionPanel) PromotionPanel->SetActive(visible);
}

void KZT_CrossPromotion::GetGames() {
    Initialized = true;  // read once per run, found or not
    const std::string member(DevelopersName(Developr));
    const auto root = ShippedDataDir() / "CrossPromotion";
    const auto listPath = root / "Developers" / member;
    auto text = eng::ReadFile(listPath);
    if (!text) {
        eng::LogWarning("Cross-promotion list " + listPath.string() + " not found");
        return;
    }
    DeveloperFile = *text;
    std::string error;
    auto list = eng::ParseXml(DeveloperFile, &error);
    if (!list) {
        eng::LogWarning("Cross-promotion list " + member + " is not valid XML: " + error);
        return;
    }
    for (const eng::XmlElement& game : list->children) {
        const auto* name = game.Child("name");
        const auto* bundle = game.Child("bundleid");
        const auto* app = game.Child("appid");
        if (!name || !bundle || !app) {
            eng::LogWarning("Cross-promotion list " + member +
                            ": a game without name, bundleid or appid is skipped");
            continue;
        }
        // The id becomes part of the icon path and of the store address, so it is checked before
        // either is built.
        if (!IsPlainPackageId(bundle->text)) {
            eng::LogWarning("Cross-promotion list " + member + ": bundle id \"" + bundle->text +
                            "\" is not a plain package identifier; game skipped");
            continue;
        }
        // The picture's name is the icon file's full path without ".png": the picture
        // library reads a name it does not know from that file.
        std::string icon;
        std::error_code ec;
        const auto iconFile = root / "Icons" / member / (bundle->text + ".png");
        // With the error_code form a failed lookup counts as no file instead of throwing; the game
        // is still listed, with an empty icon.
        if (std::filesystem::is_regular_file(iconFile, ec))
            icon = (root / "Icons" / member / bundle->text).string();
        PromoGames.emplace_back(name->text, icon, bundle->text, app->text);
    }
    if (PromoGames.empty()) eng::LogWarning("Cross-promotion list " + member + " has no games");
}

void KZT_CrossPromotion::RepeatPromo() {
    if (PromoGames.empty()) return;
    // index is a public field, so a value outside the list restarts at the first game.
    if (index < 0 || index >= static_cast<int>(PromoGames.size())) index = 0;
    const Games& game = PromoGames[static_cast<size_t>(index)];
    promoName = game.Name;
    if (PromoType == Promo::Banner) {
        if (Icon_banner) Icon_banner->sprite = game.Icon;
        if (Name_banner) Name_banner->text = promoName;
    } else {
        if (Icon_frame) Icon_frame->sprite = game.Icon;
    }
    // Set in the same step as the picture, so a tap opens the game being shown.
    promoLink = StoreAddressForm + game.BundleID;
    // With three games index runs 0, 1, 2, 0; with one game it stays 0.
    index = index == static_cast<int>(PromoGames.size()) - 1 ? 0 : index + 1;
}

void KZT_CrossPromotion::OpenPromoGame() {
    // The link is empty until the first RepeatPromo, about a second after Start; a tap before that
    // does nothing.
    if (!promoLink.empty()) engine().platform().OpenURL(promoLink);
}

#pragma once
// The panel that advertises the publisher's other games: one game at a time (icon, and the
// name in the banner form), the next one every RepeatRate seconds, the shown game's store
// page on a tap. The list is read once per run and shared by every panel.

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/handle.h"

namespace eng {
class GameObject;
class Image;
class Text;
}  // namespace eng

struct Games {
    std::string Name;
    std::string Icon;  // picture name; empty when the game has no icon
    std::string BundleID;
    std::string AppID;
    Games(std::string Name, std::string Icon, std::string BundleID, std::string AppID)
        : Name(std::move(Name)),
          Icon(std::move(Icon)),
          BundleID(std::move(BundleID)),
          AppID(std::move(AppID)) {}
};

// Publisher accounts; the name is the list file's and the icon folder's name.
enum class Developers {
    VaultWorks = 0,
    HighRampGames = 1,
    LoopLine = 2,
    NitroNest = 3,
    SkyRig = 4
};
std::string_view DevelopersName(Developers developer);

enum class Promo { Banner = 0, Frame = 1 };

class KZT_CrossPromotion : public eng::Component {
public:
    bool EnabePromotion = true;
    Developers Developr = Developers::VaultWorks;
    Promo PromoType = Promo::Banner;
    float RepeatRate = 5;  // seconds of game time between two games
    eng::Ref<eng::GameObject> PromotionPanel;
    eng::Ref<eng::GameObject> BannerPanel, FramePanel;
    eng::Ref<eng::Image> Icon_banner, Icon_frame;
    eng::Ref<eng::Text> Name_banner;
    // The store's details page is this followed by the package identifier.
    std::string StoreAddressForm = "market://details?id=";

    std::string DeveloperFile;  // the loaded list's text
    static inline bool Initialized = false;
    static inline std::vector<Games> PromoGames;
    std::string promoLink;
    std::string promoName;
    int index = 0;  // next game to show

    void Awake() override;
    void Start() override;
    void GetGames();
    void RepeatPromo();
    void OpenPromoGame();

    // A package identifier safe to use in a resource path: letters, digits, dots, underscores.
    static bool IsPlainPackageId(std::string_view id);

private:
    void ShowPanel(bool visible);
};

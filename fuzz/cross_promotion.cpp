// The cross-promotion list: the XML reader never returns a tree deeper than its limit, and the
// promotion panel keeps only games with a name, an app id and a plain package identifier, then
// rotates through them with store links built from those identifiers.

#include <algorithm>
#include <cstdlib>

#include "engine/core/game_object.h"
#include "engine/platform/log.h"
#include "engine/platform/xml.h"
#include "fuzz/fuzz_support.h"
#include "game/core/KZT_CrossPromotion.h"

namespace {

int Depth(const eng::XmlElement& e) {
    int deepest = 0;
    for (const auto& c : e.children) deepest = std::max(deepest, Depth(c));
    return deepest + 1;
}

KZT_CrossPromotion& Panel() {
    static KZT_CrossPromotion* panel = [] {
        eng::Engine& engine = fuzz::TheEngine();
        return engine.world().Create("CrossPromotion")->AddComponent<KZT_CrossPromotion>();
    }();
    return *panel;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    eng::LogCapture quiet;
    const std::string text = fuzz::AsText(data, size);

    std::string error;
    const auto tree = eng::ParseXml(text, &error);
    if (tree) {
        FUZZ_CHECK(Depth(*tree) <= eng::kMaxXmlDepth);
    } else {
        FUZZ_CHECK(!error.empty());
    }

    // The panel reads the list from the shipped data folder.
    const auto shipped = fuzz::Scratch() / "shipped";
    const auto lists = shipped / "CrossPromotion" / "Developers";
    fuzz::EmptyFolder(lists);
    fuzz::WriteBytes(lists / "VaultWorks", text);
    setenv("SKYVAULTER_DATA", shipped.c_str(), 1);

    KZT_CrossPromotion& panel = Panel();
    panel.Developr = Developers::VaultWorks;
    panel.PromoType = Promo::Banner;
    panel.index = 0;
    panel.promoLink.clear();
    KZT_CrossPromotion::Initialized = false;
    KZT_CrossPromotion::PromoGames.clear();
    panel.GetGames();
    FUZZ_CHECK(KZT_CrossPromotion::Initialized);

    size_t expected = 0;
    if (tree) {
        for (const auto& game : tree->children) {
            const auto* bundle = game.Child("bundleid");
            if (game.Child("name") && game.Child("appid") && bundle &&
                KZT_CrossPromotion::IsPlainPackageId(bundle->text))
                ++expected;
        }
    }
    const auto& games = KZT_CrossPromotion::PromoGames;
    FUZZ_CHECK(games.size() == expected);
    for (const Games& g : games) {
        FUZZ_CHECK(KZT_CrossPromotion::IsPlainPackageId(g.BundleID));
        FUZZ_CHECK(g.Icon.empty());  // the scratch folder ships no pictures
    }
    // One full turn of the rotation and back to the first game (a long list: the first few).
    if (games.empty()) {
        panel.RepeatPromo();
        FUZZ_CHECK(panel.promoLink.empty());
    }
    for (size_t i = 0; !games.empty() && i <= games.size() && i < 5; ++i) {
        panel.RepeatPromo();
        const Games& shown = games[i % games.size()];
        FUZZ_CHECK(panel.promoLink == panel.StoreAddressForm + shown.BundleID);
        FUZZ_CHECK(panel.promoName == shown.Name);
    }
    unsetenv("SKYVAULTER_DATA");
    return 0;
}

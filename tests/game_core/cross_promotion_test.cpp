// The cross-promotion panel: rotation, store link, the two forms, the list read once per
// run, and lists that are missing, empty or carry unsafe identifiers.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "engine/core/game_object.h"
#include "engine/platform/log.h"
#include "engine/ui/image.h"
#include "engine/ui/sprite_library.h"
#include "engine/ui/text.h"
#include "game/core/KZT_CrossPromotion.h"
#include "game/core/ShippedData.h"
#include "game_core_fixture.h"

using game_core_test::CoreTest;

namespace {

// Pointers into the scene that Open built, filled in by its build callback and not owned here. The
// tests read them only while that scene is the loaded one.
struct Panel {
    KZT_CrossPromotion* promo = nullptr;
    eng::GameObject *whole = nullptr, *banner = nullptr, *frame = nullptr;
    eng::Image *bannerIcon = nullptr, *frameIcon = nullptr;
    eng::Text* bannerName = nullptr;
};

struct CrossPromotionTest : CoreTest, ::testing::Test {
    std::filesystem::path shipped = game_core_test::ScratchDir("shipped");

    // The environment belongs to the whole process, so the variable is cleared here; otherwise a
    // later test would look for its list in a deleted folder.
    ~CrossPromotionTest() override {
        ::unsetenv("SKYVAULTER_DATA");
        std::filesystem::remove_all(shipped);
    }
    // Ships `list` as the VaultWorks list in a scratch data folder.
    void ShipList(const std::string& list) {
        // Creating folders that already exist is no error, so a test can ship a second list over
        // the first. The icon folder stays empty, which leaves these games without pictures.
        std::filesystem::create_directories(shipped / "CrossPromotion/Developers");
        std::filesystem::create_directories(shipped / "CrossPromotion/Icons/VaultWorks");
        eng::WriteFileAtomic(shipped / "CrossPromotion/Developers/VaultWorks", list, false);
        ::setenv("SKYVAULTER_DATA", shipped.c_str(), 1);
    }
    Panel Open(int sceneIndex, Promo type = Promo::Banner, bool enabled = true,
               float repeatRate = 2, Developers account = Developers::VaultWorks) {
        Panel p;
        // The callback fills the local p by reference, so the scene has to be built before Open
        // returns; the LoadImmediately call below sees to that.
        engine->scenes().SetBuildEntry(
            sceneIndex, "Menu" + std::to_string(sceneIndex), [&](eng::SceneBuild& b) {
                auto& w = b.world();
                p.whole = w.Create("PromotionPanel");
                p.banner = w.Create("BannerPanel", &p.whole->transform());
                p.frame = w.Create("FramePanel", &p.whole->transform());
                p.bannerIcon = w.Create("Icon", &p.banner->transform())->AddComponent<eng::Image>();
                p.bannerName = w.Create("Name", &p.banner->transform())->AddComponent<eng::Text>();
                p.frameIcon = w.Create("Icon", &p.frame->transform())->AddComponent<eng::Image>();
                // The settings are made between adding the component and the first frame, so they
                // are in place when Start runs.
                p.promo = w.Create("CrossPromotion")->AddComponent<KZT_CrossPromotion>();
                p.promo->EnabePromotion = enabled;
                p.promo->Developr = account;
                p.promo->PromoType = type;
                p.promo->RepeatRate = repeatRate;
                p.promo->PromotionPanel = p.whole;
                p.promo->BannerPanel = p.banner;
                p.promo->FramePanel = p.frame;
                p.promo->Icon_banner = p.bannerIcon;
                p.promo->Icon_frame = p.frameIcon;
                p.promo->Name_banner = p.bannerName;
            });
        engine->scenes().LoadImmediately(sceneIndex);
        Frame();  // Start
        return p;
    }
    double Now() const { return engine->clock().time(); }
    // The small margin absorbs rounding from summing many 1/60 s steps, so a time already reached
    // does not cost another frame.
    void RunUntil(double t) {
        while (Now() + 1e-6 < t) Frame();
    }
};

}  // namespace

TEST_F(CrossPromotionTest, TheShippedListRotatesWithItsIconsAndOpensTheShownStorePage) {
    Panel p = Open(0);
    EXPECT_TRUE(p.whole->activeSelf());
    EXPECT_TRUE(p.banner->activeSelf());
    EXPECT_FALSE(p.frame->activeSelf());
    ASSERT_EQ(KZT_CrossPromotion::PromoGames.size(), 3u);
    const double t0 = Now();
    EXPECT_EQ(p.promo->promoName, "");  // nothing before the first second

    struct Step {
        double at;
        const char* name;
        const char* bundle;
    };
    // With the default repeat rate of 2 s the changes fall 1, 3, 5 and 7 s after the start, and
    // each probe waits three frames (0.05 s) more. Three games are listed, so the fourth change
    // wraps round to Loop Racer.
    const Step steps[] = {
        {1.05, "Loop Racer", "com.vaultworks.loopracer"},
        {3.05, "Ramp King", "com.vaultworks.rampking"},
        {5.05, "Truck Jump", "com.vaultworks.truck_jump"},
        {7.05, "Loop Racer", "com.vaultworks.loopracer"},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.at);
        RunUntil(t0 + s.at);
        EXPECT_EQ(p.promo->promoName, s.name);
        EXPECT_EQ(p.bannerName->text, s.name);
        const std::string icon =
            (ShippedDataDir() / "CrossPromotion/Icons/VaultWorks" / s.bundle).string();
        EXPECT_EQ(p.bannerIcon->sprite, icon);
        const eng::SpriteImage* picture = eng::SpriteLibrary::Shared().Find(icon);
        ASSERT_NE(picture, nullptr);
        EXPECT_EQ(picture->width, 64);
        p.promo->OpenPromoGame();
        // The newest page must carry the bundle id of the game on show at that moment, not that of
        // the first game or the next one.
        EXPECT_EQ(engine->platform().OpenedUrls().back(),
                  std::string("market://details?id=") + s.bundle);
    }
}

TEST_F(CrossPromotionTest, FrameFormShowsOnlyTheIcon) {
    Panel p = Open(0, Promo::Frame);
    EXPECT_FALSE(p.banner->activeSelf());
    EXPECT_TRUE(p.frame->activeSelf());
    // The rotation still sets promoName here, but the picture goes to the frame, and the banner's
    // text and icon stay untouched.
    RunUntil(Now() + 1.05);
    EXPECT_EQ(p.promo->promoName, "Loop Racer");
    EXPECT_NE(p.frameIcon->sprite, "");
    EXPECT_EQ(p.bannerName->text, "");
    EXPECT_EQ(p.bannerIcon->sprite, "");
}

TEST_F(CrossPromotionTest, DisabledPromotionHidesThePanelAndNeverRotates) {
    Panel p = Open(0, Promo::Banner, /*enabled=*/false);
    // Six seconds cover the changes that would be due at 1, 3 and 5 s. IsInvoking below shows that
    // no repeating call is pending either.
    engine->RunFor(6);
    EXPECT_FALSE(p.whole->activeSelf());
    EXPECT_EQ(p.promo->promoName, "");
    EXPECT_FALSE(p.promo->IsInvoking());
}

TEST_F(CrossPromotionTest, TheListIsReadOncePerRunAndEachPanelStartsAtTheFirstGame) {
    ShipList(R"(<games>
        <game><name>One</name><bundleid>com.a.one</bundleid><appid>1</appid></game>
        <game><name>Two</name><bundleid>com.a.two</bundleid><appid>2</appid></game>
    </games>)");
    Panel first = Open(0);
    RunUntil(Now() + 3.05);
    EXPECT_EQ(first.promo->promoName, "Two");
    ShipList("<games/>");  // changed on disk: not read again
    // The list is static and shared, while the position in it belongs to each panel: the first had
    // moved on to Two, yet this one begins at One. Both games remain although the file is now
    // empty and the account differs.
    Panel second = Open(1, Promo::Banner, true, 2, Developers::SkyRig);  // another account
    RunUntil(Now() + 1.05);
    EXPECT_EQ(second.promo->promoName, "One");
    ASSERT_EQ(KZT_CrossPromotion::PromoGames.size(), 2u);
    EXPECT_EQ(KZT_CrossPromotion::PromoGames[1].AppID, "2");
    EXPECT_EQ(KZT_CrossPromotion::PromoGames[0].Icon, "");  // no icon file: empty icon
}

TEST_F(CrossPromotionTest, UnsafeOrIncompleteGamesAreSkippedWithAWarning) {
    ShipList(R"(<?xml version="1.0"?>
    <games>
        <game><name>Escape</name><bundleid>../../secret</bundleid><appid>1</appid></game>
        <game><name>Slash</name><bundleid>com/evil</bundleid><appid>2</appid></game>
        <game><name>Space</name><bundleid>com.a b</bundleid><appid>3</appid></game>
        <game><name>Dots</name><bundleid>..</bundleid><appid>4</appid></game>
        <game><name>NoApp</name><bundleid>com.a.noapp</bundleid></game>
        <game><name>Fine</name><bundleid>com.a_b.Fine2</bundleid><appid>5</appid></game>
    </games>)");
    eng::LogCapture log;
    Panel p = Open(0);
    // Five of the six entries drop out, four for their bundle id and one for its absent appid. The
    // id also names the icon file, so a slash in it would change the folder. Fine shows that
    // capitals, digits, dots and underscores pass.
    ASSERT_EQ(KZT_CrossPromotion::PromoGames.size(), 1u);
    EXPECT_EQ(KZT_CrossPromotion::PromoGames[0].Name, "Fine");
    EXPECT_EQ(log.Count(eng::LogLevel::Warning), 5);
    EXPECT_TRUE(log.Contains("../../secret"));
    EXPECT_TRUE(p.whole->activeSelf());
}

TEST_F(CrossPromotionTest, MissingBrokenOrEmptyListsHideThePanel) {
    const char* lists[] = {nullptr, "<games>", "<games></games>"};
    for (const char* list : lists) {
        SCOPED_TRACE(list ? list : "(no file)");
        // The static list outlives a scene load, so without this reset the first case's result
        // would serve the later ones.
        KZT_CrossPromotion::Initialized = false;
        KZT_CrossPromotion::PromoGames.clear();
        std::filesystem::remove_all(shipped / "CrossPromotion");
        // Even with no list the variable must point at the scratch folder, or the regular shipped
        // list could be found instead.
        if (list) {
            ShipList(list);
        } else {
            ::setenv("SKYVAULTER_DATA", shipped.c_str(), 1);
        }
        eng::LogCapture log;
        Panel p = Open(0);
        engine->RunFor(3);
        EXPECT_FALSE(p.whole->activeSelf());
        EXPECT_EQ(p.promo->promoName, "");
        EXPECT_EQ(log.Count(eng::LogLevel::Warning), 1);
    }
}

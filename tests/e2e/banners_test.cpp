// Banners over the shipped game: wherever the game shows a banner, no button a player can
// press lies under it, and the banners the screens ask for are there.
#include <cctype>
#include <map>
#include <set>
#include <string>

#include "e2e/shipped_game.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/selectable.h"
#include "game/ads/NativeBanner.h"

namespace {

using shipped_game::ShippedGame;

bool Overlap(const eng::UiRect& a, const eng::UiRect& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height &&
           b.y < a.y + a.height;
}

// The panel a pressable widget belongs to: its topmost ancestor below the canvas.
std::string Where(ShippedGame& game, eng::GameObject* go) {
    std::string path = go->name;
    for (eng::Transform* t = go->transform().parent(); t && t->parent(); t = t->parent())
        path = t->gameObject().name + "/" + path;
    return game.Scene() + ": " + path;
}

// The self-playing game in a loop (menus, the daily calendar, levels won, lost, paused and
// retried), every few frames: each banner stand-in on screen against every widget that
// takes a press there.
TEST(ShippedBanners, NoPressableButtonLiesUnderAVisibleBannerAndTheScreensShowTheirs) {
    content::AutoPlayOptions play;
    play.soak = true;
    ShippedGame game({}, play);
    std::set<std::string> covered;                       // "screen: widget under banner"
    std::map<std::string, std::set<std::string>> shown;  // scene -> banners seen there
    auto* ui = &game.engine->GetSystem<eng::InputSystem>()->ui();
    int frame = 0;
    game.RunUntil(
        [&] {
            // Every frame while a level panel is up (a pause may last one frame), else every
            // sixth.
            bool panel = false;
            for (const char* p : {"PauseMenu", "LevelFailed", "careerLevelComplete"})
                panel |= game.engine->world().Find(p) != nullptr;
            if ((++frame % 6 && !panel) || game.engine->framesSuspended()) return false;
            if (game.engine->world().Find("SimpleBanner") &&
                game.engine->world().Find("AdaptiveBannerScreen"))
                covered.insert(game.Scene() + ": both banners at once");
            for (const char* banner : {"SimpleBanner", "AdaptiveBannerScreen"}) {
                eng::GameObject* b = game.engine->world().Find(banner);
                if (!b) continue;
                std::string where = game.Scene();
                for (const char* panel : {"PauseMenu", "LevelFailed", "careerLevelComplete"})
                    if (game.engine->world().Find(panel)) where += "/" + std::string(panel);
                shown[where].insert(banner);
                const eng::UiRect r =
                    b->GetComponent<eng::RectTransform>()->ScreenRect(ui->screenSize);
                for (eng::Selectable* s :
                     game.engine->world().FindObjectsOfType<eng::Selectable>()) {
                    if (!ui->CanPress(s)) continue;
                    auto* rt = s->gameObject().GetComponent<eng::RectTransform>();
                    if (Overlap(rt->ScreenRect(ui->screenSize), r))
                        covered.insert(Where(game, &s->gameObject()) + " under " + banner);
                }
            }
            return false;
        },
        600);
    EXPECT_FALSE(game.autoplay->failed()) << game.autoplay->failure();
    for (const auto& c : covered) ADD_FAILURE() << c;
    // The standard banner on the main menu, the vehicle selection and the level in play; the
    // 300 x 250 banner alone on the pause, fail and win panels.
    for (const char* screen : {"MainMenu", "PlayerSelection", "GamePlay"})
        EXPECT_TRUE(shown[screen].count("SimpleBanner")) << screen;
    for (const char* panel :
         {"GamePlay/PauseMenu", "GamePlay/LevelFailed", "GamePlay/careerLevelComplete"}) {
        EXPECT_TRUE(shown[panel].count("AdaptiveBannerScreen")) << panel;
        EXPECT_FALSE(shown[panel].count("SimpleBanner")) << panel;
    }
}

// Every screen of the build, every panel in it shown or not: no button lies in the bottom
// strip the standard banner takes, and no button of a panel that shows the 300 x 250 banner
// lies in its corner.
TEST(ShippedBanners, NoButtonOfAnyScreenOrPanelIsLaidOutUnderTheBannersPlace) {
    content::AutoPlayOptions none;
    none.levels = 0;
    ShippedGame game({}, none);
    game.RunUntil([] { return false; }, 1);
    auto* ui = &game.engine->GetSystem<eng::InputSystem>()->ui();
    auto rectOf = [&](const char* name) {
        for (auto* rt : game.engine->world().FindObjectsOfType<eng::RectTransform>(true))
            if (rt->gameObject().name == name) return rt->ScreenRect(ui->screenSize);
        ADD_FAILURE() << "no " << name;
        return eng::UiRect{};
    };
    const eng::UiRect strip = rectOf("SimpleBanner"), corner = rectOf("AdaptiveBannerScreen");
    auto inside = [](eng::GameObject* go, eng::GameObject* root) {
        for (eng::Transform* t = &go->transform(); t; t = t->parent())
            if (&t->gameObject() == root) return true;
        return false;
    };
    std::set<std::string> under;
    auto& scenes = game.engine->scenes();
    for (int i = 0; i < scenes.sceneCountInBuildSettings(); ++i) {
        const std::string name = scenes.NameOfBuildIndex(i);
        const bool geometry = (name.rfind("Level", 0) == 0 || name.rfind("GtLevel", 0) == 0) &&
                              std::isdigit(static_cast<unsigned char>(name.back()));
        if (geometry) continue;
        scenes.LoadImmediately(i);
        game.Frame();
        auto& world = game.engine->world();
        std::vector<eng::GameObject*> besideCorner;
        for (NativeBanner* nb : world.FindObjectsOfType<NativeBanner>(true))
            if (nb->transform().parent())
                besideCorner.push_back(&nb->transform().parent()->gameObject());
        for (eng::Selectable* s : world.FindObjectsOfType<eng::Selectable>(true)) {
            eng::GameObject* go = &s->gameObject();
            auto* rt = go->GetComponent<eng::RectTransform>();
            if (!rt || world.Find("SdkOverlay") == go) continue;
            bool sdk = false;
            for (eng::Transform* t = &go->transform(); t; t = t->parent())
                sdk |= t->gameObject().name == "SdkOverlay";
            if (sdk) continue;
            const eng::UiRect r = rt->ScreenRect(ui->screenSize);
            if (Overlap(r, strip)) under.insert(Where(game, go) + " in the strip");
            for (eng::GameObject* panel : besideCorner)
                if (inside(go, panel) && Overlap(r, corner))
                    under.insert(Where(game, go) + " in the 300 x 250 corner");
        }
    }
    for (const auto& u : under) ADD_FAILURE() << u;
}

}  // namespace

// Banners over the shipped game: wherever the game shows a banner, no button a player can
// press lies under it, and the banners the screens ask for are there.
#include <map>
#include <set>
#include <string>

#include "e2e/shipped_game.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/selectable.h"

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

}  // namespace

// The level selection scene: one grid of levels per mode family.
#include "content/menus/menu_scenes.h"

#include <memory>

#include "content/gameplay/gameplay_scenes.h"
#include "content/menus/menu_scene_parts.h"
#include "content/ui/icons.h"
#include "content/ui/menu_widgets.h"
#include "content/vehicles/vehicle_look.h"
#include "content/vehicles/vehicle_templates.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/primitives.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"
#include "game/ads/AdConsentScript.h"
#include "game/ads/AdsConfigManager.h"
#include "game/ads/MyAdsManagernew.h"
#include "game/ads/NativeReview.h"
#include "game/ads/PushMessageHandler.h"
#include "game/ads/WarmHotStartManager.h"
#include "game/core/CP_Handler.h"
#include "game/core/Helper.h"
#include "game/core/KZT_CrossPromotion.h"
#include "game/core/KZT_DailyRewards.h"
#include "game/core/ObjectRotator.h"
#include "game/core/SaveData.h"
#include "game/menus/CoinsRewardOfferwall.h"
#include "game/menus/EnvironmentSelection.h"
#include "game/menus/FirstSceneLoader.h"
#include "game/menus/KZT_LevelSelection.h"
#include "game/menus/KZT_MainMenu.h"
#include "game/menus/KZT_PlayerSelection.h"
#include "game/menus/KZT_SplashScreen.h"
#include "game/menus/LoadingSceneHandler.h"
#include "game/menus/ModeStandIn.h"
#include "game/menus/NoFogOnCamera.h"
#include "game/menus/PanelHandler.h"
#include "game/menus/ResolutionHandler.h"
#include "game/menus/SettingsWindow.h"
#include "game/menus/SoundsContinuer.h"
#include "game/menus/SpecialRewardOfferWall.h"
#include "game/menus/SplashLoadingScreen.h"
#include "game/services/AnalyticsEvents.h"
#include "game/services/ScreenFader.h"

using eng::GameObject;
using eng::Vector2;
using eng::World;
using namespace menu_ui;
namespace pal = menu_ui::palette;
using namespace menu_scene;

namespace {

// One grid of level buttons named "1".."count", lock icon first, label inside; `tileAfter`
// > 0 puts a cross-promotion tile after that button.
GameObject* LevelGrid(World& w, GameObject* panel, const std::string& name, int count,
                      int tileAfter) {
    // Seven columns 160 apart run from -480 to 480, and rows 125 apart start at 190. The rectangle
    // has room for four rows, so 28 slots; a fifth row would be centred at -310, below its edge at
    // -260.
    auto* grid = MakeRect(w, name, panel, {0, -30}, {1120, 520});
    const int columns = 7;
    // Counts level buttons and the promotion tile alike, so the tile pushes the later levels on by
    // one place.
    int slot = 0;
    // Takes the next free slot and moves the counter on, so the order of the calls is the order on
    // screen. Slot 8 lands in column 1 of row 1, at (-320, 65).
    auto place = [&](const std::string& n, const std::string& caption, eng::Color c,
                     std::function<void()> click) {
        const Vector2 pos{-480.0f + 160.0f * static_cast<float>(slot % columns),
                          190.0f - 125.0f * static_cast<float>(slot / columns)};
        ++slot;
        return MakeButton(w, n, grid, pos, {140, 105}, caption, c, std::move(click));
    };
    for (int n = 1; n <= count; ++n) {
        // Caption and click are left empty: the number is added after the lock, and the grid is
        // handed to KZT_LevelSelection by the scene builder.
        auto* btn = place(std::to_string(n), "", pal::kNeutral, {});
        // The lock icon holds no text: the first text inside the button is its label.
        auto* lock = MakePanel(w, "LockIcon", Go(btn), {0, 0}, {140, 105}, pal::kLock);
        // The lock covers the whole button, so it must let the pointer through to the button
        // beneath.
        lock->raycastTarget = false;
        auto* padlock =
            MakePanel(w, "LockPicture", Go(lock), {0, 10}, {58, 58}, eng::Color::white());
        padlock->sprite = icons::kLock;
        padlock->raycastTarget = false;
        Caption(w, Go(btn), std::to_string(n), 30);
        // Numbering starts at 1, so a tileAfter of 0 matches no button and the grid gets no tile.
        if (n == tileAfter) {
            // The tile is a child of the grid like the levels, so past it a child's index no
            // longer follows from its number: with a tile after 6, level 7 is child 7 instead of
            // 6. Its name is not a number, which tells it apart.
            auto* tile = place(name + "CrossPromotion", "MORE\nGAMES", pal::kAccent, {});
            auto* cp = Go(tile)->AddComponent<CP_Handler>();
            cp->url = "market://search?q=pub:Skyvaulter+Games";
            eng::Ref<CP_Handler> link(cp);
            // The handler sits on the tile itself, so the click can be attached only once the tile
            // exists.
            tile->onClick.AddListener([link] {
                if (link) link->OpenLink();
            });
        }
    }
    return grid;
}

}  // namespace

// Creates the KZT_LevelSelection script first and fills in its fields as the widgets are made. The
// panels start hidden, and the script receives both the panels and the grids inside them.
void BuildLevelSelectionScene(eng::SceneBuild& b) {
    World& w = b.world();
    MenuCamera(w, pal::kBackdrop);
    MenuMusic(w);
    auto* canvas = BackdropCanvas(w, pal::kBackdrop, false);
    auto* sel = w.Create("LevelSelection")->AddComponent<KZT_LevelSelection>();
    eng::Ref<KZT_LevelSelection> ls(sel);
    sel->PreviousScene = Scenes::PlayerSelection;
    sel->NextScene = Scenes::GamePlay;
    sel->Locked = true;
    sel->totalcash = TopBar(w, canvas, "SELECT LEVEL");
    // The function itself is stored, not its result, so nothing is checked while the scene is
    // being built. The label beneath starts empty.
    sel->LevelProblem = gameplay::StuntLevelProblem;
    sel->LevelProblemText = MakeLabel(w, "LevelProblemText", canvas, {0, -320}, {1240, 70}, "", 18,
                                      eng::TextAnchor::MiddleCenter, pal::kStop);
    // Kept in a variable because the focus of all five panels refers to it.
    auto* back = MakeButton(
        w, "BackButton", canvas, {-570, 320}, {110, 56}, "BACK", pal::kStop,
        [ls] {
            if (ls) ls->BackBtn();
        },
        22);
    // The sound source sits on the script's own object, so it does not depend on which panel is
    // showing.
    auto* click = sel->gameObject().AddComponent<eng::AudioSource>();
    click->clip = eng::clips::Click();
    sel->ButtonClick = click;

    struct GridDef {
        const char* panel;
        const char* grid;
        const char* title;
        int count;
        int tileAfter;
    };
    // The order of the rows matters: the assignments after the loop pick panels and grids by
    // index. Only the free drive grid has a tile, so its 12 levels fill 13 slots; the tile closes
    // the first row and level 7 opens the second.
    const GridDef grids[5] = {{"CareerPanel", "CareerLevels", "CAREER", 25, 0},
                              {"GtPanel", "GtLevels", "GT STUNTS", 10, 0},
                              {"FreePanel", "FreeLevels", "FREE DRIVE", 12, 6},
                              {"TimePanel", "TimeLevels", "TIME TRIAL", 15, 0},
                              {"MonsterPanel", "MonsterLevels", "MONSTER TRUCK", 15, 0}};
    GameObject* panels[5];
    GameObject* containers[5];
    // The array sizes and this bound are written out as 5, so another grid means changing them
    // along with the table and adding its own fields at the end.
    for (int i = 0; i < 5; ++i) {
        panels[i] = MakeStretched(w, grids[i].panel, canvas);
        // The conversion to std::string is needed, since two C strings cannot be joined with a
        // plus.
        MakeLabel(w, std::string(grids[i].panel) + "Title", panels[i], {0, 250}, {600, 50},
                  grids[i].title, 34, eng::TextAnchor::MiddleCenter, pal::kAccent);
        containers[i] = LevelGrid(w, panels[i], grids[i].grid, grids[i].count, grids[i].tileAfter);
        // Level 1 is the first child, as a tile can only follow a level. A grid must have at least
        // one level, because front() on an empty list is undefined.
        auto* first = containers[i]->transform().children().front();
        AddPanelFocus(panels[i], first->GetComponent<eng::Button>(), back);
        // The level selection shows the grid of the chosen mode (and gives it the focus).
        panels[i]->SetActive(false);
    }
    // The indices follow the rows of the table: 0 career, 1 GT stunts, 2 free drive, 3 time trial,
    // 4 monster truck. A panel and its grid must carry the same index, or the script would show
    // one mode and work on the levels of another.
    sel->simplePanel = panels[0], sel->gt_levelsPanel = panels[1], sel->free_modpnl = panels[2];
    sel->time_modpnl = panels[3], sel->monster_modpnl = panels[4];
    sel->Levelsobjects = containers[0], sel->gtStuntLevelsObjects = containers[1];
    sel->freemodobj = containers[2], sel->timemodobj = containers[3],
    sel->monsterobj = containers[4];

    auto* overlay = MakeLoadingOverlay(w, canvas, nullptr);
    sel->LoadingScreen = overlay;
    // The bar is a child of the overlay, so it is shown and hidden along with it.
    sel->FillBar = MakeBar(w, "FillBar", overlay, {0, -60}, {640, 24}, pal::kAccent);
}

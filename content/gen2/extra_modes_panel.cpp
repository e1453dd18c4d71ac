/*
 * Lays out the extra modes panel: a veil over the canvas holding one box, in which a list of mode
 * cards and a grid of level buttons share the same place. The cards come from a static table; a
 * row with a mode number asks the ExtraModesMenu for that sub-mode, a row without one asks it to
 * open a scene. The widgets are stored in the menu's fields, the clicks call back into it, and the
 * panel is hidden last.
 */
#include "content/gen2/extra_modes_panel.h"

#include "content/menus/menu_scene_parts.h"
#include "content/ui/menu_widgets.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/gen2/ExtraModesMenu.h"
#include "game/gen2/SubModes.h"

using eng::GameObject;
using eng::Vector2;
using eng::World;
using namespace menu_ui;
namespace pal = menu_ui::palette;
using menu_scene::AddPanelFocus;
using menu_scene::Caption;
using menu_scene::Go;

namespace extra_modes {

// Built on the first call and then shared, so the reference stays valid for later callers. A row
// uses either ModeNo or scene: the click handler tests ModeNo first, so a scene beside a nonzero
// number would be ignored.
const std::vector<ExtraModeEntry>& ExtraModeEntries() {
    static const std::vector<ExtraModeEntry> entries = {
        {"ExtraCareer", "CAREER", "Mountain climbs, level by level", sub_modes::kCareer, ""},
        {"ExtraRamps", "RAMPS", "Sky-high ramp jumps", sub_modes::kRamps, ""},
        {"ExtraRandomCar", "RANDOM CAR", "The career in a car picked for you",
         sub_modes::kCareerRandom, ""},
        {"ExtraEndless", "ENDLESS", "Traffic, rewards and ever more speed", sub_modes::kEndless,
         ""},
        {"ExtraMultiplayer", "MULTIPLAYER", "Race a rival to the finish", sub_modes::kMultiplayer,
         ""},
        {"ExtraClearTheLot", "CLEAR THE LOT", "Tap the cars out of the lot", 0, "ClearTheLot"},
        {"ExtraLaneRunner", "LANE RUNNER", "Weave through the traffic", 0, "LaneRunner"},
    };
    return entries;
}

ExtraModesMenu* BuildExtraModesPanel(World& w, GameObject* canvas) {
    auto* veil = MakeFullPanel(w, "ExtraModesPanel", canvas, pal::kShade);
    GameObject* panel = Go(veil);
    auto* box = Go(MakePanel(w, "ExtraModesBox", panel, {0, -10}, {1180, 640}, pal::kPanelDark));
    // On an object of its own: the panel is hidden until opened.
    auto* menu = w.Create("ExtraModes")->AddComponent<ExtraModesMenu>();
    // The click handlers keep this handle and test it, so a click after the menu is gone does
    // nothing.
    eng::Ref<ExtraModesMenu> m(menu);
    menu->Panel = panel;
    MakeLabel(w, "ExtraModesTitle", box, {0, 280}, {700, 56}, "EXTRA MODES", 40,
              eng::TextAnchor::MiddleCenter, pal::kAccent)
        ->fontStyle = eng::FontStyle::Bold;
    MakeLabel(w, "ExtraCoinsCaption", box, {400, 282}, {160, 40}, "COINS", 22,
              eng::TextAnchor::MiddleRight, pal::kGold);
    menu->CoinsText = MakeLabel(w, "ExtraCoins", box, {520, 282}, {100, 40}, "0", 26,
                                eng::TextAnchor::MiddleRight, pal::kGold);
    MakeButton(
        w, "ExtraModesClose", box, {-500, 282}, {140, 56}, "BACK", pal::kStop,
        [m] {
            if (m) m->Close();
        },
        22);

    // The entries: two rows of cards.
    auto* modes = MakeRect(w, "ExtraModesList", box, {0, -30}, {1140, 540});
    menu->ModesPanel = modes;
    const auto& entries = ExtraModeEntries();
    eng::Button* first = nullptr;
    for (size_t i = 0; i < entries.size(); ++i) {
        const ExtraModeEntry& e = entries[i];
        const int row = static_cast<int>(i) / 4, column = static_cast<int>(i) % 4;
        // The cards are centred per row, for two rows of up to four. Seven entries split into 4
        // and 3: x runs -412.5, -137.5, 137.5, 412.5 in the first row and -275, 0, 275 in the
        // second, at y 110 and -120.
        const int inRow = row == 0 ? 4 : static_cast<int>(entries.size()) - 4;
        const float x = (static_cast<float>(column) - (static_cast<float>(inRow) - 1) / 2) * 275;
        const Vector2 pos{x, 110.0f - 230.0f * static_cast<float>(row)};
        std::function<void()> click;
        if (e.ModeNo != 0)
            click = [m, mode = e.ModeNo] {
                if (m) m->PickSubMode(mode);
            };
        else
            click = [m, scene = e.scene, caption = e.caption] {
                if (m) m->OpenScene(scene, caption);
            };
        auto* b = MakeButton(w, e.name, modes, pos, {255, 200}, "",
                             e.ModeNo ? pal::kNeutral : pal::kPanel, std::move(click));
        Caption(w, Go(b), e.caption, 28, {0, 40});
        MakeLabel(w, "Blurb", Go(b), {0, -40}, {235, 80}, e.blurb, 18,
                  eng::TextAnchor::MiddleCenter, pal::kGold);
        if (!first) first = b;
    }
    AddPanelFocus(modes, first);
    auto* coming = MakePanel(w, "ExtraComingNote", box, {0, -270}, {700, 56}, pal::kPanel);
    menu->ComingNote = Go(coming);
    menu->ComingText = MakeLabel(w, "ExtraComingText", Go(coming), {0, 0}, {680, 50}, "", 24);
    Go(coming)->SetActive(false);

    // The level grid of the picked sub-mode, as many buttons as the longest list.
    auto* levels = MakeRect(w, "ExtraLevelsPanel", box, {0, -30}, {1140, 540});
    menu->LevelsPanel = levels;
    menu->LevelsTitle = MakeLabel(w, "ExtraLevelsTitle", levels, {0, 220}, {600, 50}, "", 32,
                                  eng::TextAnchor::MiddleCenter, pal::kAccent);
    // One grid serves every sub-mode, so it is built once at the career's count; a sub-mode with
    // more levels than that would lack buttons.
    const int most = sub_modes::kCareerLevels;
    eng::Button* firstLevel = nullptr;
    for (int n = 1; n <= most; ++n) {
        // n counts from 1, so n - 1 is the cell, five to a row. Level 7 is cell 6, column 1 of row
        // 1, which gives x -220 and y -50.
        const Vector2 pos{-440.0f + 220.0f * static_cast<float>((n - 1) % 5),
                          100.0f - 150.0f * static_cast<float>((n - 1) / 5)};
        auto* b = MakeButton(w, "ExtraLevel" + std::to_string(n), levels, pos, {180, 120}, "",
                             pal::kNeutral, [m, n] {
                                 if (m) m->PickLevel(n);
                             });
        // The lock cover first, then the level number on top of the button.
        auto* lock = MakePanel(w, "LockIcon", Go(b), {0, 0}, {180, 120}, pal::kLock);
        // The cover is as large as the button, so it must not catch the pointer itself; the button
        // beneath decides what a press does.
        lock->raycastTarget = false;
        MakePanel(w, "LockBar", Go(lock), {0, 42}, {60, 8}, pal::kGold)->raycastTarget = false;
        Caption(w, Go(b), std::to_string(n), 36);
        // Added in level order, so index n - 1 holds level n.
        menu->LevelButtons.push_back(b);
        if (!firstLevel) firstLevel = b;
    }
    MakeButton(
        w, "ExtraLevelsBack", levels, {0, -200}, {220, 60}, "BACK", pal::kStop,
        [m] {
            if (m) m->BackToModes();
        },
        22);
    AddPanelFocus(levels, firstLevel);
    // Inside the hidden panel the mode list stays active and the grid does not, which is the state
    // the menu starts from.
    levels->SetActive(false);
    panel->SetActive(false);
    return menu;
}

}  // namespace extra_modes

#pragma once
// The main menu's "EXTRA MODES" panel: one entry per extra mode, and the level grid of the
// second-generation sub-modes. The entries are the rows of one table (ExtraModeEntries); a
// new mode is a new row: a sub-mode number, or the name of the mode's own scene.

#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/world.h"

class ExtraModesMenu;

namespace extra_modes {

struct ExtraModeEntry {
    std::string name;     // object name of the entry's button ("ExtraCareer")
    std::string caption;  // on the button ("CAREER")
    std::string blurb;    // one line under the caption
    int ModeNo = 0;       // a second-generation sub-mode (1..5), or 0 ...
    std::string scene;    // ... the mode's own scene, opened by name; "coming soon" until built
};

// Every entry of the panel, in the order shown.
const std::vector<ExtraModeEntry>& ExtraModeEntries();

// Builds the panel (hidden) over `canvas` and its menu component; the main menu's
// "EXTRA MODES" button calls the component's Open(). The menu gives it its loading overlay.
ExtraModesMenu* BuildExtraModesPanel(eng::World& w, eng::GameObject* canvas);

}  // namespace extra_modes

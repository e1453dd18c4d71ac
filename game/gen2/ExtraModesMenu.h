#pragma once
// The main menu's way into the extra modes: a panel with an entry per mode. A second-
// generation sub-mode (career, ramps, career with a random vehicle, endless, multiplayer)
// sets SaveDatanew::ModeNo and opens its level grid, whose unlocked levels come from the
// sub-mode's counter in SavedGameNew.json; a level (or the endless run) sets
// GameManagernew's CurrentLevel and opens the second-generation gameplay scene. A mode with
// a scene of its own opens that scene by name, or says it is coming while the build has no
// scene of that name.

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/time/async_operation.h"
#include "engine/time/routine.h"

namespace eng {
class Button;
class GameObject;
class Text;
}  // namespace eng

class ExtraModesMenu : public eng::Component {
public:
    static constexpr const char* kGameplayScene = "GamePlaynew";
    // Set by a second-generation level's menu action: the main menu opens on that sub-mode's
    // level grid (0: on its own panel).
    static inline int ReturnToModeNo = 0;

    eng::Ref<eng::GameObject> Panel;        // the whole overlay
    eng::Ref<eng::GameObject> ModesPanel;   // the list of entries
    eng::Ref<eng::GameObject> LevelsPanel;  // the picked sub-mode's level grid
    eng::Ref<eng::Text> LevelsTitle;
    // Level n's button at index n - 1; its first child is its lock cover.
    std::vector<eng::Ref<eng::Button>> LevelButtons;
    eng::Ref<eng::GameObject> ComingNote;  // "... is coming soon"
    eng::Ref<eng::Text> ComingText;
    eng::Ref<eng::Text> CoinsText;  // the second-generation coin balance
    eng::Ref<eng::GameObject> LoadingScreen;

    // Set by a mode's way back (the clear-the-lot home button's loading screen): the next main
    // menu opens with this panel in front. Cleared when it does.
    static inline bool OpenOnArrival = false;

    void Start() override;
    // Shows the panel; the first opening of a run loads (or creates) SavedGameNew.json.
    void Open();
    void Close();
    // A sub-mode entry: ModeNo set and saved; the endless run starts at once, the others
    // show their level grid.
    void PickSubMode(int modeNo);
    // A level of the grid: ignored while locked.
    void PickLevel(int level);
    void BackToModes();
    // A mode with a scene of its own.
    void OpenScene(const std::string& sceneName, const std::string& caption);

    int shownModeNo() const { return modeNo_; }

private:
    void ShowLevels();
    void StartLevel(int level);
    eng::Routine LoadWithDelayAndCleaning(std::string sceneName);

    int modeNo_ = 0;
    bool loading_ = false;
    eng::AsyncOperation async_;
};

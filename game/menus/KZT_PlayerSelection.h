#pragma once
// The selection scene's controller: the vehicle panel (model on its spot, name, stat bars,
// paging, buying with coins, level-locked vehicles), then the mode panel (gates, lock
// messages, launching the special modes), then the environment panel's continue button
// that launches the level selection.

#include <optional>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/time/async_operation.h"
#include "engine/time/routine.h"
#include "game/core/Scenes.h"

namespace eng {
class Button;
class GameObject;
class Image;
class Slider;
class Text;
}  // namespace eng

struct PlayerAttributes {
    std::string Name;  // shown, and the vehicle's key in the save file
    std::string Info;  // hint while level-locked
    eng::Ref<eng::GameObject> PlayerObject;
    int Speed = 0;         // bar shows Speed / 360
    int Handling = 0;      // bar shows Handling / 100
    int Acceleration = 0;  // bar shows Acceleration / 150
    bool Locked = false;
    int cashPrice = 0;       // coins
    int LevelRequired = -1;  // above 0: unlocked while career progress reaches it; never sold
};

struct Selection_Elements {
    eng::Ref<eng::GameObject> ModesLockedMessagePanel;
    eng::Ref<eng::GameObject> LoadingScreen;
    eng::Ref<eng::Slider> FillBar;
    eng::Ref<eng::Image> lockedIndicator;
    eng::Ref<eng::Text> availableCashText;
    eng::Ref<eng::Text> ModesLockedMessageTxt;
    eng::Ref<eng::Text> nameText;
    eng::Ref<eng::Image> Speed_Bar, Handling_Bar, Acceleration_Bar;
    eng::Ref<eng::Text> InfoText;
    eng::Ref<eng::Button> PlayLevelsBtn;
    eng::Ref<eng::GameObject> NextBtn, PrevBtn;
    eng::Ref<eng::Button> buyBtn;                          // its first text shows the price
    std::vector<eng::Ref<eng::Button>> ModeSelectionBtns;  // 1..3 career-gated
    eng::Ref<eng::GameObject> buyDialog;
};

class ModeSelection;

class KZT_PlayerSelection : public eng::Component {
public:
    // --- vehicle panel ---
    Scenes PreviousScene = Scenes::MainMenu;
    Selection_Elements Selection_UI;
    eng::Ref<eng::GameObject> playerSelectionPanel;
    std::vector<PlayerAttributes> Players;
    eng::Ref<eng::GameObject> vehicleDropPosition;
    int current = 0;
    eng::Ref<eng::GameObject> playerUi;

    // --- mode panel ---
    Scenes NextScene = Scenes::LevelSelection;
    Scenes newmod = Scenes::GT_Level;
    Scenes zigzag = Scenes::Zigzag;
    eng::Ref<eng::GameObject> modeSelectionPanel, environmentSelectionpanel;
    std::vector<eng::Ref<eng::GameObject>> NewModesOrder, OldModesOrder;
    eng::Ref<eng::GameObject> MonsterModeUnlock, SuperheroUltimateMode, ZigZagMode;
    // The mode buttons that also unlock by watched rewarded videos: their saved lock state is
    // loaded and evaluated after the level and marker gates (none: no such buttons).
    eng::Ref<ModeSelection> modeUnlocks;
    bool LoadingSequence = false;  // launches wait 3 s longer
    std::optional<eng::AsyncOperation> async;

    static constexpr float kAdHold = 3.0f;  // seconds of real time behind the advert overlay

    void Start() override;
    void Update() override;

    void Next();
    void Previous();
    void BuyCurrentPlayerWithCashPrice(eng::GameObject* Panel);
    void BackBtn();
    void UpdateUI();
    void LocalLoadSavedPlayersData();
    void LocalSavePlayersData();
    void InitializeGame();
    void ShowAds();

    void onPlayerSelectionNextClick();
    void onModeButtonclick(int num);
    void onEnvironmentNextClick();
    void loadscenefornewmod();
    void loadscenefornewmodTimer();
    void loadsceneForZigZigmod();
    void LoadVandor_Mode();
    void ModesLockedAction(int no);
    void ModesLockedBack();
    void ShowAdModSelection();
    void ShowAdEvnselection();

    eng::Routine LoadScene(std::string sceneName);
    eng::Routine LoadWithDelayAndCleaning();

    // The message of lock cover `no` (1..6), or null for any other number.
    static const char* LockMessage(int no);

private:
    void ChooseModeLayout();
    void ApplyModeGates();
    eng::Routine ModePanelWithAdvert();
    eng::Routine EnvironmentPanelWithAdvert();
};

#pragma once
// The level grid of the chosen mode: playable and locked buttons from the saved progress,
// each playable button starting its level (1-based, by its position after sorting the
// buttons by the number in their names), then the loading sequence into gameplay.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/time/async_operation.h"
#include "engine/time/routine.h"
#include "game/core/GameMode.h"
#include "game/core/Scenes.h"

namespace eng {
class AudioSource;
class Button;
class GameObject;
class Image;
class Text;
}  // namespace eng

class KZT_LevelSelection : public eng::Component {
public:
    Scenes PreviousScene = Scenes::PlayerSelection;
    Scenes NextScene = Scenes::GamePlay;
    bool Locked = true;  // levels open one by one with progress
    int PlayableLevels = 25;
    int gtPlayableLevels = 10;
    int freelevelplayable = 12;
    int timelevelplayable = 15;  // time trial and monster truck
    eng::Ref<eng::GameObject> LoadingScreen;
    eng::Ref<eng::GameObject> Levelsobjects, gtStuntLevelsObjects, freemodobj, timemodobj,
        monsterobj;
    eng::Ref<eng::GameObject> simplePanel, gt_levelsPanel, free_modpnl, time_modpnl, monster_modpnl;
    int simpleunlockedlevels = 0;
    int gt_stuntUnlockedLevels = 0;
    eng::Ref<eng::Image> FillBar;
    eng::Ref<eng::Text> totalcash;
    eng::Ref<eng::AudioSource> ButtonClick;
    bool LoadingSequence = false;  // starting a level waits 4 s more of real time
    std::vector<eng::Ref<eng::Button>> LevelButtons, gtLevelButtonslist, freemodbtn, timeodbtn,
        monsterbtn;
    std::optional<eng::AsyncOperation> async;
    // Why level n of a mode cannot be played ("levels/career/01.json: not valid JSON ..."), or
    // empty when it can: such a level stays locked whatever the progress, and the reason is
    // shown in LevelProblemText. Set by the scene, which knows the level files.
    std::function<std::string(GameMode mode, int level)> LevelProblem;
    eng::Ref<eng::Text> LevelProblemText;

    void Start() override;
    void Update() override;

    void PlayLevel(int level);
    void BackBtn();
    void InitializeGame();
    void CacheButtons();
    void LevelsInit();
    void updatecashText();
    void ShowAds();
    eng::Routine LevelStart();
    eng::Routine GoBack();

private:
    bool starting_ = false;  // a level was picked this visit
    std::vector<eng::Ref<eng::Button>> SortedLevelButtons(eng::GameObject* container);
    void LockBrokenLevels(std::vector<eng::Ref<eng::Button>>& list, GameMode mode);
};

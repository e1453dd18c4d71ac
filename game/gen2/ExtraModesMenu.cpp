/*
 * Leads the player from the extra-modes panel to a scene load. PickSubMode records the choice in
 * the save and in modeNo_, which the level grid and StartLevel then read; StartLevel fills in
 * GameManagernew before loading, while OpenScene goes straight to a named scene. Both routes set
 * loading_, which is not cleared again, so further picks on this menu are ignored.
 */
#include "game/gen2/ExtraModesMenu.h"

#include "engine/core/game_object.h"
#include "engine/engine.h"
#include "engine/platform/log.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "game/core/GameManager.h"
#include "game/gen2/GameManagernew.h"
#include "game/gen2/KZT_SaveLoadnew.h"
#include "game/gen2/SaveDatanew.h"
#include "game/gen2/SecondGenProgress.h"
#include "game/gen2/SubModes.h"
#include "game/menus/MenuCommon.h"

void ExtraModesMenu::Start() {
    // Both requests are static and outlive the scene, so they are copied and cleared before use. A
    // valid sub-mode wins over OpenOnArrival.
    const int back = ReturnToModeNo;
    ReturnToModeNo = 0;
    const bool open = OpenOnArrival;
    OpenOnArrival = false;
    if (sub_modes::Valid(back)) {
        Open();
        // Picking endless would start a new run at once, so a return from it stops at the list of
        // modes.
        if (back != sub_modes::kEndless) PickSubMode(back);
    } else if (open) {
        Open();
    }
}

void ExtraModesMenu::Open() {
    second_gen::EnsureInitialized();
    menus::SetActive(Panel, true);
    BackToModes();
    if (CoinsText && SaveDatanew::Instance)
        CoinsText->text = std::to_string(SaveDatanew::Instance->Coins);
}

void ExtraModesMenu::Close() {
    menus::SetActive(Panel, false);
}

void ExtraModesMenu::BackToModes() {
    modeNo_ = 0;
    menus::SetActive(ModesPanel, true);
    menus::SetActive(LevelsPanel, false);
    menus::SetActive(ComingNote, false);
}

void ExtraModesMenu::PickSubMode(int modeNo) {
    if (loading_ || !sub_modes::Valid(modeNo)) return;
    // The record is dereferenced on the next line, so it must exist even if Open has not run.
    second_gen::EnsureInitialized();
    SaveDatanew::Instance->ModeNo = modeNo;
    KZT_SaveLoadnew::SaveProgress();
    modeNo_ = modeNo;
    if (modeNo == sub_modes::kEndless) {
        StartLevel(1);
        return;
    }
    ShowLevels();
}

void ExtraModesMenu::ShowLevels() {
    menus::SetActive(ModesPanel, false);
    menus::SetActive(LevelsPanel, true);
    menus::SetText(LevelsTitle, std::string(sub_modes::Caption(modeNo_)));
    const int count = sub_modes::LevelCount(modeNo_);
    const int unlocked = sub_modes::UnlockedLevel(*SaveDatanew::Instance, modeNo_);
    // With 10 levels and 3 unlocked, button 3 is clickable and uncovered, button 4 is covered and
    // button 11 is hidden.
    for (size_t i = 0; i < LevelButtons.size(); ++i) {
        eng::Button* b = LevelButtons[i].get();
        if (!b) continue;
        const int level = static_cast<int>(i) + 1;
        b->gameObject().SetActive(level <= count);
        b->interactable = level <= unlocked;
        if (auto* lock = menus::FirstChild(&b->gameObject())) lock->SetActive(level > unlocked);
    }
}

void ExtraModesMenu::PickLevel(int level) {
    if (loading_ || !sub_modes::Valid(modeNo_) || !SaveDatanew::Instance) return;
    if (level < 1 || level > sub_modes::LevelCount(modeNo_)) return;
    // Repeats the grid's lock rule, so a call that does not come from an enabled button cannot
    // start a locked level.
    if (level > sub_modes::UnlockedLevel(*SaveDatanew::Instance, modeNo_)) return;
    StartLevel(level);
}

void ExtraModesMenu::StartLevel(int level) {
    GameManagernew& gm = GameManagernew::Instance();
    gm.CurrentLevel = level;
    // Assigned on every start, since GameManagernew is not reset and would keep the previous
    // mode's value.
    gm.onFreeMode = modeNo_ == sub_modes::kCareerRandom;
    // The vehicle the player last picked in the garage.
    gm.CurrentPlayer = GameManager::Instance().CurrentPlayer;
    loading_ = true;
    menus::SetActive(LoadingScreen, true);
    StartCoroutine("LoadWithDelayAndCleaning", LoadWithDelayAndCleaning(kGameplayScene));
}

void ExtraModesMenu::OpenScene(const std::string& sceneName, const std::string& caption) {
    if (loading_) return;
    // A negative index means the build lacks the scene. Returning before loading_ is set leaves
    // the other entries usable.
    if (engine().scenes().BuildIndexOf(sceneName) < 0) {
        menus::SetText(ComingText, caption + " is coming soon");
        menus::SetActive(ComingNote, true);
        return;
    }
    loading_ = true;
    menus::SetActive(LoadingScreen, true);
    StartCoroutine("LoadWithDelayAndCleaning", LoadWithDelayAndCleaning(sceneName));
}

// The name is taken by value because the coroutine outlives the caller's string across its waits.
eng::Routine ExtraModesMenu::LoadWithDelayAndCleaning(std::string sceneName) {
    co_await eng::WaitForSeconds{0.5f};
    menus::ReleaseUnusedMemory(engine());
    co_await eng::WaitForSeconds{0.5f};
    async_ = engine().scenes().LoadSceneAsync(sceneName, eng::LoadSceneMode::Single);
    co_await async_;
}

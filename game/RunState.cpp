/*
 * Puts static state back by hand, because statics live as long as the process and would carry over
 * when a second run starts in it. Smart handles are reset, plain pointers are nulled, flags and
 * numbers get their starting value again, and containers are emptied; some classes do it through
 * their own Set or Reset function. The values written here have to match the initial values of the
 * statics: if a default changes in one place only, the first run and later ones start differently.
 */
#include "game/RunState.h"

#include "game/ads/AdsConfigManager.h"
#include "game/ads/MyAdsManagernew.h"
#include "game/ads/NativeReview.h"
#include "game/ads/RateUsPanelHandler.h"
#include "game/core/GameManager.h"
#include "game/core/KZT_CrossPromotion.h"
#include "game/core/ProgressFile.h"
#include "game/core/SaveData.h"
#include "game/gen2/ExtraModesMenu.h"
#include "game/gen2/GameManagernew.h"
#include "game/gen2/KZT_GameControllernew.h"
#include "game/gen2/LevelManager1.h"
#include "game/gen2/SaveDatanew.h"
#include "game/menus/LoadingSceneHandler.h"
#include "game/menus/MenuServices.h"
#include "game/menus/SettingsWindow.h"
#include "game/menus/SoundsContinuer.h"
#include "game/minigames/ClearTheLotHandler.h"
#include "game/minigames/GameplayController.h"
#include "game/minigames/InputManager.h"
#include "game/minigames/LaneSpawner.h"
#include "game/minigames/LevelDataCTL.h"
#include "game/minigames/RampPlayerCarHandler.h"
#include "game/services/AnalyticsEvents.h"
#include "game/services/ScreenFader.h"
#include "game/stunt/KZT_GameController.h"
#include "game/stunt/LevelAds.h"
#include "game/stunt/NitroManager.h"
#include "game/stunt/StuntPhysics.h"
#include "game/stunt/Target.h"
#include "game/stunt/Tutorial.h"
#include "game/superhero/GT_ModeHandler.h"
#include "game/superhero/GT_ModeVehicleInteractor.h"
#include "game/zigzag/TutorialTrigger.h"
#include "game/zigzag/Tutorialsecond.h"
#include "game/zigzag/UlkGameController.h"
#include "game/zigzag/UlkPlayer.h"
#include "game/zigzag/UlkSwitchObjects.h"

// One block per folder of game/. Each mode that joins the game adds a block of its own
// statics here (game/<mode>/), so nothing of one run leaks into the next.
void ResetRunState() {
    // core/
    GameManager::instance.reset();
    GameManager::isShowLogsInMobile = false;
    // The record is created with make_unique, so this frees it and a SaveData reference taken
    // earlier dangles. A new record has to be put in Instance before progress is read or saved
    // again.
    SaveData::Instance.reset();
    progress_file::ResetSaveProblems();
    KZT_CrossPromotion::Initialized = false;
    KZT_CrossPromotion::PromoGames.clear();

    // gen2/
    GameManagernew::instance.reset();
    SaveDatanew::Instance.reset();
    ExtraModesMenu::OpenOnArrival = false;
    KZT_GameControllernew::Instance = nullptr;
    LevelManager1::instance = nullptr;
    ExtraModesMenu::ReturnToModeNo = 0;

    // minigames/
    ClearTheLotHandler::Instance.reset();
    ClearTheLotHandler::TapInput = false;
    LevelDataCTL::instance.reset();
    RampPlayerCarHandler::Moving = false;
    RampPlayerCarHandler::Destroyed = false;
    GameplayController::Instance.reset();
    InputManager::Instance.reset();
    // Without the clear, the next run would add to the entries of the last one.
    LaneSpawner::spawned.clear();

    // superhero/
    GT_ModeHandler::Instance = nullptr;
    GT_ModeHandler::fornext = false;
    GT_ModeVehicleInteractor::Instance = nullptr;

    // stunt/
    KZT_GameController::instance = nullptr;
    KZT_GameController::SetLastSpawnPoint(nullptr);
    Target::instance = nullptr;
    NitroManager::Instance = nullptr;
    Tutorial::instance = nullptr;
    StuntPhysics::Set(nullptr);  // the car kit's physics again
    LevelAds::Set(nullptr);      // the ads facade again

    // zigzag/
    UlkGameController::instance = nullptr;
    UlkPlayer::instance = nullptr;
    UlkSwitchObjects::instance = nullptr;
    TutorialTrigger::instance = nullptr;
    Tutorialsecond::instance = nullptr;

    // menus/
    MenuServices::Reset();
    LoadingSceneHandler::SceneToLoad.clear();
    SettingsWindow::steeringControlType = 0;
    SoundsContinuer::Instance = nullptr;

    // services/
    AnalyticsEvents::isReady = false;
    // Goes back together with isReady, so the flag cannot stay true beside a null instance.
    AnalyticsEvents::instance = nullptr;
    ScreenFader::Instance = nullptr;

    // ads/
    AdsConfigManager::Instance = nullptr;
    MyAdsManagernew::instance = nullptr;
    // A callback left over from a run that ended before its ad did could otherwise be called in
    // the next run, with captures that belong to the old one.
    MyAdsManagernew::onRewardedVideoAdsCompleteAction = nullptr;
    MyAdsManagernew::onRewardedInterstitialCompleteAction = nullptr;
    MyAdsManagernew::onRewardedInterstitialSkipAction = nullptr;
    MyAdsManagernew::AdsForTwoGB = false;
    MyAdsManagernew::AdsForThreeGB = false;
    MyAdsManagernew::AdsForAboveThreeGB = false;
    MyAdsManagernew::AdsForAboveFourGB = false;
    // A run that ends while this is true would otherwise hand the next one an ad that is not
    // there.
    MyAdsManagernew::isAdShowing = false;
    NativeReview::Instance = nullptr;
    RateUsPanelHandler::isRatedInThisSession = false;
}

// Level outcome of the stunt controller: win and loss sequences, the coin reward and the
// unlock counters, the double-reward offer, the next-vehicle offer and the level's buttons.

#include <algorithm>

#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_source.h"
#include "engine/engine.h"
#include "engine/platform/log.h"
#include "engine/platform/platform.h"
#include "engine/scene/scene_manager.h"
#include "engine/settings/settings_store.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/core/DelayedCounter.h"
#include "game/core/GameManager.h"
#include "game/core/KZT_SaveLoad.h"
#include "game/core/Saturating.h"
#include "game/core/SaveData.h"
#include "game/menus/LoadingSceneHandler.h"
#include "game/services/AnalyticsEvents.h"
#include "game/stunt/KZT_GameController.h"
#include "game/stunt/LevelAds.h"
#include "game/stunt/StuntPhysics.h"
#include "game/stunt/WinStarEffect.h"

namespace {

// Takes a level from its last report to its end panel and on to the next scene. OnLevelCheck reads
// the status and objective count in GameManager and starts OnLevelStatus for the first win or
// loss; that routine waits, shows the panel and, for a win, raises the unlock counter, pays
// through GiveRewards and PayReward, and saves. The double-reward offer runs beside it and meets
// it in three shared fields: isreward doubles the amount, while paidReward_ and isComplete keep a
// second payment down to the difference. The button handlers set GameManager and
// LoadingSceneHandler values before they load a scene.
void Show(const eng::Ref<eng::GameObject>& go, bool on) {
    if (go) go->SetActive(on);
}

SaveData& Save() {
    if (!SaveData::Instance) SaveData::Instance = std::make_unique<SaveData>();
    return *SaveData::Instance;
}

}  // namespace

// Played as a one-shot, so a new effect does not cut off one still sounding. FX_AudioSource is
// empty until Init has run, and a call before that is silent.
void KZT_GameController::PlayFx(const eng::AudioClipPtr& clip) {
    if (!clip || !FX_AudioSource) return;
    if (auto* audio = FX_AudioSource->GetComponent<eng::AudioSource>()) audio->PlayOneShot(clip);
}

// Sorts a report into one of three cases: objectives left moves the finish pointer on, none left
// is a win, and a "Loose" status is a loss whatever the count says. A negative count without a
// loss matches no case and does nothing.
void KZT_GameController::OnLevelCheck(int reasonIndex) {
    auto& gm = GameManager::Instance();
    bool lost = gm.GameStatus == "Loose";
    auto advance = [this] {
        auto* lvl = CareerLevelData();
        if (lvl && !lvl->Objectives.empty())
            ActivateFinishPoint();
        else
            eng::LogWarning("No Objectives have been defined in the inspector !");
    };
    const std::string tag = "level " + std::to_string(currentLevel);
    if (gm.Objectives > 0 && !lost) {
        advance();
    } else if (gm.Objectives == 0 && !lost) {
        if (levelEndRuns_ > 0) {
            // Won already: a later report (the double-reward offer's answer) only settles
            // what the offer promised, at once, whether the player stays on the panel or not.
            if (isreward) PayReward(WinAmount());
            return;
        }
        // Set before the rest of the win sequence because GameTimer and Update test this status:
        // from here the clock and the elapsed time stand still, so the rating uses the time left
        // at the finish.
        gm.GameStatus = "Complete";
        // With the count at 0 this call normally finds FinishCount equal to the number of
        // objectives, so ActivateFinishPoint just hides the last finish point.
        advance();
        PlayFx(SFX_Elements.LevelCompleteSFX);
        eng::LogInfo(tag + " won");
        // Counted when the sequence is started, not when it ends. OnLevelStatus waits for seconds,
        // and a second report in that time must already find the level ended.
        ++levelEndRuns_;
        StartCoroutine(OnLevelStatus());
        DisableAudio();
    } else if (lost) {
        // The first result stands: a loss reported after a win, or a second loss, starts no
        // further sequence.
        if (levelEndRuns_ > 0) return;
        DisableAudio();
        if (ReasonBased) SetGameOverReason(reasonIndex);
        PlayFx(SFX_Elements.LevelFailedSFX);
        // Checked apart from SetGameOverReason, which is skipped when ReasonBased is off. An index
        // outside States is logged as a number instead of reading past the vector.
        const bool named = reasonIndex >= 0 && static_cast<size_t>(reasonIndex) < States.size();
        eng::LogInfo(tag + " failed: " +
                     (named ? States[static_cast<size_t>(reasonIndex)].Reason
                            : "reason " + std::to_string(reasonIndex)));
        ++levelEndRuns_;
        StartCoroutine(OnLevelStatus());
    }
}

// Runs once per level, started by OnLevelCheck. The status is read after the routine starts, so
// OnLevelCheck has to settle it first. The loss branch ends with co_return; what follows it is the
// win.
eng::Routine KZT_GameController::OnLevelStatus() {
    // Stops the repeating GameTimer call that StartLevelClock set up, so no tick can change the
    // clock while the end sequence waits.
    CancelInvoke();
    auto& gm = GameManager::Instance();
    gm.PauseTimer();
    Show(SFX_Elements.CountDown, false);
    auto& ads = LevelAds::Get();
    std::string level = std::to_string(currentLevel);
    if (gm.GameStatus == "Loose") {
        co_await eng::WaitForSeconds{GameLooseDelay};
        if (ads.CanShowInterstitialAd("Gameplay") && !ads.HideAllAds()) ShowAds("OnComplete");
        Show(Game_Elements.LevelFailed, true);
        if (player) {
            StuntPhysics::Get().SetMaxMotorVolume(*player, 0);
            StuntPhysics::Get().StopMotor(*player);
        }
        AnalyticsEvents::Event("gameplay_failed_" + level, "gameplay_failed_" + level, "failed");
        // The slow-down comes last because the waits above run on game time: at a scale of 0.1 a
        // one-second wait would take ten real seconds. StartRoutine sets the scale back to 1 when
        // the next level starts.
        engine().clock().SetTimeScale(0.1f);
        co_return;
    }
    // Done before the first wait, so the unlock counter in memory is already raised while the
    // panel is still to come. SaveProgress further down stores it together with the coins.
    UpdateLevel();
    co_await eng::WaitForSeconds{1.5f};
    // A player whose double-reward offer has already paid out is spared this interstitial.
    if (ads.CanShowInterstitialAd("Gameplay") && !ads.HideAllAds() && !isreward)
        ShowAds("OnComplete");
    Show(starCam, true);
    Show(uicam, true);
    Show(Game_Elements.carCanvas, false);
    if (gm.currentGameMode == GameMode::GT_STUNTS) {
        bool last = currentLevel == gtStuntsPlayableLevels;
        Show(last ? Game_Elements.FinalComplete : Game_Elements.gtStuntsMode_LevelComplete, true);
        AnalyticsEvents::Event("milestone_complete_" + level, "GT_MODE_complete_" + level,
                               last ? "completed" : "win");
    } else if (currentLevel == PlayableLevels) {
        Show(Game_Elements.FinalComplete, true);
        AnalyticsEvents::Event("milestone_complete_" + level, "Career_complete_" + level,
                               "completed");
    } else {
        Show(WinPanel(), true);
        bool rated = engine().settings().GetInt("Rated", 0) == 1;
        // The rating panel comes up after even levels (2, 4 and so on), unless the stored "Rated"
        // flag is 1 or the player has rated in this session.
        if (currentLevel % 2 == 0 && !rated && !ads.RatedInThisSession()) Show(RateUsPnl, true);
        if (player) StuntPhysics::Get().StopMotor(*player);
        AnalyticsEvents::Event("gameplay_win_" + level, "Career_complete" + level, "win");
    }
    // Comes after the panel is shown, since it plays the stars on that panel and writes the
    // amounts into its texts. It must also come before SaveProgress, because PayReward leaves
    // saving a first payment to this routine.
    GiveRewards();
    if (player) StuntPhysics::Get().SetMaxMotorVolume(*player, 0);
    KZT_SaveLoad::SaveProgress();
    co_await eng::WaitForSeconds{3};
    engine().clock().SetTimeScale(0.1f);
}

// Fills the reason box from States. An index outside the list leaves the box as it was and logs an
// error, so the failed panel still appears, without a reason.
void KZT_GameController::SetGameOverReason(int reasonIndex) {
    if (!States.empty() && reasonIndex >= 0 && static_cast<size_t>(reasonIndex) < States.size()) {
        Show(Game_Elements.ReasonObject, true);
        auto& state = States[static_cast<size_t>(reasonIndex)];
        if (Game_Elements.GameOverLogo) Game_Elements.GameOverLogo->sprite = state.Icon;
        if (Game_Elements.GameOverText) Game_Elements.GameOverText->text = state.Reason;
    } else {
        eng::LogError("Game over reason for index " + std::to_string(reasonIndex) +
                      " does not exist !");
    }
}

void KZT_GameController::DisableAudio() {
    for (auto& loop : SFX_Elements.BGMusicLoops) Show(loop, false);
}

// Raises the unlock counter of the current mode by one step when the level played has reached it.
// With a counter of 3, winning level 3 makes it 4, and replaying level 2 changes nothing. The
// caller must save afterwards.
void KZT_GameController::UpdateLevel() {
    auto& save = Save();
    auto raise = [this](int& counter) {
        if (currentLevel >= counter) counter = SaturatingAdd(counter, 1);
    };
    switch (GameManager::Instance().currentGameMode) {
        case GameMode::GT_STUNTS:
            // Needs an exact match, unlike raise: with the counter at 2, winning level 5 leaves it
            // at 2, where raise would make it 3.
            if (currentLevel == save.GtStuntsModeLevel) save.GtStuntsModeLevel = currentLevel + 1;
            break;
        case GameMode::CAREER:
            raise(save.Level);
            break;
        case GameMode::FREE:
            raise(save.freelvl);
            break;
        case GameMode::TIME_TRIAL:
        // Time trial and monster truck share one counter, so progress in either mode counts for
        // both.
        case GameMode::Monster_Truck:
            raise(save.timelvl);
            break;
        default:
            break;
    }
}

// Gives the full amount the win is worth at this moment, not what is still owed; PayReward takes
// off what was paid. A record of 500 coins gives 500, or 1000 once isreward is set. A missing
// record or a mode without a case gives 0.
int KZT_GameController::WinAmount() {
    auto mode = GameManager::Instance().currentGameMode;
    int amount = 0;
    switch (mode) {
        case GameMode::CAREER:
        case GameMode::TIME_TRIAL:
        case GameMode::Monster_Truck:
        case GameMode::FREE:
            if (auto* lvl = CareerLevelData()) amount = lvl->coinsReward;
            break;
        case GameMode::GT_STUNTS:
            if (auto* lvl = CurrentLevelData()) amount = lvl->coinsReward;
            break;
        default:
            break;
    }
    return isreward ? SaturatingMul(amount, 2) : amount;
}

// The coins paid come from the record's coinsReward through WinAmount. The RewardLevels loop does
// not change that sum: it works out the time percentage, the reward field and the offer text.
void KZT_GameController::GiveRewards() {
    const int amount = WinAmount();
    auto* lvl = CareerLevelData();
    if (lvl && !lvl->RewardLevels.empty()) {
        for (size_t i = 0; i < lvl->RewardLevels.size(); ++i)
            CalculateRewardAmount(static_cast<int>(i));
    } else {
        GameManager::CustomDebugLog("No rewards have been defined in the inspector !");
    }
    PlayWinStars();
    PayReward(amount);
}

// Pays a win once per level; when the doubled reward's video ends after the win was paid,
// the player was promised double, so the rest is paid then (and saved), once. The panel
// shows what was paid and the coins it brought the total to.
void KZT_GameController::PayReward(int amount) {
    // The texts of the win panel on screen (when it is not the one the fields name) as well.
    auto panel = WinPanel();
    // Writes a value to the named field and to the text found under "Box/" in the win panel.
    // Either may be missing, and the other is still filled.
    auto write = [&panel](const eng::Ref<eng::Text>& field, const char* name, int value) {
        if (field) field->text = std::to_string(value);
        eng::Transform* t = panel ? panel->transform().Find(std::string("Box/") + name) : nullptr;
        if (auto* text = t ? t->gameObject().GetComponent<eng::Text>() : nullptr)
            text->text = std::to_string(value);
    };
    write(RewardText, "RewardText", amount);
    // Stops a repeat from paying again. With 500 coins paid, another call for 500 ends here, while
    // a call for 1000 goes on and adds the missing 500. The first call passes even for 0, so that
    // the total is shown and isComplete is set.
    if (isComplete && amount <= paidReward_) return;
    auto& save = Save();
    save.Coins = SaturatingAdd(save.Coins, amount - paidReward_);
    paidReward_ = amount;
    write(TotalRewardText, "TotalRewardText", save.Coins);
    // Remembered before isComplete changes. A first payment is saved by OnLevelStatus; a later one
    // comes after that save, so it has to save for itself.
    const bool settling = isComplete;
    isComplete = true;
    eng::LogInfo("Reward Added : " + std::to_string(amount));
    if (settling) KZT_SaveLoad::SaveProgress();
}

void KZT_GameController::PlayWinStars() {
    if (auto panel = WinPanel())
        if (auto* effect = panel->GetComponentInChildren<WinStarEffect>(true))
            effect->Play(starsCatched);
}

// The one place that maps mode and level to a win panel for the stars and the reward texts. The
// result is empty when the panel's field is not set, so callers have to test it.
eng::Ref<eng::GameObject> KZT_GameController::WinPanel() {
    auto& e = Game_Elements;
    eng::Ref<eng::GameObject> panel;
    switch (GameManager::Instance().currentGameMode) {
        case GameMode::CAREER:
            panel = currentLevel == PlayableLevels ? e.FinalComplete : e.careerLevelComplete;
            break;
        case GameMode::GT_STUNTS:
            panel = currentLevel == gtStuntsPlayableLevels ? e.FinalComplete
                                                           : e.gtStuntsMode_LevelComplete;
            break;
        case GameMode::TIME_TRIAL:
            panel =
                currentLevel == PlayableLevels ? e.FinalComplete : e.timeTrialMode_LevelComplete;
            break;
        case GameMode::FREE:
            panel = e.freeMode_LevelComplete;
            break;
        default:
            panel = e.careerLevelComplete;
            break;
    }
    return panel;
}

// Rates the time left against one band of the record and sets reward and the offer text when it
// fits. It pays nothing. An index out of range or a percentage outside the band leaves reward
// unchanged.
void KZT_GameController::CalculateRewardAmount(int index) {
    auto* lvl = CareerLevelData();
    if (!lvl || index < 0 || static_cast<size_t>(index) >= lvl->RewardLevels.size()) return;
    int limit = lvl->Minutes * 60 + lvl->Seconds;
    // A level without a time limit has no time left to rate: no band applies.
    if (limit <= 0) return;
    // Share of the limit still left, in percent. A limit of 1:30 is 90 seconds, so 45 seconds left
    // gives 50. ActivateLevel fills LevelTime for time trial; in another mode it stays 0 and so
    // does the percentage.
    TimePerct = LevelTime / static_cast<float>(limit) * 100;
    auto& band = lvl->RewardLevels[static_cast<size_t>(index)];
    // The fraction is cut off before the comparison, so 60.9 percent counts as 60 and still fits a
    // band that ends at 60. Both band limits are inclusive.
    int p = static_cast<int>(TimePerct);
    if (p < band.MinTime || p > band.MaxTime) return;
    for (size_t i = 0; i < band.RewardInfo.size(); ++i) {
        auto& info = band.RewardInfo[i];
        if (isreward) {
            reward = 2 * info.RewardAmount;
            if (Countpaneltext)
                Countpaneltext->text =
                    "Watch Video to Get " + std::to_string(200 * info.RewardAmount) + "Coins";
        } else {
            reward = info.RewardAmount;
        }
        GameManager::CustomDebugLog("Reward # " + std::to_string(i) + "-> " +
                                    std::to_string(reward) + " " + RewardTypeName(info.RewardType));
    }
}

void KZT_GameController::ShowAds(std::string_view placeHolder) {
    LevelAds::Get().ShowInterstitial(placeHolder, "Gameplay", true);
}

void KZT_GameController::winner() {
    // The double-reward offer follows a win only.
    if (GameManager::Instance().GameStatus == "Loose") return;
    // Started under a name because nothanks stops the routine by that same string; the two must
    // stay equal.
    StartCoroutine("ShowAds2", ShowAds2());
}

// Shows the offer and its countdown, then asks for the advert. The waits use real time, since
// OnLevelStatus slows the game clock to a tenth. They add up to 3 + 1 + 1 + 2 = 7 seconds from the
// start to the advert.
eng::Routine KZT_GameController::ShowAds2() {
    forad = true;
    co_await eng::WaitForSecondsRealtime{3};
    Show(IIxrewardpnla, true);
    int coins = 0;
    if (auto* lvl = CareerLevelData()) coins = lvl->coinsReward;
    if (Countpaneltext)
        Countpaneltext->text = "Watch Video for " + std::to_string(2 * coins) + " Coins";
    if (afterrewardpaneltext)
        afterrewardpaneltext->text = "You Got " + std::to_string(2 * coins) + " Coins";
    Show(counter, true);
    // Tests the child count first, so a counter with fewer than three children skips steps instead
    // of asking for a child that is not there.
    auto step = [this](int i, bool on) {
        if (counter && counter->transform().childCount() > i)
            counter->transform().GetChild(i).gameObject().SetActive(on);
    };
    co_await eng::WaitForSecondsRealtime{1};
    step(0, false);
    step(1, true);
    co_await eng::WaitForSecondsRealtime{1};
    step(1, false);
    step(2, true);
    co_await eng::WaitForSecondsRealtime{2};
    Show(counter, false);
    Show(IIxrewardpnla, false);
    GameManager::Instance().TaskComplete();
    if (forad) {
        forad = false;
        // The answer can come after this controller is gone, for example when the player has left
        // the level. The callbacks hold a handle and test it, where a captured this could dangle.
        eng::Ref<KZT_GameController> self(this);
        LevelAds::Get().ShowRewardedInterstitial(
            [self] {
                if (self) self->rewardgrant();
            },
            [self] {
                if (self) self->nothanks();
            });
    }
}

// isreward has to be set before TaskComplete: OnLevelCheck pays the doubled sum for a finished
// level only when it finds the flag set.
void KZT_GameController::rewardgrant() {
    isreward = true;
    Show(instruction, true);
    GameManager::Instance().TaskComplete();
}

// Turns the offer down, either during the countdown or as the advert's second answer. With
// isreward false, a later report on a won level pays nothing more.
void KZT_GameController::nothanks() {
    isreward = false;
    forad = false;
    StopCoroutine("ShowAds2");
    Show(IIxrewardpnla, false);
    GameManager::Instance().TaskComplete();
}

void KZT_GameController::Player_Unlock_OnAd() {
    auto& ads = LevelAds::Get();
    if (!ads.IsVideoAvailable()) {
        Show(Adtext, true);
        return;
    }
    eng::Ref<KZT_GameController> self(this);
    // The vehicle is unlocked in the callback, not here, so a request alone gives nothing. The
    // handle guards against the controller being destroyed before the video ends.
    ads.ShowRewardedVideo([self] {
        if (self) self->UnlockNextCar();
    });
}

void KZT_GameController::adtextflse() {
    StartCoroutine(HideAdtextLater());
}

eng::Routine KZT_GameController::HideAdtextLater() {
    co_await eng::WaitForSeconds{1};
    Show(Adtext, false);
}

// Borrows the RewardText field that PayReward writes amounts to, so a payment made later replaces
// this message.
void KZT_GameController::RewadPnl() {
    Show(CompRwdPnl, true);
    if (RewardText) RewardText->text = "Congrats! You have Unlock New Car";
}

// Swaps the live vehicle for the next template in allPlayers during play. The place is chosen from
// three sources in turn; if none of them fits, spawnPos and spawnRot keep their earlier values.
void KZT_GameController::UnlockNextCar() {
    auto& gm = GameManager::Instance();
    // The last vehicle has no next one: nothing to switch to (the offer is hidden there).
    if (static_cast<size_t>(gm.CurrentPlayer + 1) >= allPlayers.size()) {
        eng::LogWarning("UnlockNextCar: no vehicle after " + std::to_string(gm.CurrentPlayer));
        return;
    }
    RewadPnl();
    auto& physics = StuntPhysics::Get();
    auto wheels = player ? physics.Wheels(*player) : std::vector<StuntWheel>{};
    // The current position is used only while the wheel at index 2 touches the ground, so a car in
    // mid-air does not hand its position to the new one. The size test must come before the index.
    if (player && wheels.size() > 2 && wheels[2].grounded) {
        spawnPos = player->transform().position();
        spawnRot = player->transform().rotation();
    } else if (auto* marker = lastSpawnPoint()) {
        spawnPos = marker->transform().position();
        spawnRot = marker->transform().rotation();
    } else if (auto* lvl = CareerLevelData(); lvl && lvl->playerSpawnPoint) {
        spawnPos = lvl->playerSpawnPoint->transform().position();
        spawnRot = lvl->playerSpawnPoint->transform().rotation();
    }
    // The old vehicle is hidden, not destroyed. This has to happen before player is overwritten
    // below, as the handle to it is lost then.
    Show(player, false);
    gm.CurrentPlayer += 1;
    player =
        world().Instantiate(allPlayers[static_cast<size_t>(gm.CurrentPlayer)], spawnPos, spawnRot);
    AnnounceVehicle();
    StartCoroutine(RePositionPlayerDelayed(player, spawnPos, spawnRot));
}

void KZT_GameController::PauseGame() {
    // GameTimer and Update both test this flag, so the countdown and the elapsed time hold until
    // ResumeGame clears it.
    TimerPaused = true;
    LevelAds::Get().ShowInterstitial("OnPause", "Gameplay", true);
    engine().clock().SetTimeScale(0);
    eng::AudioListener::SetPause(true);
    Show(Game_Elements.PauseMenu, true);
}

void KZT_GameController::ResumeGame() {
    engine().clock().SetTimeScale(1);
    eng::AudioListener::SetPause(false);
    TimerPaused = false;
    Show(Game_Elements.PauseMenu, false);
    LevelAds::Get().HideAdaptiveBanner();
    LevelAds::Get().ShowBanner();
}

void KZT_GameController::RetryLevel() {
    Show(Game_Elements.LoadingScreen, true);
    LevelAds::Get().HideBanner();
    LevelAds::Get().HideAdaptiveBanner();
    // Names the scene to open after "LoadingScene", so it is set before the load. CurrentLevel is
    // left alone, which makes the reloaded scene build the same level again.
    LoadingSceneHandler::SceneToLoad = engine().scenes().GetActiveScene().name;
    engine().scenes().LoadScene("LoadingScene");
}

void KZT_GameController::NextLevel() {
    if (currentLevel == PlayableLevels) return;
    // GT stunts has fewer levels than the other modes: past its last one there is no level
    // record to open, so the button does nothing there as well.
    if (GameManager::Instance().currentGameMode == GameMode::GT_STUNTS &&
        currentLevel >= gtStuntsPlayableLevels)
        return;
    auto& gm = GameManager::Instance();
    // The scene itself is reloaded; the level changes because SpecifyCurrentLevel reads this
    // number during the new set-up.
    gm.CurrentLevel += 1;
    Show(Game_Elements.LoadingScreen, true);
    // Puts back the vehicle the level was started with, as UnlockNextCar may have moved
    // CurrentPlayer on during play.
    gm.CurrentPlayer = Selectedplayer;
    LevelAds::Get().HideBanner();
    LevelAds::Get().HideAdaptiveBanner();
    LoadingSceneHandler::SceneToLoad = engine().scenes().GetActiveScene().name;
    engine().scenes().LoadScene("LoadingScene");
}

void KZT_GameController::MainMenu() {
    Show(Game_Elements.LoadingScreen, true);
    LevelAds::Get().HideBanner();
    LevelAds::Get().HideAdaptiveBanner();
    engine().scenes().LoadSceneAsync(SceneName(PreviousScene));
}

void KZT_GameController::OpenURL(const std::string& url) {
    engine().platform().OpenURL(url);
}

void KZT_GameController::OnCoinPicked(int coinsToAdd) {
    // Called before collectedCoins changes, since it needs both ends of the count: with 20 coins
    // and 5 picked up, it runs from 20 to 25.
    if (auto& counterUi = Game_Elements.coinsTextMountainClimbMode)
        counterUi->StartCounting(collectedCoins, SaturatingAdd(collectedCoins, coinsToAdd));
    collectedCoins = SaturatingAdd(collectedCoins, coinsToAdd);
}

// Returns the player to the last checkpoint. Without a player or a marker nothing happens;
// ResetPlayerCar covers the case of no marker.
void KZT_GameController::RepositionPlayer() {
    GameManager::CustomDebugLog("in RepositionPlayer => CP = " +
                                std::to_string(GameManager::Instance().CurrentPlayer));
    auto* marker = lastSpawnPoint();
    if (!player || !marker) return;
    auto& physics = StuntPhysics::Get();
    // The speed is cleared before the move, so the car does not carry its old motion to the
    // checkpoint.
    if (physics.HasBody(*player)) physics.SetVelocity(*player, {});
    StartCoroutine(RePositionPlayerDelayed(player, marker->transform().position(),
                                           marker->transform().rotation()));
}

// Prefers the last checkpoint and falls back to the level's spawn point. In multiplayer without a
// checkpoint the car is stopped but stays where it is.
void KZT_GameController::ResetPlayerCar() {
    if (lastSpawnPoint()) {
        RepositionPlayer();
        return;
    }
    if (!player) return;
    auto& physics = StuntPhysics::Get();
    if (physics.HasBody(*player)) {
        physics.SetVelocity(*player, {});
        physics.SetAngularVelocity(*player, {});
    }
    if (GameManager::Instance().currentGameMode == GameMode::MULTIPLAYER) return;
    if (auto* lvl = CurrentLevelData(); lvl && lvl->playerSpawnPoint)
        StartCoroutine(RePositionPlayerDelayed(player,
                                               lvl->playerSpawnPoint->transform().position(),
                                               lvl->playerSpawnPoint->transform().rotation()));
}

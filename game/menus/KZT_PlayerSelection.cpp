/*
 * Drives the selection scene from vehicle to mode to environment, then loads the next scene. Start
 * brings the vehicles' lock flags in line with the save record before anything is drawn, and
 * UpdateUI redraws the vehicle panel from Players and the index in current. Paging, buying and
 * continuing all work on that index; continuing copies it to GameManager, where the mode handlers
 * also store the chosen mode. Launches end in the LoadScene routine, which keeps its load
 * operation in async so that Update can move the progress bar.
 */
#include "game/menus/KZT_PlayerSelection.h"

#include "game/menus/ModeSelection.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/engine.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "game/core/GameManager.h"
#include "game/core/KZT_SaveLoad.h"
#include "game/core/SaveData.h"
#include "game/menus/MenuCommon.h"
#include "game/menus/MenuServices.h"
#include "game/services/AnalyticsEvents.h"

namespace {

// Switches the whole game object that carries the widget, not just the component; an unset
// reference is ignored.
void ShowWidget(eng::Component* c, bool on) {
    if (c) c->gameObject().SetActive(on);
}

// Makes a gated button pressable and takes its lock cover away.
void Unlock(eng::Button* b) {
    if (!b) return;
    b->interactable = true;
    menus::SetActive(menus::FirstChild(&b->gameObject()), false);
}

}  // namespace

// ---------------------------------------------------------------- scene start, vehicles

void KZT_PlayerSelection::Start() {
    ChooseModeLayout();
    menus::ResetTimeAndAudio(engine());
    if (auto* bar = Selection_UI.FillBar.get()) bar->value = 0;
    menus::SetActive(Selection_UI.LoadingScreen, false);
    // A run without a current record (never loaded, or dropped) loads one before any use.
    if (!GameManager::Instance().Initialized || !SaveData::Instance) InitializeGame();
    // The lock flags must be settled before UpdateUI, which picks the play or buy button from
    // them. A saved list at least as long as Players is read; a shorter one is replaced with the
    // scene's own flags.
    if (SaveData::Instance->players.size() >= Players.size())
        LocalLoadSavedPlayersData();
    else
        LocalSavePlayersData();
    UpdateUI();
    ApplyModeGates();
    if (auto* unlocks = modeUnlocks.get()) {
        unlocks->LocalLoadGameModesData();
        unlocks->CheckGameModesLockStatus();
    }
    auto& ads = MenuServices::Get();
    if (ads.CanShowInterstitialAd("PlayerSelection") && !ads.Switch("HideAllAds")) ShowAds();
    ads.ShowBanner();
    GameManager::CustomDebugLog(std::to_string(engine().settings().GetInt("Level")));
}

void KZT_PlayerSelection::Update() {
    if (engine().IsBackKeyHeld()) StartCoroutine(LoadWithDelayAndCleaning());
    // Only LoadScene sets async, so the bar stays still on the way back to the previous scene.
    // Progress is shown as it is up to 0.9 and as a full bar from there: 0.45 gives 0.45, 0.9
    // gives 1.
    if (async) {
        if (auto* bar = Selection_UI.FillBar.get())
            bar->value = async->progress() >= 0.9f ? 1.0f : async->progress();
    }
}

void KZT_PlayerSelection::InitializeGame() {
    menus::InitializeGame();
}

// Entries are paired by position and the saved name is not compared, so reordering Players would
// hand the lock flags to other vehicles. The double bound lets either list be the longer one.
void KZT_PlayerSelection::LocalLoadSavedPlayersData() {
    const auto& saved = SaveData::Instance->players;
    for (size_t i = 0; i < saved.size() && i < Players.size(); ++i)
        Players[i].Locked = saved[i].Locked;
}

// Rebuilds the whole saved list from Players and writes the progress out, so changes to Locked
// must be made in Players before the call.
void KZT_PlayerSelection::LocalSavePlayersData() {
    std::vector<PlayerSaveableAttributes> out;
    out.reserve(Players.size());
    for (const auto& p : Players) out.push_back({p.Name, p.Locked});
    SaveData::Instance->players = std::move(out);
    KZT_SaveLoad::SaveProgress();
}

// The index may step past the end here; UpdateUI pulls it back. With three vehicles, a press at
// index 2 gives 3, which is clamped to 2 again.
void KZT_PlayerSelection::Next() {
    ++current;
    UpdateUI();
}

void KZT_PlayerSelection::Previous() {
    --current;
    UpdateUI();
}

void KZT_PlayerSelection::UpdateUI() {
    auto& ui = Selection_UI;
    if (SaveData::Instance)
        menus::SetText(ui.availableCashText, std::to_string(SaveData::Instance->Coins));
    if (Players.empty()) return;
    // A key press past either end must not index outside the list.
    current = std::clamp(current, 0, static_cast<int>(Players.size()) - 1);
    const size_t c = static_cast<size_t>(current);
    // Every model is put back on the drop spot at each redraw, and only the current one stays
    // active. Vehicles without a model are skipped but keep their index.
    for (size_t i = 0; i < Players.size(); ++i) {
        eng::GameObject* model = Players[i].PlayerObject.get();
        if (!model) continue;
        if (vehicleDropPosition)
            model->transform().SetPosition(vehicleDropPosition->transform().position());
        model->SetActive(i == c);
    }
    PlayerAttributes& p = Players[c];
    menus::SetText(ui.nameText, p.Name);
    // Each bar takes a fraction of its own full scale: a Speed of 180 fills half of 360, while an
    // Acceleration of 75 fills half of 150.
    if (auto* b = ui.Speed_Bar.get()) b->SetFillAmount(p.Speed / 360.0f);
    if (auto* b = ui.Handling_Bar.get()) b->SetFillAmount(p.Handling / 100.0f);
    if (auto* b = ui.Acceleration_Bar.get()) b->SetFillAmount(p.Acceleration / 150.0f);
    menus::SetText(ui.InfoText, "");
    // Two kinds of vehicle part here. Without a level requirement the stored Locked flag decides
    // between the play button and the buy button with its price; with one, the buy button is
    // always hidden.
    if (p.LevelRequired <= 0) {
        ShowWidget(ui.PlayLevelsBtn.get(), !p.Locked);
        ShowWidget(ui.lockedIndicator.get(), p.Locked);
        ShowWidget(ui.buyBtn.get(), p.Locked);
        if (p.Locked && ui.buyBtn)
            if (auto* price = ui.buyBtn->gameObject().GetComponentInChildren<eng::Text>(true))
                price->text = std::to_string(p.cashPrice);
    } else {
        ShowWidget(ui.buyBtn.get(), false);
        // The flag is worked out afresh from career progress at each redraw, overriding what was
        // loaded. With LevelRequired 10, Level 9 keeps the vehicle locked and Level 10 opens it.
        p.Locked = SaveData::Instance->Level < p.LevelRequired;
        if (p.Locked) menus::SetText(ui.InfoText, p.Info);
        ShowWidget(ui.lockedIndicator.get(), p.Locked);
        ShowWidget(ui.PlayLevelsBtn.get(), !p.Locked);
    }
    // Each arrow disappears at its end of the list; with a single vehicle both are hidden.
    menus::SetActive(ui.PrevBtn, current != 0);
    menus::SetActive(ui.NextBtn, current != static_cast<int>(Players.size()) - 1);
}

void KZT_PlayerSelection::BuyCurrentPlayerWithCashPrice(eng::GameObject* Panel) {
    if (Players.empty()) return;
    PlayerAttributes& p = Players[static_cast<size_t>(current)];
    // A level vehicle is never sold, and an owned one is not sold twice.
    if (p.LevelRequired > 0 || !p.Locked) return;
    // Coins equal to the price are enough and leave a balance of 0. When they fall short, the
    // given panel replaces the vehicle UI and neither the record nor the lock changes.
    if (SaveData::Instance->Coins < p.cashPrice) {
        if (Panel) Panel->SetActive(true);
        menus::SetActive(playerUi, false);
        return;
    }
    GameManager::CustomDebugLog("Current player index: " + std::to_string(current));
    SaveData::Instance->Coins -= p.cashPrice;
    KZT_SaveLoad::SaveProgress();
    // Must be cleared before LocalSavePlayersData, which copies the flags from Players into the
    // record. UpdateUI then shows the new balance and swaps the buy button for the play button.
    p.Locked = false;
    LocalSavePlayersData();
    UpdateUI();
    menus::SetActive(Selection_UI.buyDialog, false);
}

void KZT_PlayerSelection::BackBtn() {
    StartCoroutine(LoadWithDelayAndCleaning());
}

eng::Routine KZT_PlayerSelection::LoadWithDelayAndCleaning() {
    menus::SetActive(Selection_UI.LoadingScreen, true);
    co_await eng::WaitForSeconds{0.5f};
    menus::ReleaseUnusedMemory(engine());
    co_await eng::WaitForSeconds{0.5f};
    engine().scenes().LoadSceneAsync(SceneName(PreviousScene), eng::LoadSceneMode::Single);
}

void KZT_PlayerSelection::ShowAds() {
    MenuServices::Get().ShowInterstitial("PlayerSelection", "PlayerSelection", true);
}

// ---------------------------------------------------------------- mode panel

void KZT_PlayerSelection::ChooseModeLayout() {
    // The new order needs both a present config and its switch; otherwise the old order is shown.
    // Each step shows one entry and hides the one at the same index in the other list, and the
    // size check covers lists of unequal length.
    auto& ads = MenuServices::Get();
    if (ads.ConfigExists() && ads.Switch("NewModesOrder")) {
        for (size_t i = 0; i < NewModesOrder.size(); ++i) {
            menus::SetActive(NewModesOrder[i], true);
            if (i < OldModesOrder.size()) menus::SetActive(OldModesOrder[i], false);
        }
    } else {
        for (size_t i = 0; i < OldModesOrder.size(); ++i) {
            if (i < NewModesOrder.size()) menus::SetActive(NewModesOrder[i], false);
            menus::SetActive(OldModesOrder[i], true);
        }
    }
}

// This only opens modes and never locks one, so a gated button has to start out locked in the
// scene.
void KZT_PlayerSelection::ApplyModeGates() {
    const int L = SaveData::Instance->Level;
    const auto& btns = Selection_UI.ModeSelectionBtns;
    // Indexed by button: the first value is a filler, since the loop starts at 1 and leaves button
    // 0 alone. Level 12 opens buttons 1 and 2 but not 3. Messages 1 to 3 in LockMessage quote the
    // same thresholds and must change with them.
    const int gates[] = {0, 5, 10, 15};
    for (size_t i = 1; i <= 3 && i < btns.size(); ++i)
        if (L >= gates[i]) Unlock(btns[i].get());
    auto& store = engine().settings();
    const std::pair<const char*, eng::Ref<eng::GameObject>*> markers[] = {
        {"Monstermod", &MonsterModeUnlock},
        {"SuperHeroNew", &SuperheroUltimateMode},
        {"ZigZagMode", &ZigZagMode}};
    // Only a stored value of exactly 1 counts. Unlike Unlock, this removes the cover and leaves
    // the button's interactable flag as it is.
    for (const auto& [key, button] : markers)
        if (store.GetInt(key) == 1) menus::SetActive(menus::FirstChild(button->get()), false);
    if (MenuServices::Get().ReturnToModePanel()) menus::SetActive(modeSelectionPanel, true);
}

void KZT_PlayerSelection::onPlayerSelectionNextClick() {
    // Saves the pick outside this scene's controller, before any routine that leads on to the next
    // scene.
    GameManager::Instance().CurrentPlayer = current;
    menus::SetActive(playerSelectionPanel, false);
    auto& ads = MenuServices::Get();
    if (ads.Switch("ModeSelection"))
        StartCoroutine(ModePanelWithAdvert());
    else
        menus::SetActive(modeSelectionPanel, true);
    if (!ads.Switch("Bannerlvlndselection")) ads.HideBanner();
}

eng::Routine KZT_PlayerSelection::ModePanelWithAdvert() {
    menus::SetActive(Selection_UI.LoadingScreen, true);
    // The mode panel is opened under the loading screen, so it is already in place when the
    // overlay goes after the hold. EnvironmentPanelWithAdvert opens its panel only after the hold.
    menus::SetActive(modeSelectionPanel, true);
    ShowAdModSelection();
    co_await eng::WaitForSecondsRealtime{kAdHold};
    menus::SetActive(Selection_UI.LoadingScreen, false);
}

void KZT_PlayerSelection::onModeButtonclick(int num) {
    auto& gm = GameManager::Instance();
    static constexpr GameMode kModes[] = {GameMode::CAREER, GameMode::FREE, GameMode::TIME_TRIAL,
                                          GameMode::GT_STUNTS, GameMode::Monster_Truck};
    // The position in kModes is the number passed in by the button, so 3 selects GT_STUNTS and the
    // order must match the buttons. A number outside 0 to 4 leaves the earlier mode in force.
    if (num >= 0 && num < 5) gm.currentGameMode = kModes[num];
    // Free mode has no environment step: it goes straight to the launch that the environment
    // panel's continue button uses.
    if (gm.currentGameMode == GameMode::FREE) {
        menus::SetActive(modeSelectionPanel, false);
        onEnvironmentNextClick();
        return;
    }
    const bool env = MenuServices::Get().Switch("Envbool");
    GameManager::CustomDebugLog(env ? "True" : "False");
    if (env) {
        StartCoroutine(EnvironmentPanelWithAdvert());
    } else {
        menus::SetActive(modeSelectionPanel, false);
        menus::SetActive(environmentSelectionpanel, true);
    }
}

eng::Routine KZT_PlayerSelection::EnvironmentPanelWithAdvert() {
    menus::SetActive(modeSelectionPanel, false);
    menus::SetActive(Selection_UI.LoadingScreen, true);
    ShowAdEvnselection();
    co_await eng::WaitForSecondsRealtime{kAdHold};
    menus::SetActive(environmentSelectionpanel, true);
    menus::SetActive(Selection_UI.LoadingScreen, false);
}

void KZT_PlayerSelection::onEnvironmentNextClick() {
    StartCoroutine("LoadScene", LoadScene(std::string(SceneName(NextScene))));
}

// Shares the newmod scene with loadscenefornewmodTimer; only currentGameMode tells the two
// launches apart, so it is set before the load starts.
void KZT_PlayerSelection::loadscenefornewmod() {
    GameManager::Instance().currentGameMode = GameMode::Superherostunt;
    StartCoroutine("LoadScene", LoadScene(std::string(SceneName(newmod))));
}

void KZT_PlayerSelection::loadscenefornewmodTimer() {
    GameManager::Instance().currentGameMode = GameMode::SuperHeroTime;
    StartCoroutine("LoadScene", LoadScene(std::string(SceneName(newmod))));
}

void KZT_PlayerSelection::loadsceneForZigZigmod() {
    GameManager::Instance().currentGameMode = GameMode::Zigzag;
    StartCoroutine("LoadScene", LoadScene(std::string(SceneName(zigzag))));
}

void KZT_PlayerSelection::LoadVandor_Mode() {
    AnalyticsEvents::Event("vandor_mode_started", "vandor_mode_started", "started");
    GameManager::Instance().currentGameMode = GameMode::Vandor_Mode;
    // The scene is found by the mode's own name instead of a Scenes entry, so the two names have
    // to stay the same.
    StartCoroutine("LoadScene", LoadScene(std::string(GameModeName(GameMode::Vandor_Mode))));
}

const char* KZT_PlayerSelection::LockMessage(int no) {
    switch (no) {
        case 1:
            return "Clear 5 Levels of Career Mode To Unlock This Mode";
        case 2:
            return "Clear 10 Levels of Career Mode To Unlock This Mode";
        case 3:
            return "Clear 15 Levels of Career Mode To Unlock This Mode";
        case 4:
            return "Clear Super Hero Mode To Unlock This Mode";
        case 5:
            return "Clear 3 Levels of Super Hero Mode To Unlock This Mode";
        case 6:
            return "Clear 1 Level of Super Hero Mode To Unlock This Mode";
        default:
            return nullptr;
    }
}

void KZT_PlayerSelection::ModesLockedAction(int no) {
    menus::SetActive(Selection_UI.ModesLockedMessagePanel, true);
    // A number without a message still opens the panel, with its text left as it was.
    if (const char* msg = LockMessage(no)) menus::SetText(Selection_UI.ModesLockedMessageTxt, msg);
}

void KZT_PlayerSelection::ModesLockedBack() {
    menus::SetActive(Selection_UI.ModesLockedMessagePanel, false);
}

void KZT_PlayerSelection::ShowAdModSelection() {
    MenuServices::Get().ShowInterstitial("ModeSelection", "ModeSelection", true);
}

void KZT_PlayerSelection::ShowAdEvnselection() {
    MenuServices::Get().ShowInterstitial("Envbool", "Envbool", true);
}

// The name is taken by value, since the routine is suspended long after the caller's string is
// gone. The load starts 1 s of game time after the call, or 4 s with LoadingSequence set, and
// memory is released half a second before it.
eng::Routine KZT_PlayerSelection::LoadScene(std::string sceneName) {
    AnalyticsEvents::Event("playerselection_closed", "playerselection_closed", "closed");
    MenuServices::Get().HideBanner();
    menus::SetActive(Selection_UI.LoadingScreen, true);
    if (LoadingSequence) co_await eng::WaitForSeconds{3.0f};
    co_await eng::WaitForSeconds{0.5f};
    menus::ReleaseUnusedMemory(engine());
    co_await eng::WaitForSeconds{0.5f};
    // Stored in the member rather than a local because Update reads the progress from it while
    // this routine waits.
    async = engine().scenes().LoadSceneAsync(sceneName, eng::LoadSceneMode::Single);
    co_await *async;
}

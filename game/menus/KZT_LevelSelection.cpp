/*
 * Builds the level grid of the current game mode and carries a press through to the loading of the
 * next scene. Start picks the panel and copies the unlocked counts, CacheButtons wires that mode's
 * buttons, and LevelsInit then opens or closes them, so the three have to run in this order.
 * PlayLevel stores the chosen level in GameManager and starts LevelStart, which leaves its load
 * handle in `async` for Update to draw the progress bar from.
 */
#include "game/menus/KZT_LevelSelection.h"

#include <algorithm>
#include <charconv>

#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/engine.h"
#include "engine/platform/log.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/core/CP_Handler.h"
#include "game/core/GameManager.h"
#include "game/core/KZT_SaveLoad.h"
#include "game/core/SaveData.h"
#include "game/menus/MenuCommon.h"
#include "game/menus/MenuServices.h"
#include "game/services/AnalyticsEvents.h"

namespace {

// The whole name has to be a number that fits: "12" gives 12, while "12a", an empty name or an
// overflowing one gives nothing.
std::optional<long> LevelNumber(const std::string& name) {
    long v = 0;
    auto [end, err] = std::from_chars(name.data(), name.data() + name.size(), v);
    if (err != std::errc{} || end != name.data() + name.size()) return std::nullopt;
    return v;
}

eng::Text* Label(eng::Button& b) {
    return b.gameObject().GetComponentInChildren<eng::Text>(true);
}

// Hides the button's first child, so the order of children under a level button matters.
void Open(eng::Button& b, const std::string& label) {
    b.interactable = true;
    menus::SetActive(menus::FirstChild(&b.gameObject()), false);
    if (auto* t = Label(b)) t->text = label;
}

void Close(eng::Button& b) {
    b.interactable = false;
    if (auto* t = Label(b)) t->text = "Locked";
}

}  // namespace

void KZT_LevelSelection::Start() {
    if (auto* bar = FillBar.get()) bar->SetFillAmount(0);
    menus::ResetTimeAndAudio(engine());
    menus::SetActive(LoadingScreen, false);
    // A run without a current record (never loaded, or dropped) loads one before any use.
    if (!GameManager::Instance().Initialized || !SaveData::Instance) InitializeGame();
    const GameMode mode = GameManager::Instance().currentGameMode;
    // A mode named in neither branch leaves the panels as the scene has them, and LevelsInit
    // returns early for it as well.
    if (mode == GameMode::GT_STUNTS) {
        menus::SetActive(gt_levelsPanel, true);
        for (auto* p : {&simplePanel, &free_modpnl, &time_modpnl, &monster_modpnl})
            menus::SetActive(*p, false);
        gt_stuntUnlockedLevels = SaveData::Instance->GtStuntsModeLevel;
    } else if (mode == GameMode::CAREER || mode == GameMode::FREE || mode == GameMode::TIME_TRIAL ||
               mode == GameMode::Monster_Truck) {
        menus::SetActive(gt_levelsPanel, false);
        menus::SetActive(simplePanel, mode == GameMode::CAREER);
        menus::SetActive(free_modpnl, mode == GameMode::FREE);
        menus::SetActive(time_modpnl, mode == GameMode::TIME_TRIAL);
        menus::SetActive(monster_modpnl, mode == GameMode::Monster_Truck);
        simpleunlockedlevels = SaveData::Instance->Level;
    }
    CacheButtons();
    LevelsInit();
    updatecashText();
    AnalyticsEvents::Event("levelselection_started", "levelselection_started", "started");
    auto& ads = MenuServices::Get();
    if (ads.CanShowInterstitialAd("LevelSelection") && !ads.Switch("HideAllAds")) ShowAds();
}

void KZT_LevelSelection::Update() {
    if (engine().IsBackKeyHeld()) {
        engine().scenes().LoadScene(SceneName(PreviousScene), eng::LoadSceneMode::Single);
        return;
    }
    // From 0.9 on the bar is shown full; below that it follows the load, so 0.45 fills 0.45.
    if (async && !async->isDone())
        if (auto* bar = FillBar.get())
            bar->SetFillAmount(async->progress() >= 0.9f ? 1.0f : async->progress());
}

void KZT_LevelSelection::InitializeGame() {
    menus::InitializeGame();
}

// Collects the numbered buttons under a container, sorts them and attaches their click handlers. A
// missing container gives an empty list, which the later passes simply walk over.
std::vector<eng::Ref<eng::Button>> KZT_LevelSelection::SortedLevelButtons(
    eng::GameObject* container) {
    std::vector<std::pair<long, eng::Button*>> found;
    if (!container) return {};
    for (eng::Button* b : container->GetComponentsInChildren<eng::Button>(false)) {
        const eng::GameObject& go = b->gameObject();
        if (go.GetComponent<CP_Handler>()) continue;  // a cross-promotion tile, never a level
        auto n = LevelNumber(go.name);
        if (!n) {
            // Grids are authored with numbered buttons; anything else is left unwired.
            eng::LogWarning("Level button without a level number: " + go.name);
            continue;
        }
        found.emplace_back(*n, b);
    }
    // Sorts by value, so 10 follows 9 rather than 1; buttons with equal numbers keep the order
    // they were found in.
    std::stable_sort(found.begin(), found.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<eng::Ref<eng::Button>> out;
    for (size_t i = 0; i < found.size(); ++i) {
        eng::Button* b = found[i].second;
        // The level comes from the place in the sorted list, not from the name: buttons named 1, 2
        // and 4 start levels 1, 2 and 3.
        const int level = static_cast<int>(i) + 1;
        // Listeners add up, so wiring the same buttons twice would also play the click sound
        // twice. They hold a plain `this`, so the component has to live as long as the buttons can
        // be clicked.
        b->onClick.AddListener([this, level] { PlayLevel(level); });
        b->onClick.AddListener([this] {
            if (auto* s = ButtonClick.get()) s->Play();
        });
        out.emplace_back(b);
    }
    return out;
}

// Fills only the current mode's list; the lists of the other modes are left alone.
void KZT_LevelSelection::CacheButtons() {
    switch (GameManager::Instance().currentGameMode) {
        case GameMode::CAREER:
            LevelButtons = SortedLevelButtons(Levelsobjects.get());
            break;
        case GameMode::GT_STUNTS:
            gtLevelButtonslist = SortedLevelButtons(gtStuntLevelsObjects.get());
            break;
        case GameMode::FREE:
            freemodbtn = SortedLevelButtons(freemodobj.get());
            break;
        case GameMode::TIME_TRIAL:
            timeodbtn = SortedLevelButtons(timemodobj.get());
            break;
        case GameMode::Monster_Truck:
            monsterbtn = SortedLevelButtons(monsterobj.get());
            break;
        default:
            break;
    }
}

// Chooses the list, the unlocked count and the playable cap for the mode, then opens or closes
// each button. Needs a current SaveData, which Start has made sure of.
void KZT_LevelSelection::LevelsInit() {
    const GameMode mode = GameManager::Instance().currentGameMode;
    const SaveData& save = *SaveData::Instance;
    std::vector<eng::Ref<eng::Button>>* list = nullptr;
    int unlocked = 0, cap = 0;
    bool numberLabels = true;  // label "n" when Locked, "Level n" otherwise
    bool logUnlocks = true;
    switch (mode) {
        case GameMode::GT_STUNTS:
            list = &gtLevelButtonslist, unlocked = gt_stuntUnlockedLevels, cap = gtPlayableLevels;
            numberLabels = false, logUnlocks = false;
            break;
        case GameMode::CAREER:
            list = &LevelButtons, unlocked = simpleunlockedlevels, cap = PlayableLevels;
            break;
        case GameMode::FREE:
            list = &freemodbtn, unlocked = save.freelvl, cap = freelevelplayable;
            break;
        case GameMode::TIME_TRIAL:
            list = &timeodbtn, unlocked = save.timelvl, cap = timelevelplayable;
            break;
        case GameMode::Monster_Truck:
            list = &monsterbtn, unlocked = save.timelvl, cap = timelevelplayable;
            break;
        default:
            return;
    }
    // With Locked set, the third button reads "3"; without it, or in stunt mode, it reads "Level
    // 3".
    auto label = [&](int n) {
        return (Locked && numberLabels) ? std::to_string(n) : "Level " + std::to_string(n);
    };
    if (Locked) {
        // Closing everything first lets the next loop stop at the first level that stays shut.
        for (auto& r : *list)
            if (auto* b = r.get()) Close(*b);
        for (size_t i = 0; i < list->size(); ++i) {
            const int n = static_cast<int>(i);
            // Both limits apply: with 7 levels unlocked, a cap of 5 and ten buttons, levels 1 to 5
            // open. An unlocked count of 0 opens none.
            if (n >= unlocked || n >= cap) break;
            if (auto* b = (*list)[i].get()) Open(*b, label(n + 1));
        }
    } else if (mode != GameMode::Monster_Truck) {  // monster truck's are left as authored
        for (size_t i = 0; i < list->size(); ++i) {
            eng::Button* b = (*list)[i].get();
            if (!b) continue;
            // With Locked off, saved progress is ignored and only the cap decides.
            if (static_cast<int>(i) < cap) {
                Open(*b, label(static_cast<int>(i) + 1));
                if (logUnlocks) GameManager::CustomDebugLog("Calling unclocking");
            } else {
                Close(*b);
                if (logUnlocks) GameManager::CustomDebugLog("Calling unclocked");
            }
        }
    }
    // Has to come last, since the passes above may open a level that this one must close.
    LockBrokenLevels(*list, mode);
}

// Asks the optional LevelProblem callback about each level; an empty answer means the level may
// stay as it is. Reasons are joined with line breaks, none after the last.
void KZT_LevelSelection::LockBrokenLevels(std::vector<eng::Ref<eng::Button>>& list, GameMode mode) {
    std::string reasons;
    if (LevelProblem) {
        for (size_t i = 0; i < list.size(); ++i) {
            const int n = static_cast<int>(i) + 1;
            const std::string problem = LevelProblem(mode, n);
            if (problem.empty()) continue;
            if (auto* b = list[i].get()) Close(*b);
            reasons += (reasons.empty() ? "" : "\n") +
                       ("Level " + std::to_string(n) + " is locked: " + problem);
        }
    }
    // Runs without a callback too, so the text is cleared when there is nothing to report.
    menus::SetText(LevelProblemText, reasons);
}

// Also writes the progress file, so each visit that reaches it saves, not just refreshes the
// label.
void KZT_LevelSelection::updatecashText() {
    menus::SetText(totalcash, std::to_string(SaveData::Instance->Coins));
    KZT_SaveLoad::SaveProgress();
}

void KZT_LevelSelection::ShowAds() {
    MenuServices::Get().ShowInterstitial("LevelSelection", "LevelSelection", true);
}

void KZT_LevelSelection::PlayLevel(int level) {
    // One level per visit: a second press while loading would start a second load.
    if (starting_) return;
    // Not cleared again here, so the guard holds for the rest of this component's life.
    starting_ = true;
    // Stored before the load starts, so the number is in place when the next scene opens.
    GameManager::Instance().CurrentLevel = level;
    MenuServices::Get().HideBanner();
    menus::SetActive(LoadingScreen, true);
    StartCoroutine("LevelStart", LevelStart());
    AnalyticsEvents::Event("levelselection_closed", "levelselection_clesed", "closed");
}

// The waits add up to 8 seconds with LoadingSequence set and 4 without, before the load even
// begins. The two half seconds count in game time, the others in real time.
eng::Routine KZT_LevelSelection::LevelStart() {
    if (LoadingSequence) co_await eng::WaitForSecondsRealtime{4.0f};
    co_await eng::WaitForSeconds{0.5f};
    menus::ReleaseUnusedMemory(engine());
    co_await eng::WaitForSeconds{0.5f};
    co_await eng::WaitForSecondsRealtime{3.0f};
    // Kept in a member because Update reads it; until this point the handle is not set here and
    // the bar does not move.
    async = engine().scenes().LoadSceneAsync(SceneName(NextScene), eng::LoadSceneMode::Single);
    co_await *async;
}

void KZT_LevelSelection::BackBtn() {
    // Goes into the saved settings because this component is replaced together with its scene.
    engine().settings().SetInt("SHOW_GARAGE", 1);
    engine().settings().Save();
    menus::SetActive(LoadingScreen, true);
    StartCoroutine("GoBack", GoBack());
}

// The same steps as LevelStart with only the two half-second waits. It shares `async`, so the
// progress bar works for the way back too.
eng::Routine KZT_LevelSelection::GoBack() {
    co_await eng::WaitForSeconds{0.5f};
    menus::ReleaseUnusedMemory(engine());
    co_await eng::WaitForSeconds{0.5f};
    async = engine().scenes().LoadSceneAsync(SceneName(PreviousScene), eng::LoadSceneMode::Single);
    co_await *async;
}

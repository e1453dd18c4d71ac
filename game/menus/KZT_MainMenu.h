#pragma once
// The main menu: a spaced-out start (advert, banner, progress, coins, advert pre-loads,
// analytics), then play, quit, rate, more games, reset progress and the daily reminders.
// The back key opens the exit dialogue; the video button shows only while a video is ready.

#include <string>

#include "engine/core/handle.h"
#include "engine/time/routine.h"
#include "game/core/ICoinDisplay.h"
#include "game/core/Scenes.h"

namespace eng {
class GameObject;
class Text;
}  // namespace eng

class KZT_MainMenu : public ICoinDisplay {
public:
    Scenes NextScene = Scenes::PlayerSelection;
    eng::Ref<eng::GameObject> ExitDialogue;
    eng::Ref<eng::GameObject> LoadingScreen;
    eng::Ref<eng::GameObject> videobtn;
    eng::Ref<eng::Text> totalCash;
    // Store addresses (settings): the details page prefix, followed by our package id, and
    // the maker's page of other games.
    std::string rateUsPagePrefix = "market://details?id=";
    std::string moreGamesPage = "market://search?q=pub:Skyvaulter+Games";

    static constexpr const char* kReminderTitle = "Skyvaulter";

    void Start() override;
    void Update() override;

    void PlayBtn();
    void Exit();
    void ShowRateUs();
    void MoreFunBtn();
    void ResetSaveData();
    void DispurseNotifications();
    void updateCoinText() override;

    void InitializeGame();
    void InitializeUI();
    void ShowAds();
    eng::Routine StartGame();
    eng::Routine LoadWithDelayAndCleaning();
    eng::Routine ScheduleNotification(int hours);
    eng::Routine ScheduleNotification2(int hours);
    eng::Routine ScheduleNotification3(int hours);

private:
    eng::Routine Remind(int hours, std::string text);
};

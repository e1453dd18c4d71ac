/*
 * Drives the reward calendar from the claimed flags and last claim time in SaveData. Awake brings
 * the cards and the record into step, then enabling the component runs CheckForAvailebleReward
 * followed by UpdateUi. That order matters: the check sets isRewardAvailable, which UpdateUi turns
 * into button states and either the claim text or a countdown. ClaimReward pays the current day,
 * stamps the time, saves, and runs the same pair again so that the screen follows the new state.
 */
#include "game/core/KZT_DailyRewards.h"

#include <charconv>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/engine.h"
#include "engine/platform/log.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/core/DateTimeText.h"
#include "game/core/GameManager.h"
#include "game/core/Helper.h"
#include "game/core/ICoinDisplay.h"
#include "game/core/KZT_SaveLoad.h"
#include "game/core/Saturating.h"

namespace {

// Shortest text that reads back as the same float: 100 -> "100", 2.5 -> "2.5".
std::string AmountText(float amount) {
    char buf[32];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, amount);
    return ec == std::errc() ? std::string(buf, end) : std::string("0");
}

void SetActive(const eng::Ref<eng::GameObject>& go, bool active) {
    if (go) go->SetActive(active);
}

// Gives null when either the child or its component is missing, so callers test the result and a
// card may lack some of its parts.
template <class W>
W* ChildWidget(eng::GameObject* parent, std::string_view name) {
    eng::GameObject* child = Helper::FindChild(parent, name);
    return child ? child->GetComponent<W>() : nullptr;
}

}  // namespace

void KZT_DailyRewards::Awake() {
    debugNowTime = engine().clock().Now();
    if (!SaveData::Instance) return;
    // An empty saved list means that no calendar has been stored yet, so the cards' own flags are
    // written out; otherwise the saved flags replace them.
    if (SaveData::Instance->dailyRewardsData.rewards.empty())
        LocalSaveDailyRewardsData();
    else
        LocalLoadDailyRewardsData();
    isDebug = false;
    if (closeButton) closeButton->gameObject().SetActive(false);
}

void KZT_DailyRewards::OnEnable() {
    if (initOnEnable) InitDailyRewards();
}

void KZT_DailyRewards::InitDailyRewards() {
    CheckForAvailebleReward();
    UpdateUi();
}

void KZT_DailyRewards::ShowDailyRewardsPanel(bool forceShow) {
    CheckForAvailebleReward();
    UpdateUi();
    // UpdateUi opens the panel by itself when a reward is available; forceShow also opens it while
    // the player still has to wait.
    if (forceShow) SetActive(dailyRewardsPanel, true);
}

void KZT_DailyRewards::AdvanceOneDay() {
    // Moves just the debug time, which NowTime reads while isDebug is set; otherwise the check
    // below still uses the engine clock.
    debugNowTime = AddSeconds(debugNowTime, 24 * 3600);
    CheckForAvailebleReward();
    UpdateUi();
}

eng::LocalDateTime KZT_DailyRewards::NowTime() const {
    return isDebug ? debugNowTime : engine().clock().Now();
}

void KZT_DailyRewards::LocalSaveDailyRewardsData() {
    if (!SaveData::Instance) return;
    auto& saved = SaveData::Instance->dailyRewardsData.rewards;
    // Only the reward list is rebuilt; lastRewardClaimTime in the same record keeps its value.
    // Entries follow the order of the cards, which loading relies on.
    saved.clear();
    for (const KZT_RewardItem& r : rewards) saved.push_back({r.day, r.claimed});
    KZT_SaveLoad::SaveProgress();
}

// Needs a current SaveData::Instance, which Awake tests before calling. Flags are matched by
// position and not by the day label, so reordering the cards would move claims to other days.
void KZT_DailyRewards::LocalLoadDailyRewardsData() {
    const auto& saved = SaveData::Instance->dailyRewardsData.rewards;
    // Stops at the shorter list: with 10 saved entries and 15 cards, the last five cards keep the
    // flags they had.
    for (size_t i = 0; i < saved.size() && i < rewards.size(); ++i)
        rewards[i].claimed = saved[i].isClaimed;
}

void KZT_DailyRewards::SetCardPicture(size_t day, bool claimed) {
    if (day >= rewards.size() || !rewards[day].rewardUiObject) return;
    auto* image = rewards[day].rewardUiObject->GetComponent<eng::Image>();
    if (!image) return;
    // The big card is the fifteenth one, whichever day the pointer is on.
    const bool big = day == kBigCardDay;
    image->sprite = claimed ? (big ? claimedSprite : claimedSpriteSmall)
                            : (big ? unclaimedAvailableSprite : unclaimedAvailableSpriteSmall);
}

void KZT_DailyRewards::CheckForAvailebleReward() {
    if (!SaveData::Instance) return;
    const KZT_DailyRewardsSaveableData& data = SaveData::Instance->dailyRewardsData;
    const auto last = ParseDateTimeText(data.lastRewardClaimTime);
    if (!last) {
        // Keeping the old answer would stop the calendar for good once a claim time no longer
        // reads (one stored by a clock gone wild); the next claim stores one that does.
        GameManager::CustomDebugLog("Error in Dailyreward");
        eng::LogWarning("Daily rewards: the last claim time \"" + data.lastRewardClaimTime +
                        "\" cannot be read; the reward is claimable now");
    }
    // Runs before the unreadable-time exit below, so the current day and the pictures are set in
    // that case too. It stops at the first unclaimed day; pictures of later cards are left alone.
    for (size_t i = 0; i < data.rewards.size(); ++i) {
        if (data.rewards[i].isClaimed) {
            SetCardPicture(i, true);
        } else {
            currentRewardDay = static_cast<int>(i);
            SetCardPicture(i, false);
            break;
        }
    }
    if (!last) {
        isRewardAvailable = true;
        return;
    }
    const int64_t elapsed = SecondsSinceMinimum(NowTime()) - SecondsSinceMinimum(*last);
    // 86399 seconds give 0 days, so the player waits; 86400 give 1 and the reward opens. A clock
    // set back by an hour gives -3600, which also truncates to 0 and waits, while -90000 gives -1
    // and takes the branch below.
    const int64_t days = elapsed / 86400;  // whole days, toward zero
    isRewardAvailable = days > 0;
    if (days < 0) {
        // Claimed more than a day "from now": the clock stood far ahead then (the year 10000)
        // and is back. Waiting for that day would end the calendar for good.
        eng::LogWarning("Daily rewards: the last claim time " + data.lastRewardClaimTime +
                        " lies ahead of the clock; the reward is claimable now");
        isRewardAvailable = true;
    }
    GameManager::CustomDebugLog(
        "DAYS PASSED ==== " + std::to_string(days) +
        "  --- isRewardAvailable = " + (isRewardAvailable ? "True" : "False"));
}

std::string KZT_DailyRewards::RewardText(const KZT_RewardItem& item) {
    switch (item.rewardType) {
        case RewardType::COINS:
            return AmountText(item.rewardAmount) + " " + item.rewardName;
        case RewardType::PLAYER:
            return item.rewardName;
        case RewardType::REMOVE_ADS:
            return "REMOVE ADS";
        case RewardType::UNLOCK_ALL_BIKES:
            return "UNLOCK ALL CARS";
        case RewardType::UNLOCK_EVERYTHING:
            return "UNLOCK EVERYTHING";
    }
    // Reached when rewardType holds a value outside the enum.
    return item.rewardName;
}

std::string KZT_DailyRewards::CollectText(const KZT_RewardItem& item) {
    switch (item.rewardType) {
        case RewardType::UNLOCK_ALL_BIKES:
            return "You've " + item.rewardName;
        case RewardType::PLAYER:
            return "You've Unlocked " + item.rewardName;
        default:
            return "You've Got " + AmountText(item.rewardAmount) + " " + item.rewardName;
    }
}

void KZT_DailyRewards::UpdateUi() {
    SetActive(debugPanel, isDebug);
    // Stops a countdown left from an earlier call, which would otherwise go on writing over
    // timeDueText, including the claim message.
    StopCoroutine("RealtimeCountdown");
    if (isRewardAvailable) {
        SetActive(dailyRewardsPanel, true);
        if (timeDueText) timeDueText->text = "CLAIM YOUR REWARD!";
        if (closeButton) closeButton->gameObject().SetActive(false);
        if (claimBtn) claimBtn->interactable = true;
    } else {
        if (closeButton) closeButton->gameObject().SetActive(true);
        if (claimBtn) claimBtn->interactable = false;
        const auto last =
            SaveData::Instance
                ? ParseDateTimeText(SaveData::Instance->dailyRewardsData.lastRewardClaimTime)
                : std::nullopt;
        // 1440 minutes are the same 24 hours that the check counts as 86400 seconds. No end
        // callback is passed, so reaching zero does not enable claimBtn; that takes another check
        // and UpdateUi.
        if (last)
            Helper::StartRealtimeCountdown(this, *last, 1440.0f,
                                           "COME BACK IN {0} FOR YOUR NEXT REWARD",
                                           timeDueText.get(), nullptr);
    }
    for (size_t i = 0; i < rewards.size(); ++i) {
        eng::GameObject* card = rewards[i].rewardUiObject.get();
        if (!card) continue;
        if (auto* t = ChildWidget<eng::Text>(card, "Text Day"))
            t->text = "DAY " + std::to_string(i + 1);
        if (auto* img = ChildWidget<eng::Image>(card, "Image Reward"))
            img->sprite = rewards[i].rewardImage;
        if (auto* t = ChildWidget<eng::Text>(card, "Text Reward")) t->text = RewardText(rewards[i]);
    }
}

// Expects isRewardAvailable to be true, which UpdateUi expresses by making claimBtn interactable.
void KZT_DailyRewards::ClaimReward() {
    if (!SaveData::Instance) return;
    // currentRewardDay comes from the saved list, which can be longer than the list of cards, so
    // it is checked before indexing.
    if (currentRewardDay < 0 || currentRewardDay >= static_cast<int>(rewards.size())) {
        eng::LogWarning("Daily rewards: no reward for day " + std::to_string(currentRewardDay));
        return;
    }
    KZT_RewardItem& item = rewards[static_cast<size_t>(currentRewardDay)];
    SaveData& record = *SaveData::Instance;
    switch (item.rewardType) {
        case RewardType::COINS:
            record.Coins = SaturatingAdd(record.Coins, SaturatingTruncate(item.rewardAmount));
            // The menu may be absent from the scene; the coins are still written by
            // LocalSaveDailyRewardsData below.
            if (auto* menu = world().FindObjectOfType<ICoinDisplay>()) menu->updateCoinText();
            break;
        case RewardType::PLAYER: {
            // The calendar's vehicle days: the second, seventh and tenth.
            int vehicle = currentRewardDay == 1   ? 1
                          : currentRewardDay == 6 ? 2
                          : currentRewardDay == 9 ? 3
                                                  : -1;
            if (vehicle >= 0 && vehicle < static_cast<int>(record.players.size())) {
                record.players[static_cast<size_t>(vehicle)].Locked = false;
                KZT_SaveLoad::SaveProgress();
            }
            break;
        }
        case RewardType::REMOVE_ADS:
            Helper::RemoveAds();
            break;
        case RewardType::UNLOCK_ALL_BIKES:
            Helper::UnlockAllPlayers();
            KZT_SaveLoad::SaveProgress();
            break;
        case RewardType::UNLOCK_EVERYTHING:
            Helper::UnlockEverything();
            KZT_SaveLoad::SaveProgress();
            break;
    }
    // The flag and the time must both be set before the save, which copies the flags into the
    // record and writes them together with the time. The check that follows reads the record, so
    // running it earlier would find the same day unclaimed.
    item.claimed = true;
    record.dailyRewardsData.lastRewardClaimTime = FormatDateTimeText(NowTime());
    LocalSaveDailyRewardsData();
    // Show the claimed card and start the countdown to the next day at once.
    CheckForAvailebleReward();
    UpdateUi();
    // Normally UpdateUi has just done this. If the stored time does not read back, though, the
    // check reports a reward as available, and these two lines still leave the claim button off
    // and the close button visible.
    if (claimBtn) claimBtn->interactable = false;
    if (closeButton) closeButton->gameObject().SetActive(true);
    // item still refers to the reward just claimed, although currentRewardDay may already have
    // moved on. Listeners run last, after the save and the screen update.
    ShowCollectPanel(item);
    OnRewardClaim.Invoke();
}

void KZT_DailyRewards::ShowCollectPanel(const KZT_RewardItem& item) {
    if (!rewardCollectPanel) return;
    rewardCollectPanel->SetActive(true);
    if (auto* img = ChildWidget<eng::Image>(rewardCollectPanel.get(), "Image Reward"))
        img->sprite = item.rewardImage;
    if (auto* t = ChildWidget<eng::Text>(rewardCollectPanel.get(), "Text Info"))
        t->text = CollectText(item);
}

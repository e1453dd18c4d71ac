#pragma once
// The daily-login calendar: a row of day cards, one reward per day, claimable once every 24
// hours after the last claim, in a fixed order. Its state lives in the progress record's
// dailyRewardsData; the calendar runs on the engine's (injectable) local clock.

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/time/clock.h"
#include "engine/ui/ui_event.h"

namespace eng {
class Button;
class GameObject;
class Text;
}  // namespace eng

enum class RewardType {
    COINS = 0,
    PLAYER = 1,
    REMOVE_ADS = 2,
    UNLOCK_ALL_BIKES = 3,
    UNLOCK_EVERYTHING = 4,
};

struct KZT_RewardItem {
    std::string day;  // the day's label, also its saved name
    std::string rewardName;
    std::string rewardImage;  // picture name
    RewardType rewardType = RewardType::COINS;
    float rewardAmount = 0;
    int playerIndexToUnlock = 0;  // kept; the vehicle unlocked depends on the day
    bool claimed = false;
    // The day's card, with children "Text Day", "Image Reward", "Text Reward"; its own image
    // shows whether the day is claimed or available.
    eng::Ref<eng::GameObject> rewardUiObject;
};

class KZT_DailyRewards : public eng::Component {
public:
    bool isDebug = false;  // forced off when the calendar is created
    bool initOnEnable = true;
    std::vector<KZT_RewardItem> rewards;
    // Card pictures: small for days 1 to 14, big for day 15.
    std::string claimedSpriteSmall, unclaimedAvailableSpriteSmall;
    std::string claimedSprite, unclaimedAvailableSprite;
    eng::Ref<eng::GameObject> debugPanel, dailyRewardsPanel;
    eng::Ref<eng::GameObject> rewardCollectPanel;  // children "Image Reward", "Text Info"
    eng::Ref<eng::Text> timeDueText;
    eng::Ref<eng::Button> claimBtn, closeButton;
    eng::UiEvent<> OnRewardClaim;
    int currentRewardDay = 0;  // the first unclaimed day
    bool isRewardAvailable = false;
    eng::LocalDateTime debugNowTime;  // used instead of the clock while isDebug

    static constexpr int kBigCardDay = 14;  // 0-based: the fifteenth card is the big one

    void Awake() override;
    void OnEnable() override;

    void InitDailyRewards();
    void ShowDailyRewardsPanel(bool forceShow);
    void CheckForAvailebleReward();
    void UpdateUi();
    void ClaimReward();
    void AdvanceOneDay();
    void LocalSaveDailyRewardsData();
    void LocalLoadDailyRewardsData();

    // A card's reward line ("100 COINS", "REMOVE ADS", ...) and the collect panel's text.
    static std::string RewardText(const KZT_RewardItem& item);
    static std::string CollectText(const KZT_RewardItem& item);

private:
    eng::LocalDateTime NowTime() const;
    void SetCardPicture(size_t day, bool claimed);
    void ShowCollectPanel(const KZT_RewardItem& item);
};

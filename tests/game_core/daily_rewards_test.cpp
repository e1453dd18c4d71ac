// The daily calendar: first start, a claim and its countdown, the next day on a moved
// clock, every reward type, and claim times that do not read.

#include <gtest/gtest.h>

#include <climits>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/platform/log.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/core/DateTimeText.h"
#include "game/core/ICoinDisplay.h"
#include "game/core/KZT_DailyRewards.h"
#include "game/core/KZT_SaveLoad.h"
#include "game_core_fixture.h"

using game_core_test::CoreTest;
using Json = nlohmann::ordered_json;

namespace {

// Counts the refreshes a claim asks for. A refresh also writes the save file, so what a test finds
// there after a claim may have been saved from here and not by the calendar itself.
class FakeMainMenu : public ICoinDisplay {
public:
    int refreshes = 0;
    void updateCoinText() override {
        ++refreshes;
        KZT_SaveLoad::SaveProgress();
    }
};

// Leaves claimed at its default and the card object unset; Open attaches the card later.
KZT_RewardItem Day(std::string label, std::string name, std::string image, RewardType type,
                   float amount) {
    KZT_RewardItem item;
    item.day = std::move(label);
    item.rewardName = std::move(name);
    item.rewardImage = std::move(image);
    item.rewardType = type;
    item.rewardAmount = amount;
    return item;
}

// Months count from 1, so 12 is December. Fields not named here keep their defaults.
eng::LocalDateTime At(int y, int mo, int d, int h, int mi, int s) {
    eng::LocalDateTime t;
    t.year = y, t.month = mo, t.day = d, t.hour = h, t.minute = mi, t.second = s;
    return t;
}

// A copyable set of pointers into the current scene. After another Open the older pointers belong
// to the replaced scene, which is why the tests assign the new result over the old one.
struct Calendar {
    KZT_DailyRewards* rewards = nullptr;
    eng::GameObject* panel = nullptr;
    eng::GameObject* collect = nullptr;
    eng::Text* due = nullptr;
    eng::Button* claim = nullptr;
    eng::Button* close = nullptr;
    FakeMainMenu* menu = nullptr;
    std::shared_ptr<int> claimedEvents = std::make_shared<int>(0);  // outlives copies

    // Indexes count from 0 while the labels count from 1, so Card(14) is "Day 15". The card is
    // taken from the component's own list, not from the scene by name.
    eng::GameObject* Card(size_t i) const { return rewards->rewards[i].rewardUiObject.get(); }
    // Reads the image on the card itself, which shows the claimed or available state; the picture
    // of the reward sits on the child "Image Reward".
    std::string CardSprite(size_t i) const { return Card(i)->GetComponent<eng::Image>()->sprite; }
    std::string CardText(size_t i, const char* child) const {
        return Card(i)->FindChild(child)->GetComponent<eng::Text>()->text;
    }
    std::string CollectInfo() const {
        return collect->FindChild("Text Info")->GetComponent<eng::Text>()->text;
    }
};

struct DailyRewardsTest : CoreTest, ::testing::Test {
    eng::LocalDateTime now = At(2026, 12, 23, 10, 0, 0);

    DailyRewardsTest() {
        // The clock asks for the date through this, so assigning to now moves the calendar's date
        // at once. Engine time is separate and advances only with stepped frames.
        engine->clock().SetDateTimeSource([this] { return now; });
    }
    // Plays the part of a new visit: the record in memory is thrown away and read back from the
    // file, so whatever was not saved is lost. Tests that edit the record must do so after this
    // call.
    void Progress() {
        SaveData::Instance = std::make_unique<SaveData>();
        KZT_SaveLoad::LoadProgress();
    }
    // Fifteen days: coins on day 1, a vehicle on day 2, the rest as given.
    Calendar Open(std::vector<KZT_RewardItem> days = {}) {
        // An empty list selects the standard calendar. From day 3 on, the coins are 50 times the
        // day number, so day 3 pays 150 and day 15 pays 750.
        if (days.empty()) {
            days.push_back(Day("Day 1", "COINS", "coin_pile", RewardType::COINS, 100));
            days.push_back(Day("Day 2", "ROVER", "rover", RewardType::PLAYER, 0));
            for (int i = 3; i <= 15; ++i)
                days.push_back(Day("Day " + std::to_string(i), "COINS", "coin_pile",
                                   RewardType::COINS, 50.0f * i));
        }
        Calendar c;
        // No frame is stepped after the load, yet the tests read the calendar as soon as Open
        // returns, so they rely on the component setting itself up during the load.
        Load("MainMenu", [&](eng::SceneBuild& b) {
            auto& w = b.world();
            c.menu = w.Create("MainMenu")->AddComponent<FakeMainMenu>();
            c.panel = w.Create("DailyRewardsPanel");
            // Both panels start hidden, so finding one active later proves that the calendar
            // opened it.
            c.panel->SetActive(false);
            c.collect = w.Create("RewardCollectPanel");
            c.collect->SetActive(false);
            w.Create("Image Reward", &c.collect->transform())->AddComponent<eng::Image>();
            w.Create("Text Info", &c.collect->transform())->AddComponent<eng::Text>();
            c.due = w.Create("TimeDue", &c.panel->transform())->AddComponent<eng::Text>();
            c.claim = w.Create("Claim", &c.panel->transform())->AddComponent<eng::Button>();
            c.close = w.Create("Close", &c.panel->transform())->AddComponent<eng::Button>();
            // The component gets an object of its own, outside the hidden panel it has to open.
            auto* host = w.Create("Calendar");
            for (auto& d : days) {
                auto* card = w.Create("Card " + d.day, &c.panel->transform());
                card->AddComponent<eng::Image>();
                w.Create("Text Day", &card->transform())->AddComponent<eng::Text>();
                w.Create("Image Reward", &card->transform())->AddComponent<eng::Image>();
                w.Create("Text Reward", &card->transform())->AddComponent<eng::Text>();
                // The card must be attached before the list is copied into the component below; a
                // card set afterwards would reach only the local days.
                d.rewardUiObject = card;
            }
            c.rewards = host->AddComponent<KZT_DailyRewards>();
            c.rewards->rewards = days;
            c.rewards->claimedSpriteSmall = "claimed_small";
            c.rewards->unclaimedAvailableSpriteSmall = "available_small";
            c.rewards->claimedSprite = "claimed_big";
            c.rewards->unclaimedAvailableSprite = "available_big";
            c.rewards->dailyRewardsPanel = c.panel;
            c.rewards->rewardCollectPanel = c.collect;
            c.rewards->timeDueText = c.due;
            c.rewards->claimBtn = c.claim;
            c.rewards->closeButton = c.close;
        });
        // The listener holds its own share of the counter, so the count stays valid however often
        // the Calendar is copied or replaced. Each Open begins with a new counter at zero.
        c.rewards->OnRewardClaim.AddListener([count = c.claimedEvents] { ++*count; });
        return c;
    }
    // A missing file reads as "<missing>", which is not JSON, so parsing throws and the test fails
    // instead of comparing against an empty document.
    Json SavedFile() const { return Json::parse(ReadText("SavedGame.json")); }
};

}  // namespace

TEST_F(DailyRewardsTest, FirstStartOffersDayOneAndStoresTheCalendar) {
    Progress();
    Calendar c = Open();
    EXPECT_TRUE(c.rewards->isRewardAvailable);
    EXPECT_EQ(c.rewards->currentRewardDay, 0);
    EXPECT_TRUE(c.panel->activeSelf());
    EXPECT_EQ(c.due->text, "CLAIM YOUR REWARD!");
    EXPECT_TRUE(c.claim->interactable);
    // Without a close button, an open reward has to be claimed before the panel can be left; the
    // claim test below sees the button return.
    EXPECT_FALSE(c.close->gameObject().activeSelf());
    EXPECT_EQ(c.CardSprite(0), "available_small");
    EXPECT_EQ(c.CardText(0, "Text Day"), "DAY 1");
    EXPECT_EQ(c.CardText(0, "Text Reward"), "100 COINS");
    // A vehicle card shows only the name, whereas a coin card puts the amount in front of it.
    EXPECT_EQ(c.CardText(1, "Text Reward"), "ROVER");
    EXPECT_EQ(c.Card(14)->FindChild("Image Reward")->GetComponent<eng::Image>()->sprite,
              "coin_pile");
    // Nothing has been claimed yet, so opening the calendar alone is enough to store all fifteen
    // days. The stored name keeps its original case, although the card shows it in capitals.
    const Json days = SavedFile()["dailyRewardsData"]["rewards"];
    ASSERT_EQ(days.size(), 15u);
    EXPECT_EQ(days[14]["name"], "Day 15");
    EXPECT_EQ(days[0]["isClaimed"], false);
}

TEST_F(DailyRewardsTest, ClaimPaysCountsDownAndTheNextDayOpensADayLater) {
    Progress();
    SaveData::Instance->players = {{"Car", false}, {"Rover", true}, {"Bolt", true}};
    KZT_SaveLoad::SaveProgress();
    Calendar c = Open();
    c.rewards->ClaimReward();

    EXPECT_EQ(SaveData::Instance->Coins, 100);
    EXPECT_EQ(c.menu->refreshes, 1);
    EXPECT_EQ(*c.claimedEvents, 1);
    EXPECT_FALSE(c.claim->interactable);
    EXPECT_TRUE(c.close->gameObject().activeSelf());
    EXPECT_TRUE(c.collect->activeSelf());
    EXPECT_EQ(c.CollectInfo(), "You've Got 100 COINS");
    EXPECT_EQ(c.CardSprite(0), "claimed_small");
    EXPECT_EQ(c.CardSprite(1), "available_small");
    // The date has not moved since the claim, so a full day remains; the text starts one second
    // below it.
    EXPECT_EQ(c.due->text, "COME BACK IN 23:59:59 FOR YOUR NEXT REWARD");
    // Only engine time passes here, as now stays fixed. The countdown therefore runs on stepped
    // frames once it has started: two whole seconds take 23:59:59 to 23:59:57.
    engine->RunFor(2.05);
    EXPECT_EQ(c.due->text, "COME BACK IN 23:59:57 FOR YOUR NEXT REWARD");
    Json saved = SavedFile()["dailyRewardsData"];
    EXPECT_EQ(saved["lastRewardClaimTime"], "2026-12-23T10:00:00");
    EXPECT_EQ(saved["rewards"][0]["isClaimed"], true);
    EXPECT_EQ(SavedFile()["Coins"], 100);

    // A new visit just before the day is over: still closed, and the countdown says so.
    now = At(2026, 12, 24, 9, 59, 50);
    Progress();
    c = Open();
    EXPECT_FALSE(c.rewards->isRewardAvailable);
    EXPECT_EQ(c.rewards->currentRewardDay, 1);
    // Ten seconds remain and the text again shows one less. Hours, minutes and seconds are written
    // without leading zeros, hence 0:0:9.
    EXPECT_EQ(c.due->text, "COME BACK IN 0:0:9 FOR YOUR NEXT REWARD");

    now = At(2026, 12, 24, 10, 0, 0);
    // Exactly 24 hours after the claim the next day is open, so the limit is inclusive. Calling
    // this again re-evaluates the same component without a new scene.
    c.rewards->InitDailyRewards();
    EXPECT_TRUE(c.rewards->isRewardAvailable);
    EXPECT_EQ(c.due->text, "CLAIM YOUR REWARD!");
    c.rewards->ClaimReward();
    EXPECT_FALSE(SaveData::Instance->players[1].Locked);  // the second day's vehicle
    EXPECT_TRUE(SaveData::Instance->players[2].Locked);
    EXPECT_EQ(c.CollectInfo(), "You've Unlocked ROVER");
    // Reading the file back shows that the unlock was saved. The coins stay at 100, since a
    // vehicle day adds none.
    Progress();
    EXPECT_FALSE(SaveData::Instance->players[1].Locked);
    EXPECT_EQ(SaveData::Instance->Coins, 100);
}

TEST_F(DailyRewardsTest, EachRewardTypePaysItsReward) {
    // One claim per case: info is the message shown at once, and check runs on the record after it
    // has been read back from the file.
    struct Case {
        const char* what;
        int day;  // 0-based day being claimed
        KZT_RewardItem item;
        std::function<void(const SaveData&)> check;
        const char* info;
    };
    // Vehicles go by the day and not by the reward's name: day 7 frees players[2] and day 10 frees
    // players[3]. A vehicle on day 4 frees none, though its message still announces one. Coins are
    // cut to whole numbers when paid, so 50.7 adds 50 while the message keeps 50.7.
    const Case cases[] = {
        {"coins truncate", 0, Day("Day 1", "COINS", "", RewardType::COINS, 50.7f),
         [](const SaveData& r) { EXPECT_EQ(r.Coins, 50); }, "You've Got 50.7 COINS"},
        {"vehicle on day seven", 6, Day("Day 7", "BOLT", "", RewardType::PLAYER, 0),
         [](const SaveData& r) {
             EXPECT_TRUE(r.players[1].Locked);
             EXPECT_FALSE(r.players[2].Locked);
         },
         "You've Unlocked BOLT"},
        {"vehicle on day ten", 9, Day("Day 10", "TANK", "", RewardType::PLAYER, 0),
         [](const SaveData& r) { EXPECT_FALSE(r.players[3].Locked); }, "You've Unlocked TANK"},
        {"vehicle on another day unlocks nothing", 3, Day("Day 4", "X", "", RewardType::PLAYER, 0),
         [](const SaveData& r) {
             // Starts at 1 because the first vehicle is unlocked from the outset in this test.
             for (size_t i = 1; i < r.players.size(); ++i) EXPECT_TRUE(r.players[i].Locked);
         },
         "You've Unlocked X"},
        {"no adverts", 2, Day("Day 3", "NO ADS", "", RewardType::REMOVE_ADS, 1),
         [](const SaveData& r) { EXPECT_TRUE(r.RemoveAds); }, "You've Got 1 NO ADS"},
        {"all cars", 4, Day("Day 5", "UNLOCKED ALL CARS", "", RewardType::UNLOCK_ALL_BIKES, 0),
         [](const SaveData& r) {
             // Freeing every vehicle must not touch the adverts setting; only the last case
             // changes both.
             for (auto& p : r.players) EXPECT_FALSE(p.Locked);
             EXPECT_FALSE(r.RemoveAds);
         },
         "You've UNLOCKED ALL CARS"},
        {"everything", 14, Day("Day 15", "EVERYTHING", "", RewardType::UNLOCK_EVERYTHING, 0),
         [](const SaveData& r) {
             for (auto& p : r.players) EXPECT_FALSE(p.Locked);
             EXPECT_EQ(r.Level, 100);
             EXPECT_EQ(r.GtStuntsModeLevel, 50);
             EXPECT_TRUE(r.RemoveAds);
         },
         "You've Got 0 EVERYTHING"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The file left by the previous case has to go first, or its coins, unlocks and claimed
        // days would be loaded into this one.
        KZT_SaveLoad::DeleteProgress();
        Progress();
        SaveData::Instance->players = {{"A", false}, {"B", true}, {"C", true}, {"D", true}};
        std::vector<KZT_RewardItem> days;
        for (int i = 0; i < 15; ++i) {
            days.push_back(Day("Day " + std::to_string(i + 1), "COINS", "", RewardType::COINS, 0));
            // Earlier days are marked claimed both in the items and in the saved list further
            // down. The two have to agree for the calendar to settle on c.day.
            if (i < c.day) days.back().claimed = true;
        }
        days[static_cast<size_t>(c.day)] = c.item;
        for (int i = 0; i < c.day; ++i)
            SaveData::Instance->dailyRewardsData.rewards.push_back(
                {"Day " + std::to_string(i + 1), true});
        for (int i = c.day; i < 15; ++i)
            SaveData::Instance->dailyRewardsData.rewards.push_back(
                {"Day " + std::to_string(i + 1), false});
        Calendar cal = Open(days);
        // Confirms the starting point before the claim, so that a wrong day stops the test here
        // and is not mistaken for a wrong reward.
        ASSERT_EQ(cal.rewards->currentRewardDay, c.day);
        ASSERT_TRUE(cal.rewards->isRewardAvailable);
        cal.rewards->ClaimReward();
        EXPECT_EQ(cal.CollectInfo(), c.info);
        Progress();  // what reached the file
        c.check(*SaveData::Instance);
        EXPECT_TRUE(
            SaveData::Instance->dailyRewardsData.rewards[static_cast<size_t>(c.day)].isClaimed);
    }
}

TEST_F(DailyRewardsTest, ACoinDayOnAFullPurseStopsAtTheTop) {
    Progress();
    // Only 10 coins fit below the limit, so adding 100 directly would overflow a signed int. The
    // total has to stop at INT_MAX and survive the save as well.
    SaveData::Instance->Coins = INT_MAX - 10;
    KZT_SaveLoad::SaveProgress();
    Calendar c = Open();
    c.rewards->ClaimReward();  // day 1: 100 coins
    EXPECT_EQ(SaveData::Instance->Coins, INT_MAX);
    Progress();
    EXPECT_EQ(SaveData::Instance->Coins, INT_MAX);
}

TEST_F(DailyRewardsTest, TheFifteenthCardUsesTheBigPictures) {
    Progress();
    auto& saved = SaveData::Instance->dailyRewardsData.rewards;
    // The first fourteen days are claimed and the fifteenth is open, so both card styles can be
    // compared in one calendar.
    for (int i = 0; i < 15; ++i) saved.push_back({"Day " + std::to_string(i + 1), i < 14});
    Calendar c = Open();
    EXPECT_EQ(c.rewards->currentRewardDay, 14);
    EXPECT_EQ(c.CardSprite(14), "available_big");
    EXPECT_EQ(c.CardSprite(13), "claimed_small");
    c.rewards->ClaimReward();
    EXPECT_EQ(c.CardSprite(14), "claimed_big");
    EXPECT_EQ(c.CardSprite(0), "claimed_small");
    EXPECT_EQ(c.rewards->currentRewardDay, 14);  // all claimed: the pointer stays
}

TEST_F(DailyRewardsTest, ClaimTimesInEitherFormAndOnesThatDoNotRead) {
    struct Case {
        const char* stored;
        bool available;
        bool error;
    };
    // All rows are judged at 10:00 on 23 December 2026. A claim 24 hours old or more opens the
    // day, and one second less keeps it closed. A time lying ahead is tolerated for up to a day at
    // least, as the 23-hour row shows, while one thousands of years ahead is ignored.
    const Case cases[] = {
        {"1/1/0001 12:00:00 AM", true, false},     // a fresh record of the older form
        {"12/22/2026 10:00:01 AM", false, false},  // 23:59:59 ago
        {"12/22/2026 10:00:00 AM", true, false},
        {"2026-12-22T10:00:01", false, false},
        // A claim time that does not read, or one a clock gone far ahead stored, opens the
        // calendar at once instead of closing it for good.
        {"yesterday", true, true},
        {"10000-01-01T00:00:00", true, false},
        {"2026-12-24T09:00:00", false, false},  // 23 h ahead: within a day, still waiting
    };
    GameManager::isShowLogsInMobile = true;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        KZT_SaveLoad::DeleteProgress();
        Progress();
        // Set in memory after the load and before Open, which does not read the file again, so the
        // calendar meets exactly this text.
        SaveData::Instance->dailyRewardsData.lastRewardClaimTime = c.stored;
        eng::LogCapture log;
        Calendar cal = Open();
        EXPECT_EQ(cal.rewards->isRewardAvailable, c.available);
        EXPECT_EQ(log.Contains("Error in Dailyreward"), c.error);
        if (!c.error) {
            EXPECT_TRUE(log.Contains(std::string("--- isRewardAvailable = ") +
                                     (c.available ? "True" : "False")));
            // The rfind call tests for a leading "10000". Only that row may log the message; the
            // one 23 hours ahead must stay silent.
            EXPECT_EQ(log.Contains("lies ahead of the clock; the reward is claimable now"),
                      std::string(c.stored).rfind("10000", 0) == 0);
        } else {
            EXPECT_TRUE(log.Contains("cannot be read; the reward is claimable now"));
        }
    }
}

// Here the clock itself stands in the year 10000, so a five-digit year is no longer far ahead.
// After 23 hours the day is still closed, and after 24 it opens.
TEST_F(DailyRewardsTest, AClaimInTheYear10000IsStoredAndReadLikeAnyOther) {
    now = At(10000, 1, 1, 10, 0, 0);
    Progress();
    Calendar c = Open();
    c.rewards->ClaimReward();
    EXPECT_EQ(SavedFile()["dailyRewardsData"]["lastRewardClaimTime"], "10000-01-01T10:00:00");
    now = At(10000, 1, 2, 9, 0, 0);
    Progress();
    c = Open();
    EXPECT_FALSE(c.rewards->isRewardAvailable);
    now = At(10000, 1, 2, 10, 0, 0);
    c.rewards->InitDailyRewards();
    EXPECT_TRUE(c.rewards->isRewardAvailable);
}

TEST_F(DailyRewardsTest, DebugDayAdvanceUsesItsOwnClock) {
    Progress();
    Calendar c = Open();
    c.rewards->ClaimReward();
    c.rewards->isDebug = true;
    // The date in now stays at the moment of the claim, so the reward can open only through the
    // debug clock. The debug flag is set first, and day index 1 is then on offer.
    c.rewards->AdvanceOneDay();
    EXPECT_TRUE(c.rewards->isRewardAvailable);
    EXPECT_EQ(c.rewards->currentRewardDay, 1);
}

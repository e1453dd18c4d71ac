// Shared helpers: child lookup, the countdown text and its timing, bulk unlocks, and the
// calendar's date-time text.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/physics_system.h"
#include "game/core/DateTimeText.h"
#include "game/core/Helper.h"
#include "game/core/KZT_SaveLoad.h"
#include "game/gen2/Helpernew.h"
#include "game_core_fixture.h"

using game_core_test::CoreTest;

namespace {

// Runs the shared helpers against tables of inputs and expected results, and against small scenes
// where they need objects or colliders. The countdown test fixes the date, lets engine time run
// and gathers the texts and the end times through callbacks. The unlock test reloads the record
// from disk after each helper, which separates what was saved from what changed only in memory.
// The date tests convert between calendar values, text and seconds and compare the results in both
// directions.
struct HelperTest : CoreTest, ::testing::Test {};

// Has no behaviour of its own; it is only the component handed to StartRealtimeCountdown as its
// host.
class Host : public eng::Component {};

// Sets the six date and time members and leaves dayOfWeek as constructed, so a weekday can be
// checked only on a value that a conversion such as AddSeconds has returned.
eng::LocalDateTime At(int y, int mo, int d, int h, int mi, int s) {
    eng::LocalDateTime t;
    t.year = y, t.month = mo, t.day = d, t.hour = h, t.minute = mi, t.second = s;
    return t;
}

}  // namespace

TEST_F(HelperTest, FindChildSearchesDepthFirstFromTheParentIncludingInactive) {
    eng::GameObject *root = nullptr, *a = nullptr, *lockA = nullptr, *deep = nullptr;
    Load("Menu", [&](eng::SceneBuild& b) {
        // The root shares its name with two descendants, so a search that skipped the starting
        // object would return one of them instead.
        root = b.world().Create("Lock");
        a = b.world().Create("A", &root->transform());
        lockA = b.world().Create("Lock", &a->transform());
        auto* hidden = b.world().Create("Hidden", &root->transform());
        hidden->SetActive(false);
        deep = b.world().Create("Deep", &hidden->transform());
        b.world().Create("Lock", &hidden->transform());
    });
    EXPECT_EQ(Helper::FindChild(root, "Lock"), root);        // the parent itself first
    EXPECT_EQ(Helper::FindChildByName(root, "Deep"), deep);  // under an inactive object
    // Starting lower in the tree gives a different match: the search covers only the given object
    // and what lies below it.
    EXPECT_EQ(Helper::FindChild(a, "Lock"), lockA);
    EXPECT_EQ(Helper::FindChild(root, "lock"), nullptr);  // exact names only
    EXPECT_EQ(Helper::FindChild(nullptr, "Lock"), nullptr);
    EXPECT_EQ(Helpernew::FindChildByName(root, "Deep"), deep);
    EXPECT_EQ(Helpernew::FindChild(root, "Missing"), nullptr);
}

TEST_F(HelperTest, CountdownTextIsUnpaddedHoursMinutesSeconds) {
    struct Case {
        const char* format;
        int seconds;
        const char* text;
    };
    // 3600 + 300 + 9 seconds gives 1:5:9 without leading zeros. Hours do not wrap at a day, so 30
    // hours stay 30:0:0. Every placeholder in the format is filled, and a format without one comes
    // back unchanged.
    const Case cases[] = {
        {"{0}", 3600 + 5 * 60 + 9, "1:5:9"},
        {"COME BACK IN {0} FOR YOUR NEXT REWARD", 86399,
         "COME BACK IN 23:59:59 FOR YOUR NEXT REWARD"},
        {"{0}", 0, "0:0:0"},
        {"{0} / {0}", 61, "0:1:1 / 0:1:1"},
        {"no placeholder", 5, "no placeholder"},
        {"{0}", 30 * 3600, "30:0:0"},
    };
    for (const Case& c : cases) EXPECT_EQ(Helper::CountdownText(c.format, c.seconds), c.text);
}

TEST_F(HelperTest, RealtimeCountdownTicksOnceASecondAndDropsTheMinuteFraction) {
    struct Case {
        float minutes;
        int startedSecondsAgo;
        std::string firstText;
        int ticks;  // texts shown before the end action
    };
    // 1.9 minutes is cut to 1, so 60 seconds remain and the texts run from 0:0:59 to 0:0:0, which
    // makes 60. Two minutes started 30 seconds ago leave 90, so the first text is 0:1:29. An
    // infinite length ends at once without showing any text.
    const Case cases[] = {
        {1.9f, 0, "0:0:59", 60},
        {2.0f, 30, "0:1:29", 90},
        {1.0f, 61, "", 0},  // already over: ends at once
        {std::numeric_limits<float>::infinity(), 0, "", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.minutes);
        const eng::LocalDateTime now = At(2026, 12, 23, 10, 0, 0);
        // The source gives the same date however often it is asked, so the time already used up is
        // exactly startedSecondsAgo.
        engine->clock().SetDateTimeSource([now] { return now; });
        Host* host = nullptr;
        Load("Countdown",
             [&](eng::SceneBuild& b) { host = b.world().Create("Host")->AddComponent<Host>(); });
        std::vector<std::string> texts;
        std::vector<double> endedAt;
        // Both callbacks hold references to vectors of this loop pass, so the countdown has to end
        // before the pass does; the check for exactly one end entry confirms that it did.
        Helper::StartRealtimeCountdown(
            host, AddSeconds(now, -c.startedSecondsAgo), c.minutes, "{0}",
            [&](const std::string& s) { texts.push_back(s); },
            [&] { endedAt.push_back(engine->clock().realtimeSinceStartup()); });
        engine->clock().SetTimeScale(0);  // real time runs on while the game is frozen
        // Runs well past the 90 ticks of the longest case, so an end action that fired twice would
        // show up as a second entry.
        engine->RunFor(200);
        engine->clock().SetTimeScale(1);
        ASSERT_EQ(endedAt.size(), 1u);
        EXPECT_EQ(static_cast<int>(texts.size()), c.ticks);
        if (c.ticks > 0) {
            EXPECT_EQ(texts.front(), c.firstText);
            EXPECT_EQ(texts.back(), "0:0:0");
        }
    }
}

TEST_F(HelperTest, BulkUnlocksChangeOnlyTheirMembersAndSave) {
    // Deletes the file first so that nothing carries over from the previous helper. The values set
    // after the load exist only in memory until the helper under test saves, so finding them again
    // after a reload proves that a save took place.
    auto fresh = [] {
        KZT_SaveLoad::DeleteProgress();
        SaveData::Instance = std::make_unique<SaveData>();
        KZT_SaveLoad::LoadProgress();
        SaveData& r = *SaveData::Instance;
        // One vehicle is open and two are locked, and the numbers below all differ, so a member
        // changed by mistake or swapped with another is noticed.
        r.players = {{"A", false}, {"B", true}, {"C", true}};
        r.freelvl = 4, r.timelvl = 5, r.monsterlvl = 6, r.Coins = 9;
    };
    // Replaces the record in memory with what is on disk and returns a copy. Anything not yet
    // saved is lost here.
    auto reloaded = [] {
        SaveData::Instance = std::make_unique<SaveData>();
        KZT_SaveLoad::LoadProgress();
        return *SaveData::Instance;
    };

    fresh();
    Helper::RemoveAds();
    SaveData r = reloaded();
    EXPECT_TRUE(r.RemoveAds);
    EXPECT_TRUE(r.players[1].Locked);

    fresh();
    Helper::UnlockAllPlayers();
    r = reloaded();
    EXPECT_FALSE(r.RemoveAds);
    for (auto& p : r.players) EXPECT_FALSE(p.Locked);

    fresh();
    Helper::UnlockEverything();
    // Has to look at the record in memory before reloaded() replaces it, because the file still
    // holds the vehicles as locked.
    for (auto& p : SaveData::Instance->players) EXPECT_FALSE(p.Locked);
    r = reloaded();  // the vehicles waited for the next save
    EXPECT_EQ(r.Level, 100);
    EXPECT_EQ(r.GtStuntsModeLevel, 50);
    EXPECT_TRUE(r.RemoveAds);
    EXPECT_EQ(r.freelvl, 4);
    EXPECT_EQ(r.timelvl, 5);
    EXPECT_EQ(r.monsterlvl, 6);
    EXPECT_EQ(r.Coins, 9);
    EXPECT_TRUE(r.players[1].Locked);
}

TEST_F(HelperTest, CollisionDirectionFromTheNormal) {
    struct Case {
        eng::Vector3 normal;
        CollisionDirection side;
    };
    // Any non-zero z decides before x is looked at: {1, 0, 1} is FRONT, and {3, -2, -0.1} is BACK
    // although x is far larger. With z at 0 the sign of x picks RIGHT or LEFT. y is ignored, so a
    // purely vertical normal gives NONE.
    const Case cases[] = {
        {{1, 0, 1}, CollisionDirection::FRONT},    {{-1, 5, 0}, CollisionDirection::LEFT},
        {{0, 1, 0}, CollisionDirection::NONE},     {{3, -2, -0.1f}, CollisionDirection::BACK},
        {{0.5f, 9, 0}, CollisionDirection::RIGHT},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Helpernew::FindCollisionDirection(c.normal), c.side)
            << c.normal.x << "," << c.normal.y << "," << c.normal.z;
}

TEST_F(HelperTest, DateTimeTextReadsBothFormsAndRejectsImpossibleDates) {
    struct Case {
        const char* text;
        bool ok;
        eng::LocalDateTime value;
    };
    // In the 12-hour form 12 AM is hour 0, 12 PM stays 12 and 11 PM becomes 23; hour 0 is refused
    // there, as hour 24 is in the other form. February 29 passes in 2024 but not in 2026. A space
    // instead of the T, or a trailing Z, makes the whole text invalid.
    const Case cases[] = {
        {"2026-12-23T10:15:30", true, At(2026, 12, 23, 10, 15, 30)},
        {"0001-01-01T00:00:00", true, At(1, 1, 1, 0, 0, 0)},
        {"1/1/0001 12:00:00 AM", true, At(1, 1, 1, 0, 0, 0)},
        {"12/22/2026 11:05:09 PM", true, At(2026, 12, 22, 23, 5, 9)},
        {"2/29/2024 12:30:00 PM", true, At(2024, 2, 29, 12, 30, 0)},
        {"2026-02-29T00:00:00", false, {}},
        {"2026-12-23T24:00:00", false, {}},
        {"2026-12-23 10:15:30", false, {}},
        {"13/1/2026 1:00:00 AM", false, {}},
        {"1/1/2026 0:00:00 AM", false, {}},
        {"", false, {}},
        {"2026-12-23T10:15:30Z", false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        auto t = ParseDateTimeText(c.text);
        ASSERT_EQ(t.has_value(), c.ok);
        // A rejected text has no value to read, so the member checks below must be skipped.
        if (!c.ok) continue;
        EXPECT_EQ(t->year, c.value.year);
        EXPECT_EQ(t->month, c.value.month);
        EXPECT_EQ(t->day, c.value.day);
        EXPECT_EQ(t->hour, c.value.hour);
        EXPECT_EQ(t->minute, c.value.minute);
        EXPECT_EQ(t->second, c.value.second);
    }
    // One second carries through every member up to the year, and the weekday is worked out anew,
    // counted with Friday as 5.
    const auto t = AddSeconds(At(2026, 12, 31, 23, 59, 59), 1);
    EXPECT_EQ(FormatDateTimeText(t), "2027-01-01T00:00:00");
    EXPECT_EQ(t.dayOfWeek, 5);  // a Friday
    EXPECT_EQ(AddSeconds(At(2024, 3, 1, 0, 0, 0), -1).day, 29);
    // The count starts at midnight on 1 January of year 1, so the next midnight is one day, 86400
    // seconds, later.
    EXPECT_EQ(SecondsSinceMinimum(At(1, 1, 2, 0, 0, 0)), 86400);
}

TEST_F(HelperTest, DateTimeTextHoldsAnyTimeTheClockCanGive) {
    struct Case {
        eng::LocalDateTime t;
        const char* text;
    };
    // Years are padded to at least four digits, with a minus sign put in front of the padding: -44
    // becomes -0044. Longer years are written in full, up to nine digits.
    const Case cases[] = {
        {At(10000, 1, 1, 0, 0, 0), "10000-01-01T00:00:00"},
        {At(9999, 12, 31, 23, 59, 59), "9999-12-31T23:59:59"},
        {At(0, 3, 1, 12, 0, 0), "0000-03-01T12:00:00"},
        {At(-44, 3, 15, 9, 0, 0), "-0044-03-15T09:00:00"},
        {At(999999999, 12, 31, 0, 0, 0), "999999999-12-31T00:00:00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(FormatDateTimeText(c.t), c.text);
        const auto back = ParseDateTimeText(c.text);
        ASSERT_TRUE(back);
        // Compares texts and then second counts, so a year that was cut or wrapped on the way
        // would be caught even if the other members survived.
        EXPECT_EQ(FormatDateTimeText(*back), c.text);
        EXPECT_EQ(SecondsSinceMinimum(*back), SecondsSinceMinimum(c.t));
    }
    // A day after the year 10000 began is a day later, as any other.
    EXPECT_EQ(SecondsSinceMinimum(At(10000, 1, 2, 0, 0, 0)) -
                  SecondsSinceMinimum(At(9999, 12, 31, 0, 0, 0)),
              2 * 86400);
    // Refused in turn: a year of ten digits, a day that February never has, a year with nothing
    // after it, and a doubled sign.
    for (const char* bad :
         {"1000000000-01-01T00:00:00", "10000-02-30T00:00:00", "-10000", "--2026-01-01T00:00:00"})
        EXPECT_FALSE(ParseDateTimeText(bad)) << bad;
}

TEST_F(HelperTest, CollisionDirectionByRayNamesTheSideOfTheObjectHit) {
    engine->AddSystem<eng::PhysicsSystem>();
    eng::GameObject *crate = nullptr, *probe = nullptr, *empty = nullptr;
    Load("Lane", [&](eng::SceneBuild& b) {
        crate = b.world().Create("Crate");
        crate->AddComponent<eng::BoxCollider>();
        probe = b.world().Create("Probe");
        empty = b.world().Create("Empty");
        empty->transform().SetPosition({0, 0, 40});
    });
    Frame();
    struct Case {
        eng::Vector3 from;
        CollisionDirection side;
    };
    // The side belongs to the crate at the origin, not to the probe: a probe at z = -5 meets the
    // crate's BACK, and one at x = 5 its RIGHT. Unlike the lookup by normal, this one also tells
    // TOP from BOTTOM.
    const Case cases[] = {
        {{0, 0, -5}, CollisionDirection::BACK}, {{0, 0, 5}, CollisionDirection::FRONT},
        {{5, 0, 0}, CollisionDirection::RIGHT}, {{-5, 0, 0}, CollisionDirection::LEFT},
        {{0, 5, 0}, CollisionDirection::TOP},   {{0, -5, 0}, CollisionDirection::BOTTOM},
    };
    for (const Case& c : cases) {
        probe->transform().SetPosition(c.from);
        EXPECT_EQ(Helpernew::FindCollisionDirection(crate, probe), c.side)
            << c.from.x << "," << c.from.y << "," << c.from.z;
    }
    probe->transform().SetPosition({10, 0, 10});  // nothing between the probe and the target
    EXPECT_EQ(Helpernew::FindCollisionDirection(empty, probe), CollisionDirection::NONE);
    // A missing target gives the same answer as a ray that meets nothing.
    EXPECT_EQ(Helpernew::FindCollisionDirection(nullptr, probe), CollisionDirection::NONE);
}

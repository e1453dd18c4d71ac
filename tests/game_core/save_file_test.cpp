// The two progress files: exact text form, digest, tamper resets, tolerance of harmless
// edits, and broken files kept aside.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/platform/digest.h"
#include "engine/platform/log.h"
#include "game/core/KZT_SaveLoad.h"
#include "game/core/ProgressFile.h"
#include "game/gen2/KZT_SaveLoadnew.h"
#include "game_core_fixture.h"

using game_core_test::CoreTest;
using Json = nlohmann::ordered_json;

namespace {

// Pins down the exact text of both progress files and what a load does with a file that was
// changed. The digest is taken over the record's own JSON text with an empty digest member, not
// over the bytes of the file, and most tests follow from that. They save a record, edit or replace
// the file, start a new run by loading into a new record, and then look at the warning, the values
// and the file written back. The literal texts below serve both as the expected file and, with the
// placeholder emptied, as the input of the digest.
constexpr const char* kResetWarning = "Save file modification detected, Resetting your progress !";

// The fresh file, with the digest member's value as @HASH@.
const std::string kFreshSaveData = R"({
    "RemoveAds": false,
    "Level": 1,
    "GtStuntsModeLevel": 1,
    "freelvl": 1,
    "timelvl": 1,
    "monsterlvl": 1,
    "Coins": 0,
    "players": [],
    "hashOfSaveData": "@HASH@",
    "dailyRewardsData": {
        "rewards": [],
        "lastRewardClaimTime": "0001-01-01T00:00:00"
    },
    "gameModes": [],
    "environments": []
})";

// Member order and indentation count here, because the digest is computed from this very text. A
// member added, renamed or moved changes the digest of every saved record.
const std::string kFreshSaveDatanew = R"({
    "RemoveAds": false,
    "ModeNo": 1,
    "EasyLevel": 1,
    "TimeLevel": 1,
    "MultiplayerLevel": 1,
    "Coins": 0,
    "ParkingLevel": 1,
    "usevibration": true,
    "BarrierPowerUps": 0,
    "CharacterPowerUps": 0,
    "HammerPowerUps": 0,
    "BarrierPowerUpTutorial": false,
    "CharacterPowerUpTutorial": false,
    "HammerPowerUpTutorial": false,
    "ParkingJamModeCompleted": false,
    "musicOn": true,
    "soundOn": true,
    "rightControl": true,
    "vibrationOn": true,
    "ReverseCam": true,
    "Magnet": false,
    "hashOfSaveDatanew": "@HASH@"
})";

// Works on a copy and replaces the six characters of the placeholder. An empty hash gives the
// digest's input; the digest itself gives the file as stored.
std::string WithHash(std::string text, const std::string& hash) {
    return text.replace(text.find("@HASH@"), 6, hash);
}

// A record a player could have: some coins, vehicles, modes, days.
void FillProgress(SaveData& r) {
    r.Coins = 250;
    r.Level = 7;
    r.timelvl = 3;
    // The quotation marks inside the second name check that escaping survives both the file and
    // the digest.
    r.players = {{"Rover", false}, {"Bolt \"GT\"", true}};
    r.gameModes = {{"CAREER", false, 0}, {"GT_STUNTS", true, 2}};
    r.environments = {{"SUNNY", false}, {"NIGHT", true}};
    r.dailyRewardsData.rewards = {{"Day 1", true}, {"Day 2", false}};
    r.dailyRewardsData.lastRewardClaimTime = "2026-12-20T09:30:00";
}

struct SaveFileTest : CoreTest, ::testing::Test {
    // Acts as a restart: the old record is dropped, and the load fills a new one from the file or
    // creates the file if there is none.
    void FreshRun() {
        SaveData::Instance = std::make_unique<SaveData>();
        KZT_SaveLoad::LoadProgress();
    }
};

}  // namespace

TEST_F(SaveFileTest, FirstRunWritesTheFreshRecordWithItsDigestAndReloadsIt) {
    FreshRun();
    // Worked out from the literal text and not through the game's own serializer, so a change in
    // the format is noticed here.
    const std::string digest = eng::Sha256Hex(WithHash(kFreshSaveData, ""));
    // SHA-256 gives 32 bytes, written as 64 hex digits.
    ASSERT_EQ(digest.size(), 64u);
    EXPECT_EQ(ReadText("SavedGame.json"), WithHash(kFreshSaveData, digest));
    EXPECT_EQ(SaveData::Instance->hashOfSaveData, digest);

    FillProgress(*SaveData::Instance);
    KZT_SaveLoad::SaveProgress();
    eng::LogCapture log;
    FreshRun();
    EXPECT_FALSE(log.Contains(kResetWarning));
    const SaveData& r = *SaveData::Instance;
    EXPECT_EQ(r.Coins, 250);
    EXPECT_EQ(r.Level, 7);
    EXPECT_EQ(r.timelvl, 3);
    ASSERT_EQ(r.players.size(), 2u);
    EXPECT_EQ(r.players[1].Name, "Bolt \"GT\"");
    EXPECT_TRUE(r.players[1].Locked);
    ASSERT_EQ(r.gameModes.size(), 2u);
    EXPECT_EQ(r.gameModes[1].rewardedVideosToWatch, 2);
    EXPECT_TRUE(r.environments[1].locked);
    EXPECT_TRUE(r.dailyRewardsData.rewards[0].isClaimed);
    // The time comes back exactly as the text that was stored.
    EXPECT_EQ(r.dailyRewardsData.lastRewardClaimTime, "2026-12-20T09:30:00");
}

TEST_F(SaveFileTest, DigestInputCarriesAnEmptyDigestNeverTheStoredOne) {
    FreshRun();
    FillProgress(*SaveData::Instance);
    // A leftover digest in memory must not leak into the input: otherwise each save would depend
    // on the one before, and a load could not work out the same value again.
    SaveData::Instance->hashOfSaveData = "something stored";
    const Json input = Json::parse(KZT_SaveLoad::SaveObjectJSON());
    EXPECT_EQ(input.at("hashOfSaveData"), "");
    EXPECT_EQ(input.at("Coins"), 250);
    KZT_SaveLoad::SaveProgress();
    // The input is the same before and after the save, although the save has stored a new digest
    // in the record.
    EXPECT_EQ(SaveData::Instance->hashOfSaveData, eng::Sha256Hex(KZT_SaveLoad::SaveObjectJSON()));

    SaveDatanew::Instance = std::make_unique<SaveDatanew>();
    SaveDatanew::Instance->usevibration = false;
    SaveDatanew::Instance->Coins = 77;
    KZT_SaveLoadnew::SaveProgress();
    const std::string inputNew = KZT_SaveLoadnew::SaveObjectJSON();
    // The digest input shows usevibration as true although the member is false, so this setting
    // never affects the digest. The file itself still gets the real value, as the last check
    // shows.
    EXPECT_EQ(Json::parse(inputNew).at("usevibration"), true);
    EXPECT_EQ(Json::parse(inputNew).at("hashOfSaveDatanew"), "");
    EXPECT_EQ(SaveDatanew::Instance->hashOfSaveDatanew, eng::Sha256Hex(inputNew));
    EXPECT_EQ(Json::parse(ReadText("SavedGameNew.json")).at("usevibration"), false);
}

TEST_F(SaveFileTest, EditedFilesResetOnlyWhenTheRecordChanged) {
    struct Case {
        const char* what;
        // Takes the JSON by value, so an edit may change it freely, and returns text instead of
        // JSON so that a case can also alter the whitespace.
        std::function<std::string(Json)> edit;
        bool resets;
    };
    // What decides is whether the loaded record differs from the signed one. Changed values and a
    // missing or foreign digest reset it; order, whitespace and unknown members disappear when the
    // record is turned back into text, so they do no harm.
    const Case cases[] = {
        {"coins raised",
         [](Json j) {
             j["Coins"] = 99999;
             return j.dump(4);
         },
         true},
        {"vehicle unlocked",
         [](Json j) {
             j["players"][1]["Locked"] = false;
             return j.dump(4);
         },
         true},
        {"claim time moved",
         [](Json j) {
             j["dailyRewardsData"]["lastRewardClaimTime"] = "2000-01-01T00:00:00";
             return j.dump(4);
         },
         true},
        {"digest removed",
         [](Json j) {
             j.erase("hashOfSaveData");
             return j.dump(4);
         },
         true},
        {"digest of another text",
         [](Json j) {
             j["hashOfSaveData"] = eng::Sha256Hex("x");
             return j.dump(4);
         },
         true},
        {"members reordered",
         [](Json j) {
             // ordered_json keeps the order of insertion, so filling a new object from the last
             // key to the first really reverses the members in the file.
             Json r = Json::object();
             std::vector<std::string> keys;
             for (auto& [k, v] : j.items()) keys.push_back(k);
             for (auto k = keys.rbegin(); k != keys.rend(); ++k) r[*k] = j[*k];
             return r.dump(4);
         },
         false},
        {"compact whitespace", [](Json j) { return j.dump(); }, false},
        {"two-space indent and trailing newline", [](Json j) { return j.dump(2) + "\n"; }, false},
        {"unknown member added",
         [](Json j) {
             // The record has no such member, so the load does not take it and it never reaches
             // the digest.
             j["cheat"] = true;
             return j.dump(4);
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Without this, the case would start from the file that the previous one left behind.
        std::filesystem::remove(dir / "SavedGame.json");
        FreshRun();
        FillProgress(*SaveData::Instance);
        KZT_SaveLoad::SaveProgress();
        WriteText("SavedGame.json", c.edit(Json::parse(ReadText("SavedGame.json"))));

        eng::LogCapture log;
        FreshRun();
        EXPECT_EQ(log.Contains(kResetWarning), c.resets);
        // 250 is the amount set by FillProgress, and 0 is that of a fresh record.
        EXPECT_EQ(SaveData::Instance->Coins, c.resets ? 0 : 250);
        EXPECT_EQ(SaveData::Instance->players.size(), c.resets ? 0u : 2u);
        if (c.resets) {  // the fresh record was written back with a valid digest
            const std::string fresh = WithHash(kFreshSaveData, "");
            EXPECT_EQ(ReadText("SavedGame.json"), WithHash(kFreshSaveData, eng::Sha256Hex(fresh)));
        }
    }
}

TEST_F(SaveFileTest, BrokenFilesAreKeptAsideAndTheGameStartsFresh) {
    // In turn: a cut-off object, an empty file, valid JSON that is not an object, bytes that are
    // not valid UTF-8, and very deep nesting.
    const std::string broken[] = {"{\"Coins\": 12", "", "[1, 2, 3]", "\xff\xfe{}",
                                  // Nested past what the game reads: refused before the parse.
                                  "{\"Coins\": 12, \"players\": " + std::string(100000, '[') +
                                      std::string(100000, ']') + "}"};
    // The files set aside pile up during the loop, and each one takes the next free number, so an
    // earlier one is never overwritten.
    std::vector<std::string> asideNames = {"SavedGame.json.corrupt", "SavedGame.json.corrupt.1",
                                           "SavedGame.json.corrupt.2", "SavedGame.json.corrupt.3",
                                           "SavedGame.json.corrupt.4"};
    for (size_t i = 0; i < std::size(broken); ++i) {
        SCOPED_TRACE(i);
        WriteText("SavedGame.json", broken[i]);
        eng::LogCapture log;
        FreshRun();
        // Exactly one warning: a file that cannot be parsed is reported as set aside and does not
        // also count as tampered with.
        EXPECT_EQ(log.Count(eng::LogLevel::Warning), 1);
        EXPECT_TRUE(log.Contains("SavedGame.json.corrupt"));
        EXPECT_EQ(ReadText(asideNames[i]), broken[i]);
        EXPECT_EQ(SaveData::Instance->Coins, 0);
        // A new, valid file replaces the broken one.
        const std::string fresh = WithHash(kFreshSaveData, "");
        EXPECT_EQ(ReadText("SavedGame.json"), WithHash(kFreshSaveData, eng::Sha256Hex(fresh)));
    }
}

TEST_F(SaveFileTest, IllTypedMembersAreNotTakenAndFailTheDigest) {
    FreshRun();
    FillProgress(*SaveData::Instance);
    KZT_SaveLoad::SaveProgress();
    Json j = Json::parse(ReadText("SavedGame.json"));
    j["Coins"] = "lots";
    // A number, but far above the largest int, 2147483647, so it is refused just like the text in
    // Coins.
    j["Level"] = 1e12;
    WriteText("SavedGame.json", j.dump(4));
    eng::LogCapture log;
    FreshRun();
    // The refused members keep their defaults, so the digest is worked out with Coins 0 instead of
    // the signed 250. It cannot match, and the whole record is reset.
    EXPECT_TRUE(log.Contains(kResetWarning));
    EXPECT_EQ(SaveData::Instance->Coins, 0);
    EXPECT_EQ(SaveData::Instance->Level, 1);
}

TEST_F(SaveFileTest, SecondaryFirstRunContentAndDigest) {
    SaveDatanew::Instance = std::make_unique<SaveDatanew>();
    KZT_SaveLoadnew::LoadProgress();
    const std::string digest = eng::Sha256Hex(WithHash(kFreshSaveDatanew, ""));
    EXPECT_EQ(ReadText("SavedGameNew.json"), WithHash(kFreshSaveDatanew, digest));
    // Loading the second record creates only its own file; "<missing>" is what ReadText returns
    // for a file that does not exist.
    EXPECT_EQ(ReadText("SavedGame.json"), "<missing>");
}

TEST_F(SaveFileTest, SecondaryDigestLeavesOutUsevibration) {
    struct Case {
        const char* member;
        Json value;
        bool resets;
    };
    // Every case but the first differs from the signed record: Coins goes from 15 to 40, soundOn
    // from true to false, ModeNo from 1 to 3, and the digest is emptied. usevibration is left out
    // of the digest, so changing it is accepted.
    const Case cases[] = {
        {"usevibration", false, false},  {"Coins", 40, true},
        {"soundOn", false, true},        {"ModeNo", 3, true},
        {"hashOfSaveDatanew", "", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.member);
        std::filesystem::remove(dir / "SavedGameNew.json");
        SaveDatanew::Instance = std::make_unique<SaveDatanew>();
        KZT_SaveLoadnew::LoadProgress();
        SaveDatanew::Instance->Coins = 15;
        KZT_SaveLoadnew::SaveProgress();
        Json j = Json::parse(ReadText("SavedGameNew.json"));
        j[c.member] = c.value;
        WriteText("SavedGameNew.json", j.dump(4));

        eng::LogCapture log;
        SaveDatanew::Instance = std::make_unique<SaveDatanew>();
        KZT_SaveLoadnew::LoadProgress();
        EXPECT_EQ(log.Contains(kResetWarning), c.resets);
        EXPECT_EQ(SaveDatanew::Instance->Coins, c.resets ? 0 : 15);
        if (!c.resets) {
            // The edited setting is really loaded, not merely tolerated: the default would be
            // true.
            EXPECT_FALSE(SaveDatanew::Instance->usevibration);
        }
    }
}

TEST_F(SaveFileTest, EachRecordRejectsTheOthersFile) {
    SaveDatanew::Instance = std::make_unique<SaveDatanew>();
    SaveDatanew::Instance->Coins = 5;
    KZT_SaveLoadnew::SaveProgress();
    // The copied file is valid for the other record, but its digest stands under another member
    // name. Coins exists in both records, and its 5 must not be carried over.
    WriteText("SavedGame.json", ReadText("SavedGameNew.json"));
    eng::LogCapture log;
    FreshRun();
    EXPECT_TRUE(log.Contains(kResetWarning));
    EXPECT_EQ(SaveData::Instance->Coins, 0);
}

TEST_F(SaveFileTest, LoadMessagesGoThroughTheDebugSwitch) {
    GameManager::isShowLogsInMobile = true;
    const std::string path = KZT_SaveLoad::GetSavePath().string();
    {
        eng::LogCapture log;
        // No file exists yet, so this load creates one; the next FreshRun finds it and reports a
        // load instead.
        FreshRun();
        EXPECT_TRUE(log.Contains("New Game Creation Successful --> " + path));
    }
    {
        eng::LogCapture log;
        FreshRun();
        EXPECT_TRUE(log.Contains("Game Load Successful --> " + path));
    }
    // With the switch off, the same successful load must leave no line at all in the log.
    GameManager::isShowLogsInMobile = false;
    eng::LogCapture log;
    FreshRun();
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(SaveFileTest, SavingBeforeAnyRecordIsLoadedNeverOverwritesTheFile) {
    FreshRun();
    FillProgress(*SaveData::Instance);
    KZT_SaveLoad::SaveProgress();
    SaveDatanew::Instance = std::make_unique<SaveDatanew>();
    SaveDatanew::Instance->Coins = 3;
    KZT_SaveLoadnew::SaveProgress();
    // Keeps the exact text of both files, since even a rewrite with default values would destroy
    // progress.
    const std::string before = ReadText("SavedGame.json");
    const std::string beforeNew = ReadText("SavedGameNew.json");

    SaveData::Instance.reset();  // a new run, not yet initialised
    SaveDatanew::Instance.reset();
    eng::LogCapture log;
    KZT_SaveLoad::SaveProgress();
    KZT_SaveLoadnew::SaveProgress();
    // One warning from each of the two saves: with no record in memory they report that and write
    // nothing.
    EXPECT_EQ(log.Count(eng::LogLevel::Warning), 2);
    EXPECT_EQ(ReadText("SavedGame.json"), before);
    EXPECT_EQ(ReadText("SavedGameNew.json"), beforeNew);
}

// A save killed with SIGKILL at any moment leaves, for the next start of the game, the last
// complete save or the one in flight: never an older record, a reset, an empty settings store
// or a mix of two saves. One row per store the game writes; the harness does the killing.

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "crash/kill_harness.h"
#include "engine/engine.h"
#include "engine/platform/log.h"
#include "engine/settings/settings_store.h"
#include "game/RunState.h"
#include "game/core/KZT_SaveLoad.h"
#include "game/core/SaveData.h"
#include "game/gen2/KZT_SaveLoadnew.h"
#include "game/gen2/SaveDatanew.h"
#include "support/headless_engine.h"

namespace {

namespace fs = std::filesystem;
using crash::Loaded;

// The loaders' warnings (a reset, a file kept aside) mean the record is not the one saved.
bool Warned(const eng::LogCapture& log, std::string& why) {
    for (const auto& [level, line] : log.Lines()) {
        if (level != eng::LogLevel::Info) {
            why = line;
            return true;
        }
    }
    return false;
}

// --- SavedGame.json ------------------------------------------------------------------------

// A played record that changes in every member with the counter, and in length, so a file
// cut short or mixed from two saves cannot pass for a whole one.
SaveData ProgressRecord(int n) {
    SaveData r;
    r.RemoveAds = n % 3 == 0;
    r.Level = 1 + n % 40;
    r.GtStuntsModeLevel = 1 + n % 7;
    r.freelvl = 1 + n % 11;
    r.timelvl = 1 + n % 13;
    r.monsterlvl = 1 + n % 5;
    r.Coins = n;
    for (int i = 0; i < 1 + n % 60; ++i)
        r.players.push_back({"Vehicle " + std::to_string(i), (i + n) % 2 == 0});
    for (int i = 0; i < 7; ++i)
        r.dailyRewardsData.rewards.push_back({"Day " + std::to_string(i + 1), i < n % 8});
    r.dailyRewardsData.lastRewardClaimTime = "2026-12-" + std::to_string(10 + n % 18) + "T10:00:00";
    for (const char* mode : {"CAREER", "FREE", "TIME_TRIAL", "GT_STUNTS", "Monster_Truck"})
        r.gameModes.push_back({mode, n % 2 == 0, n % 4});
    for (const char* env : {"SUNNY", "NIGHT", "SNOW"}) r.environments.push_back({env, n % 5 == 0});
    return r;
}

std::function<void(int)> ProgressSaver(const fs::path&) {
    return [](int n) {
        SaveData::Instance = std::make_unique<SaveData>(ProgressRecord(n));
        KZT_SaveLoad::SaveProgress();
    };
}

Loaded LoadProgressFile(const fs::path&) {
    Loaded out;
    eng::LogCapture log;
    SaveData::Instance = std::make_unique<SaveData>();  // as the menus do before loading
    KZT_SaveLoad::LoadProgress();
    SaveData r = *SaveData::Instance;
    out.counter = r.Coins;
    if (Warned(log, out.why)) return out;
    r.hashOfSaveData.clear();  // the loader already checked it against the record
    out.sound = r.Coins > 0 && r.ToJson() == ProgressRecord(r.Coins).ToJson();
    if (!out.sound) out.why = "record differs from save " + std::to_string(r.Coins);
    return out;
}

// --- SavedGameNew.json ---------------------------------------------------------------------

SaveDatanew SecondaryRecord(int n) {
    SaveDatanew r;
    r.RemoveAds = n % 2 == 0;
    r.ModeNo = 1 + n % 5;
    r.EasyLevel = 1 + n % 30;
    r.TimeLevel = 1 + n % 31;
    r.MultiplayerLevel = 1 + n % 32;
    r.Coins = n;
    r.ParkingLevel = 1 + n % 33;
    r.usevibration = n % 3 != 0;  // saved in the file though the digest leaves it out
    r.BarrierPowerUps = n % 9;
    r.CharacterPowerUps = n % 10;
    r.HammerPowerUps = n % 11;
    r.BarrierPowerUpTutorial = n % 4 == 0;
    r.CharacterPowerUpTutorial = n % 4 == 1;
    r.HammerPowerUpTutorial = n % 4 == 2;
    r.ParkingJamModeCompleted = n % 6 == 0;
    r.musicOn = n % 7 != 0;
    r.soundOn = n % 8 != 0;
    r.rightControl = n % 2 == 1;
    r.vibrationOn = n % 5 != 0;
    r.ReverseCam = n % 3 == 1;
    r.Magnet = n % 3 == 2;
    return r;
}

std::function<void(int)> SecondarySaver(const fs::path&) {
    return [](int n) {
        SaveDatanew::Instance = std::make_unique<SaveDatanew>(SecondaryRecord(n));
        KZT_SaveLoadnew::SaveProgress();
    };
}

Loaded LoadSecondaryFile(const fs::path&) {
    Loaded out;
    eng::LogCapture log;
    SaveDatanew::Instance = std::make_unique<SaveDatanew>();
    KZT_SaveLoadnew::LoadProgress();
    SaveDatanew r = *SaveDatanew::Instance;
    out.counter = r.Coins;
    if (Warned(log, out.why)) return out;
    r.hashOfSaveDatanew.clear();
    out.sound = r.Coins > 0 && r.ToJson() == SecondaryRecord(r.Coins).ToJson();
    if (!out.sound) out.why = "record differs from save " + std::to_string(r.Coins);
    return out;
}

// --- settings.json -------------------------------------------------------------------------

constexpr int kBestTimes = 40;

std::vector<std::string> SettingsKeys() {
    std::vector<std::string> keys = {"saveCounter", "musicVolume", "lastVehicle"};
    for (int i = 0; i < kBestTimes; ++i) keys.push_back("bestTime" + std::to_string(i));
    return keys;
}

// Sets or deletes every key, so the store holds exactly save n's values whatever it held.
void ApplySettings(eng::SettingsStore& store, int n) {
    store.SetInt("saveCounter", n);
    store.SetFloat("musicVolume", static_cast<float>(n % 101) / 100.f);
    store.SetString("lastVehicle", "Vehicle" + std::string(static_cast<size_t>(n % 50), '*'));
    for (int i = 0; i < kBestTimes; ++i) {
        const std::string key = "bestTime" + std::to_string(i);
        if (i < n % kBestTimes) {
            store.SetInt(key, 1000 * i + n);
        } else {
            store.DeleteKey(key);
        }
    }
}

fs::path SettingsFile(const fs::path& dataDir) {
    return dataDir / "settings.json";  // where the engine keeps the player's store
}

std::function<void(int)> SettingsSaver(const fs::path& dataDir) {
    // Loaded once, as at the start of the game, then changed and saved again and again.
    auto store = std::make_shared<eng::SettingsStore>(SettingsFile(dataDir));
    return [store](int n) {
        ApplySettings(*store, n);
        store->Save();
    };
}

Loaded LoadSettingsFile(const fs::path& dataDir) {
    Loaded out;
    eng::LogCapture log;
    const eng::SettingsStore store(SettingsFile(dataDir));  // what the engine builds at start
    out.counter = store.GetInt("saveCounter", 0);
    if (Warned(log, out.why)) return out;
    eng::SettingsStore expected{fs::path()};
    ApplySettings(expected, out.counter);
    out.sound = out.counter > 0;
    for (const std::string& key : SettingsKeys()) {
        out.sound = out.sound && store.HasKey(key) == expected.HasKey(key) &&
                    store.GetInt(key, -1) == expected.GetInt(key, -1) &&
                    store.GetFloat(key, -1.f) == expected.GetFloat(key, -1.f) &&
                    store.GetString(key, "-") == expected.GetString(key, "-");
    }
    if (!out.sound) out.why = "values differ from save " + std::to_string(out.counter);
    return out;
}

// --- the table -----------------------------------------------------------------------------

const crash::Store kStores[] = {
    {"Progress", KZT_SaveLoad::kFileName, ProgressSaver, LoadProgressFile},
    {"Settings", "settings.json", SettingsSaver, LoadSettingsFile},
    {"Secondary", KZT_SaveLoadnew::kFileName, SecondarySaver, LoadSecondaryFile},
};

// A headless engine (the save services find the data folder through it) on a scratch folder.
class KillDuringSave : public ::testing::TestWithParam<crash::Store> {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() /
               ("skv-crash-" + std::string(GetParam().name) + "-" + std::to_string(::getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        ResetRunState();
        engine_ = std::make_unique<eng::Engine>(test_support::HeadlessOptions(dir_));
    }
    void TearDown() override {
        engine_.reset();
        ResetRunState();
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }

    crash::Tally Run(const crash::Options& options) {
        const crash::Tally t = crash::RunKillRounds(GetParam(), dir_, options);
        std::printf(
            "[ %s%s ] %d rounds: previous %d, new %d, other %d; killed inside the atomic write %d; "
            "temporaries left after the load %d; one save %.0f us (first %.0f us), kills spread "
            "over %.0f us\n",
            GetParam().name, options.tornRewrite ? ", torn rewrite" : "", options.rounds,
            t.previous, t.next, t.other, t.killedInWrite, t.leftovers, t.saveMicros,
            t.firstSaveMicros, t.spreadMicros);
        for (const std::string& s : t.otherSamples) std::printf("    other: %s\n", s.c_str());
        return t;
    }

    fs::path dir_;
    std::unique_ptr<eng::Engine> engine_;
};

TEST_P(KillDuringSave, EveryLoadFindsThePreviousOrTheNewRecord) {
    crash::Options options;
    options.rounds = crash::RoundsFromEnvironment(1000);
    const crash::Tally t = Run(options);
    ASSERT_EQ(t.error, "");
    RecordProperty("previous", t.previous);
    RecordProperty("new", t.next);
    RecordProperty("other", t.other);
    RecordProperty("killedInWrite", t.killedInWrite);
    EXPECT_EQ(t.other, 0) << t.otherSamples.front();
    EXPECT_EQ(t.previous + t.next + t.other, options.rounds);
    // Kills must really hit the writes, or a zero above would prove little: about half do on
    // a disk, where the flushes take most of a save, and one in four to ten in memory.
    EXPECT_GT(t.killedInWrite, options.rounds / 20);
    // A killed save's temporary is cleared by the next load instead of piling up.
    EXPECT_EQ(t.leftovers, 0);
}

// The same rounds against a saver that rewrites the file in place: the counting must see it.
TEST_P(KillDuringSave, AWriterWithoutTheRenameIsCaught) {
    crash::Options options;
    options.rounds = 200;
    options.tornRewrite = true;
    const crash::Tally t = Run(options);
    ASSERT_EQ(t.error, "");
    EXPECT_GT(t.other, 0);
}

INSTANTIATE_TEST_SUITE_P(Stores, KillDuringSave, ::testing::ValuesIn(kStores),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace

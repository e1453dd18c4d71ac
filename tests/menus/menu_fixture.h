#pragma once
// A headless engine with input, tweens and audio, the game's build list with a stand-in
// gameplay scene, and the run-wide game state cleared, so each test starts like a fresh run.
// Device facts are set explicitly (memory, network).

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "content/build_list.h"
#include "engine/anim/tween_system.h"
#include "engine/audio/audio_system.h"
#include "engine/core/game_object.h"
#include "engine/engine.h"
#include "engine/input/input_system.h"
#include "engine/services/local_notifications.h"
#include "game/RunState.h"
#include "game/ads/AdsConfigManager.h"
#include "game/ads/MyAdsManagernew.h"
#include "game/core/GameManager.h"
#include "game/core/KZT_SaveLoad.h"
#include "game/core/SaveData.h"
#include "game/menus/KZT_LevelSelection.h"
#include "game/menus/LoadingSceneHandler.h"
#include "game/menus/MenuServices.h"
#include "game/menus/SoundsContinuer.h"
#include "game/services/AnalyticsEvents.h"
#include "game/services/ScreenFader.h"
#include "support/headless_engine.h"

namespace menus_test {

inline std::filesystem::path ScratchDir() {
    return test_support::FreshDir("menus");
}

// Counts how often the stand-in gameplay scene started.
class GameplayProbe : public eng::Component {
public:
    static inline int starts = 0;
    void Start() override { ++starts; }
};

// What the menus asked of the ads facade and the reminder service.
struct ServiceLog {
    std::vector<std::string> interstitials;  // placement names
    int bannersShown = 0, bannersHidden = 0;
    std::vector<std::function<void()>> pendingRewards;
    std::vector<MenuReminder> reminders;
};

struct MenuRun {
    std::filesystem::path dir = ScratchDir();
    std::unique_ptr<eng::Engine> engine;
    eng::InputSystem* input = nullptr;
    ServiceLog log;
    bool videoReady = false;
    std::vector<std::string> switchesOn;
    int testScene = -1;  // a build index past the game's list, for a test's own scene

    explicit MenuRun(int memoryMB = 4096) {
        ResetRun();
        auto o = test_support::HeadlessOptions(dir);
        o.platform.memoryMbOverride = memoryMB;
        engine = std::make_unique<eng::Engine>(o);
        input = &engine->AddSystem<eng::InputSystem>();
        engine->AddSystem<eng::TweenSystem>();
        engine->AddSystem<eng::AudioSystem>(true);
        content::RegisterBuildList(engine->scenes());
        content::ReplaceBuildEntry(engine->scenes(), "GamePlay", [](eng::SceneBuild& b) {
            b.world().Create("Probe")->AddComponent<GameplayProbe>();
        });
        testScene = engine->scenes().sceneCountInBuildSettings();
        WireServices();
    }
    ~MenuRun() {
        engine->Shutdown();
        engine.reset();
        ResetRun();
        std::filesystem::remove_all(dir);
    }
    static void ResetRun() {
        ResetRunState();
        GameplayProbe::starts = 0;
    }
    void WireServices() {
        auto& m = MenuServices::Get();
        m.ShowBanner = [this] { ++log.bannersShown; };
        m.HideBanner = [this] { ++log.bannersHidden; };
        m.AdsManagerExists = [] { return true; };
        m.ConfigExists = [] { return true; };
        m.ShowInterstitial = [this](const std::string& p, const std::string&, bool) {
            log.interstitials.push_back(p);
        };
        m.CanShowInterstitialAd = [](const std::string&) { return true; };
        m.Switch = [this](const std::string& n) {
            return std::find(switchesOn.begin(), switchesOn.end(), n) != switchesOn.end();
        };
        m.IsVideoAvailable = [this] { return videoReady; };
        m.ShowRewardedVideo = [this](std::function<void()> r) { log.pendingRewards.push_back(r); };
        m.ScheduleReminder = [this](const MenuReminder& r) { log.reminders.push_back(r); };
    }
    // Progress as if saved by earlier play; the splash's loading is taken as done. Today's
    // daily reward counts as claimed unless asked otherwise, so its calendar stays closed.
    SaveData& Progress(int level = 1, int coins = 0, bool dailyRewardClaimedToday = true) {
        SaveData::Instance = std::make_unique<SaveData>();
        SaveData::Instance->Level = level;
        SaveData::Instance->Coins = coins;
        if (dailyRewardClaimedToday)
            SaveData::Instance->dailyRewardsData.lastRewardClaimTime =
                eng::FormatLocalDateTime(engine->clock().Now());
        KZT_SaveLoad::SaveProgress();
        GameManager::Instance().Initialized = true;
        return *SaveData::Instance;
    }
    // Opens a scene of the build list by its name, at once.
    void Open(const std::string& scene) { Open(engine->scenes().BuildIndexOf(scene)); }
    void Open(int buildIndex) {
        engine->scenes().LoadImmediately(buildIndex);
        Frame();
    }
    void Frame() { engine->Step(1.0 / 60); }
    void Run(double seconds) { engine->RunFor(seconds); }
    // A press through the same path a finger takes, then one frame.
    void Click(const std::string& name) {
        input->QueueClick(name);
        Frame();
        Frame();
    }
    std::string ActiveScene() const { return engine->scenes().GetActiveScene().name; }
    eng::GameObject* Find(const std::string& name) const {
        for (eng::GameObject* go : engine->world().AllObjects())
            if (go->name == name) return go;
        return nullptr;
    }
    template <class T>
    T* FindComponent() const {
        return engine->world().FindObjectOfType<T>();
    }
    bool Active(const std::string& name) const {
        auto* go = Find(name);
        return go && go->activeInHierarchy();
    }
};

}  // namespace menus_test

/*
 * Gives a test one whole run in a single object. AdsWorld resets the game's statics, builds an
 * engine over a folder, adds the two services and loads a boot scene, all from a WorldSetup that
 * has to be filled in beforehand. The test then steps time with Run and observes through the
 * network's history, the components' state and its own marks. The statics are shared by the whole
 * process, so building a second world replaces the save record of the first.
 */
#pragma once
// A headless engine with the ad network and remote-configuration stand-ins plugged in and a
// first scene holding the run-wide advert components, as the boot scene does.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/engine.h"
#include "engine/platform/atomic_file.h"
#include "engine/platform/log.h"
#include "engine/services/ad_network.h"
#include "engine/services/remote_config.h"
#include "game/RunState.h"
#include "game/ads/AdsConfigManager.h"
#include "game/ads/KZT_AdsManager.h"
#include "game/ads/MyAdsManagernew.h"
#include "game/ads/RateUsPanelHandler.h"
#include "game/ads/WarmHotStartManager.h"
#include "game/core/GameManager.h"
#include "game/core/SaveData.h"
#include "support/headless_engine.h"

namespace ads_test {

inline std::filesystem::path FreshDir(const std::string& tag) {
    // The prefix separates these folders from those other suites make with the same tag.
    return test_support::FreshDir("ads-" + tag);
}

// Every switch the remote document can carry, on.
inline const char* kAllOnDocument = R"({
  "BannerShow": true, "HideAllAds": false, "MainMenu": true, "ModeSelection": true,
  "MapSelection": true, "LevelSelection": true, "PlayerSelection": true, "Gameplay": true,
  "OnPause": true, "OnComplete": true, "OnFailed": true, "AppOpenSplash": false,
  "CanShowCP": true, "Openappnew": true, "EnvoEnvironmentSelection": true,
  "isWarmUpStartEnabled": true, "SuperHeroModeAdSkipCount": 3, "Envbool": true,
  "Bannerlvlndselection": true, "CanShowAdAfterEachVecicle": true, "AdaptiveBanner": true,
  "NewModesOrder": true })";

// One test case's conditions. The defaults describe a device with network, test adverts and each
// advert component present, so a test names only what differs.
struct WorldSetup {
    int memoryMb = 4096;
    bool network = true;
    AdType adType = AdType::TestAds;
    bool withConfig = true;
    bool withManager = true;
    bool withWarmStart = true;
    // RunUntilReady waits this long plus a fixed 0.85 s, 1.85 s by default.
    double loadLatency = 1.0;                     // seconds, every advert load
    // RunUntilReady does not read this value, so a test with a slower fetch has to run longer by
    // itself.
    double remoteLatency = 0.5;                   // seconds, the remote fetch
    std::string remoteDocument = kAllOnDocument;  // empty: no document file at all
    bool persistSettings = false;
    std::filesystem::path dir;  // empty: a fresh one
    bool removeAdsSaved = false;
};

// A fresh run with the diagnostic log switch on (the advert code logs what it does) and an
// empty save record.
inline void ResetRunStatics() {
    // Statics outlive an engine; without this reset a test would start from the state the previous
    // one left.
    ResetRunState();
    GameManager::isShowLogsInMobile = true;
    SaveData::Instance = std::make_unique<SaveData>();
}

// Owns the engine, and through it the systems behind net and remote, so both pointers die with it.
// The object can be neither copied nor moved, which keeps the `this` held by the scene builder and
// by Marker's callbacks valid.
struct AdsWorld {
    WorldSetup setup;
    std::filesystem::path dir;
    bool ownDir = false;
    std::unique_ptr<eng::Engine> engine;
    eng::AdNetwork* net = nullptr;
    eng::RemoteConfigService* remote = nullptr;
    eng::Ref<eng::GameObject> simpleBanner, adaptiveScreen, loadingPanel;
    std::vector<std::pair<double, std::string>> marks;  // (real time, what) the test noted

    explicit AdsWorld(WorldSetup s = {}, std::function<void(eng::SceneBuild&)> more = {})
        : setup(std::move(s)) {
        // Has to come before the next line, because it replaces the save record that RemoveAds is
        // written to.
        ResetRunStatics();
        SaveData::Instance->RemoveAds = setup.removeAdsSaved;
        dir = setup.dir;
        // A folder passed in by the test is kept at the end, so a later world can open it again;
        // only one made here is deleted.
        if (dir.empty()) {
            dir = FreshDir("run");
            ownDir = true;
        }
        auto o = test_support::HeadlessOptions(dir, setup.persistSettings);
        o.platform.memoryMbOverride = setup.memoryMb;
        o.platform.networkOverride = setup.network;
        engine = std::make_unique<eng::Engine>(o);
        eng::AdNetworkOptions an;
        // Equal bounds leave no spread in the latency, so tests can count on exact load times.
        an.minLatencySeconds = an.maxLatencySeconds = setup.loadLatency;
        net = &engine->AddSystem<eng::AdNetwork>(*engine, an);
        eng::RemoteConfigOptions rc;
        rc.fetchLatencySeconds = setup.remoteLatency;
        rc.documentPath = dir / "remote.json";
        // Written before the service is added. An empty document writes nothing, so in a reused
        // folder a file from an earlier world would remain.
        if (!setup.remoteDocument.empty())
            eng::WriteFileAtomic(rc.documentPath, setup.remoteDocument, false);
        remote = &engine->AddSystem<eng::RemoteConfigService>(*engine, rc);
        // The systems are in place by now, so the components created here can find them. `more` is
        // captured by value because the entry outlives the constructor's parameter.
        engine->scenes().SetBuildEntry(0, "Boot", [this, more](eng::SceneBuild& b) {
            auto& w = b.world();
            simpleBanner = w.Create("SimpleBanner");
            adaptiveScreen = w.Create("AdaptiveBannerScreen");
            loadingPanel = w.Create("LoadingPanel");
            simpleBanner->SetActive(false);
            adaptiveScreen->SetActive(false);
            if (setup.withConfig) w.Create("AdsConfig")->AddComponent<AdsConfigManager>();
            if (setup.withManager) {
                auto* m = w.Create("AdsManager")->AddComponent<MyAdsManagernew>();
                m->adType = setup.adType;
                m->simpleBanner = simpleBanner;
                m->adaptiveBannerScreen = adaptiveScreen;
                // The endings -2 and -3 let a test see from the chosen id which memory class was
                // applied.
                m->bannerId_Two_Gb = "live/banner-2";
                m->bannerId_Three_Gb = "live/banner-3";
                m->interstitialId_Two_Gb = "live/inter-2";
                m->interstitialId_Three_Gb = "live/inter-3";
                m->adaptiveBannerId_Two_Gb = "live/adaptive-2";
                m->adaptiveBannerId_Three_Gb = "live/adaptive-3";
                m->rewardedVideoId_Two_Gb = "live/rewarded-2";
                m->rewardedVideoId = "live/rewarded-3";
                m->rewardedInterstitialId_Two_Gb = "live/rinter-2";
                m->rewardedInterstitialId_Three_Gb = "live/rinter-3";
                m->appOpenId_Two_Gb = "live/open-2";
                m->appOpenId_Three_Gb = "live/open-3";
            }
            if (setup.withWarmStart) {
                auto* warm = w.Create("WarmStart")->AddComponent<WarmHotStartManager>();
                warm->loadingPanel = loadingPanel;
            }
            if (more) more(b);
        });
        engine->scenes().LoadImmediately(0);
    }
    ~AdsWorld() {
        // The engine goes first, so that it no longer uses the folder when that is deleted.
        engine.reset();
        if (ownDir) std::filesystem::remove_all(dir);
    }

    AdsConfigManager* config() const { return AdsConfigManager::Instance; }
    MyAdsManagernew* ads() const { return MyAdsManagernew::instance; }
    // Frames of 10 ms, so the due times of these tests fall on frame boundaries.
    void Run(double seconds) { engine->RunFor(seconds, 100.0); }
    double Now() const { return engine->clock().realtimeSinceStartup(); }
    void Mark(const std::string& what) { marks.emplace_back(Now(), what); }
    std::function<void()> Marker(const std::string& what) {
        return [this, what] { Mark(what); };
    }
    // Counts history lines by prefix, so a trailing space matters: "load Rewarded" also matches
    // the loads of RewardedInterstitial, "load Rewarded " does not.
    int Requests(const std::string& prefix) const {
        const auto& h = net->History();
        return static_cast<int>(std::count_if(
            h.begin(), h.end(), [&](const std::string& s) { return s.rfind(prefix, 0) == 0; }));
    }
    // Runs until the SDK initialised and the first interstitial and banner loads are in.
    void RunUntilReady() { Run(0.5 + 0.3 + setup.loadLatency + 0.05); }
};

}  // namespace ads_test

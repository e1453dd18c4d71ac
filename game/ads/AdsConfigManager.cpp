/*
 * Keeps the advert switches in step between the settings store and the remote configuration, and
 * answers whether a placement may show. The surviving instance loads the stored values through
 * kLoadOrder, waits briefly, registers a fetch listener and then starts the fetch. ApplyConfig
 * overwrites part of the fields from the answer and saves through kWriteOrder. The pointer to
 * member links the two tables, so a switch that is to be both read and saved needs a row in each,
 * and a field in neither table lasts for the current run only.
 */
#include "game/ads/AdsConfigManager.h"

#include <array>

#include "engine/engine.h"

namespace {

// Ties a member to its settings key and to the value used when nothing is stored. The pointer to
// member lets one loop serve all rows. The declared array length must match the rows: a spare
// element would hold a null pointer to member, which the load loop would then follow.
struct StoredSwitch {
    bool AdsConfigManager::*field;
    const char* key;
    // An integer, because these switches are stored as 0 and 1 and converted on the way in and
    // out.
    int def;
};

// Load order of UpdateAdsValuesToLastSaves.
const std::array<StoredSwitch, 33> kLoadOrder = {{
    {&AdsConfigManager::BannerShow, "BannerShow", 1},
    {&AdsConfigManager::HideAllAds, "HideAllAds", 0},
    {&AdsConfigManager::MainMenu, "MainMenu", 1},
    {&AdsConfigManager::ModeSelection, "ModeSelection", 1},
    {&AdsConfigManager::MapSelection, "MapSelection", 1},
    {&AdsConfigManager::LevelSelection, "LevelSelection", 1},
    {&AdsConfigManager::PlayerSelection, "PlayerSelection", 1},
    {&AdsConfigManager::PlayerSelection2, "PlayerSelection2", 1},
    {&AdsConfigManager::LoadingScreen1, "LoadingScreen1", 1},
    {&AdsConfigManager::LoadingScreen2, "LoadingScreen2", 1},
    {&AdsConfigManager::Gameplay, "Gameplay", 1},
    {&AdsConfigManager::OnPause, "OnPause", 1},
    {&AdsConfigManager::OnComplete, "OnComplete", 1},
    {&AdsConfigManager::OnFailed, "OnFailed", 1},
    {&AdsConfigManager::onReward, "onReward", 1},
    {&AdsConfigManager::Native, "Native", 1},
    {&AdsConfigManager::Native2, "Native2", 1},
    {&AdsConfigManager::AppOpenSplash, "AppOpenSplash", 0},
    {&AdsConfigManager::AppOpenOnResume, "AppOpenOnResume", 1},
    {&AdsConfigManager::PJ_Interstitial, "PJ_Interstitial", 1},
    {&AdsConfigManager::PJ_Banner, "PJ_Banner", 1},
    {&AdsConfigManager::PJ_NativeBanner, "PJ_NativeBanner", 1},
    {&AdsConfigManager::PJ_Mode, "PJ_Mode", 1},
    {&AdsConfigManager::PJ_RewardedInterstitial, "PJ_RewardedInterstitial", 1},
    {&AdsConfigManager::CanShowRewardedInterstitial, "CanShowRewardedInterstitial", 1},
    {&AdsConfigManager::PJ_Rewarded, "PJ_Rewarded", 1},
    {&AdsConfigManager::Notification, "Notification", 0},
    {&AdsConfigManager::CanShowCP, "CanShowCP", 0},
    {&AdsConfigManager::Openappnew, "Openappnew", 1},
    {&AdsConfigManager::EnvironmentSelection, "EnvironmentSelection", 1},
    {&AdsConfigManager::Envbool, "Envbool", 1},
    {&AdsConfigManager::Bannerlvlndselection, "Bannerlvlndselection", 1},
    {&AdsConfigManager::IsOstraRewarded, "IsOstraRewarded", 0},
}};

// Write order of UpdateAdsPrefValues: AppOpenSplash is read but never written.
const std::array<bool AdsConfigManager::*, 32> kWriteOrder = {
    &AdsConfigManager::BannerShow,
    &AdsConfigManager::HideAllAds,
    &AdsConfigManager::MainMenu,
    &AdsConfigManager::ModeSelection,
    &AdsConfigManager::MapSelection,
    &AdsConfigManager::LevelSelection,
    &AdsConfigManager::PlayerSelection,
    &AdsConfigManager::PlayerSelection2,
    &AdsConfigManager::LoadingScreen1,
    &AdsConfigManager::LoadingScreen2,
    &AdsConfigManager::Gameplay,
    &AdsConfigManager::OnPause,
    &AdsConfigManager::OnComplete,
    &AdsConfigManager::OnFailed,
    &AdsConfigManager::onReward,
    &AdsConfigManager::Native,
    &AdsConfigManager::Native2,
    &AdsConfigManager::AppOpenOnResume,
    &AdsConfigManager::PJ_Interstitial,
    &AdsConfigManager::PJ_Banner,
    &AdsConfigManager::PJ_NativeBanner,
    &AdsConfigManager::PJ_Mode,
    &AdsConfigManager::PJ_RewardedInterstitial,
    &AdsConfigManager::CanShowRewardedInterstitial,
    &AdsConfigManager::PJ_Rewarded,
    &AdsConfigManager::Notification,
    &AdsConfigManager::CanShowCP,
    &AdsConfigManager::IsOstraRewarded,
    &AdsConfigManager::Openappnew,
    &AdsConfigManager::Envbool,
    &AdsConfigManager::EnvironmentSelection,
    &AdsConfigManager::Bannerlvlndselection,
};

// Matches on the pointer to member, so the result does not depend on how a key is spelled. The
// returned row lives in the static table and must not be freed; null means the field has no row.
const StoredSwitch* FindByField(bool AdsConfigManager::*field) {
    for (const auto& s : kLoadOrder)
        if (s.field == field) return &s;
    return nullptr;
}

// Compares text, case included: "onReward" finds its row, while "OnReward" finds none and gives
// null.
const StoredSwitch* FindByKey(const std::string& key) {
    for (const auto& s : kLoadOrder)
        if (key == s.key) return &s;
    return nullptr;
}

}  // namespace

// The default comes from the same table as the start-up load, so both read an unsaved switch
// alike: with nothing stored, "BannerShow" gives 1 and "HideAllAds" gives 0. A key without a row
// falls back to 0.
int AdsConfigManager::StoredValue(const std::string& key) {
    const StoredSwitch* s = FindByKey(key);
    return eng::Engine::Current().settings().GetInt(key, s ? s->def : 0);
}

// Changes the store alone. The live field keeps its value until UpdateAdsValuesToLastSaves runs
// again, and a later UpdateAdsPrefValues writes the field over what was set here.
void AdsConfigManager::SetStoredValue(const std::string& key, int value) {
    eng::Engine::Current().settings().SetInt(key, value);
}

// Answers from the single field mapped to the placement. HideAllAds plays no part in the result,
// so a caller that cares about it has to test it as well.
bool AdsConfigManager::CanShowInterstitialAd(PlaceholderName placementID) const {
    switch (placementID) {
        case PlaceholderName::MainMenu:
            return MainMenu;
        case PlaceholderName::ModeSelection:
            return ModeSelection;
        case PlaceholderName::LevelSelection:
            return LevelSelection;
        case PlaceholderName::PlayerSelection:
            return PlayerSelection;
        case PlaceholderName::PlayerSelection2:
            return PlayerSelection2;
        case PlaceholderName::LoadingScreen1:
            return LoadingScreen1;
        case PlaceholderName::LoadingScreen2:
            return LoadingScreen2;
        case PlaceholderName::Gameplay:
            return Gameplay;
        case PlaceholderName::OnPause:
            return OnPause;
        case PlaceholderName::OnComplete:
            return OnComplete;
        case PlaceholderName::OnFailed:
            return OnFailed;
        case PlaceholderName::onReward:
            return onReward;
        case PlaceholderName::Native:
            return Native;
        case PlaceholderName::Notification:
            return Notification;
        case PlaceholderName::IsOstraRewarded:
            return IsOstraRewarded;
        case PlaceholderName::MapSelection:
            return MapSelection;
        case PlaceholderName::Native2:
            return Native2;
        case PlaceholderName::AppOpenSplash:
            return AppOpenSplash;
        case PlaceholderName::AppOpenOnResume:
            return AppOpenOnResume;
        case PlaceholderName::PJ_Interstitial:
            return PJ_Interstitial;
        case PlaceholderName::PJ_Banner:
            return PJ_Banner;
        case PlaceholderName::PJ_NativeBanner:
            return PJ_NativeBanner;
        case PlaceholderName::PJ_Mode:
            return PJ_Mode;
        case PlaceholderName::PJ_RewardedInterstitial:
            return PJ_RewardedInterstitial;
        case PlaceholderName::CanShowCP:
            return CanShowCP;
        case PlaceholderName::CanShowRewardedInterstitial:
            return CanShowRewardedInterstitial;
        case PlaceholderName::Openappnew:
            return Openappnew;
        case PlaceholderName::EnvironmentSelection:
            return EnvironmentSelection;
        case PlaceholderName::Envbool:
            return Envbool;
        // These placements answer true whatever the fields of the same names hold.
        case PlaceholderName::PJ_Rewarded:
        case PlaceholderName::CustomAdIndex:
        case PlaceholderName::AdaptiveBanner:
            return true;
    }
    return true;  // any value beyond the mapped range
}

// Sends empty attribute records and returns without a result. The answer reaches ApplyConfig
// through the listener that StartUp registers, so that listener has to be in place first.
void AdsConfigManager::FetchConfiguration() {
    eng::RemoteConfigService::Of(eng::Engine::Current())
        .FetchConfigs(userAttribute{}, appAttribute{});
}

// A key that was never stored yields the table's default, not the member's initial value:
// BannerShow is declared false but becomes true on a first run because its row says 1. Fields
// without a row, such as SuperHeroModeAdSkipCount, are left alone.
void AdsConfigManager::UpdateAdsValuesToLastSaves() {
    auto& store = engine().settings();
    for (const auto& s : kLoadOrder) this->*s.field = ConvertIntToBool(store.GetInt(s.key, s.def));
}

// Follows the row found for each field without a null test, so a field added to kWriteOrder must
// also have a row in kLoadOrder, which supplies its key.
void AdsConfigManager::UpdateAdsPrefValues() {
    auto& store = engine().settings();
    for (auto field : kWriteOrder)
        store.SetInt(FindByField(field)->key, ConvertBoolToInt(this->*field));
}

// Reads from the service's current configuration, not from the response passed in. A key absent
// there sets its field to false or 0 and does not keep the loaded value. Switches that are not
// read here, such as LoadingScreen1 and Native, keep what the store gave them.
void AdsConfigManager::ApplyConfig(const eng::RemoteConfigService::ConfigResponse&) {
    const auto& config = eng::RemoteConfigService::Of(engine()).appConfig();
    BannerShow = config.GetBool("BannerShow", false);
    HideAllAds = config.GetBool("HideAllAds", false);
    MainMenu = config.GetBool("MainMenu", false);
    ModeSelection = config.GetBool("ModeSelection", false);
    MapSelection = config.GetBool("MapSelection", false);
    LevelSelection = config.GetBool("LevelSelection", false);
    PlayerSelection = config.GetBool("PlayerSelection", false);
    Gameplay = config.GetBool("Gameplay", false);
    OnPause = config.GetBool("OnPause", false);
    OnComplete = config.GetBool("OnComplete", false);
    OnFailed = config.GetBool("OnFailed", false);
    AppOpenSplash = config.GetBool("AppOpenSplash", false);
    CanShowCP = config.GetBool("CanShowCP", false);
    Openappnew = config.GetBool("Openappnew", false);
    EnvironmentSelection = config.GetBool("EnvoEnvironmentSelection", false);
    isWarmUpStartEnabled = config.GetBool("isWarmUpStartEnabled", false);
    // The fallback differs from the member's initial value: without the key the count goes from 1
    // to 0.
    SuperHeroModeAdSkipCount = config.GetInt("SuperHeroModeAdSkipCount", 0);
    Envbool = config.GetBool("Envbool", false);
    Bannerlvlndselection = config.GetBool("Bannerlvlndselection", false);
    CanShowAdAfterEachVecicle = config.GetBool("CanShowAdAfterEachVecicle", false);
    AdaptiveBanner = config.GetBool("AdaptiveBanner", false);
    NewModesOrder = config.GetBool("NewModesOrder", false);
    // Has to come last, so that the store receives the new values. AdaptiveBanner, NewModesOrder
    // and the other fields without a row are not saved and start the next run from the component's
    // own values.
    UpdateAdsPrefValues();
}

// The first instance to wake wins and survives scene changes. A later one destroys its whole game
// object and returns before it can replace Instance.
void AdsConfigManager::Awake() {
    if (Instance && Instance != this) {
        world().Destroy(&gameObject());
        return;
    }
    Instance = this;
    world().DontDestroyOnLoad(&gameObject());
}

// Keeps a duplicate that lost in Awake from loading, registering a second listener and fetching
// again.
void AdsConfigManager::Start() {
    if (Instance != this) return;
    StartCoroutine(StartUp());
}

// Stored values are loaded before the wait, so the switches are usable at once and stay in force
// until a fetch completes.
eng::Routine AdsConfigManager::StartUp() {
    UpdateAdsValuesToLastSaves();
    co_await eng::WaitForSeconds{0.2f};
    eng::Ref<AdsConfigManager> self(this);
    // Registered before the fetch starts, so even a very quick answer is heard. The callback holds
    // a handle and tests it, which drops an answer that arrives once the component is gone.
    fetchListener_ = eng::RemoteConfigService::Of(engine()).AddFetchCompleted(
        [self](const eng::RemoteConfigService::ConfigResponse& r) {
            if (self) self->ApplyConfig(r);
        });
    FetchConfiguration();
}

// A listener id of 0 stands for none, as when the component is destroyed during the 0.2 s wait;
// nothing is removed then.
void AdsConfigManager::OnDestroy() {
    if (fetchListener_) eng::RemoteConfigService::Of(engine()).RemoveFetchCompleted(fetchListener_);
    fetchListener_ = 0;
    // A destroyed duplicate also comes through here, and the comparison stops it from clearing the
    // surviving instance.
    if (Instance == this) Instance = nullptr;
}

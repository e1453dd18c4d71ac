#pragma once
// Stand-in for the mobile advertising SDK. It keeps the SDK's contract: initialise with a
// completion callback; load interstitial, rewarded, rewarded-interstitial and app-open adverts
// and banner views for an ad unit after a latency; ask whether a loaded advert can be shown;
// show it (opened, reward for rewarded formats watched to the end, closed), paid events in
// micro-units. Every callback is produced on a worker thread and delivered through the
// main-loop queue at a due time on the simulated real-time clock, so a fast headless run sees
// the same adverts in the same order every time.
//
// A full-screen advert takes the application's focus while it shows and gives it back when
// it closes, as on a phone, and the game's frames stop while it covers them. Headless, it closes by
// itself after a set duration; the windowed game draws Overlay() and lets the player close it with
// CloseShowingAd().

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/platform/random.h"
#include "engine/services/service_worker.h"

namespace eng {

enum class AdFormat { Interstitial, Rewarded, RewardedInterstitial, AppOpen, Banner };
std::string_view AdFormatName(AdFormat format);

struct AdError {
    int code = 0;
    std::string message;
};
struct AdValue {
    int64_t valueMicros = 0;  // millionths of the currency unit
    std::string currencyCode;
};
struct AdReward {
    std::string type = "coins";
    double amount = 1;
};

// What the headless viewer does with a shown advert.
enum class ViewerAction { WatchToEnd, CloseEarly };

// How a scripted load ends.
struct LoadOutcome {
    enum Kind { Fill, NoFill, Error, NullResult } kind = Fill;
    std::string errorText;  // Error: the load error's message
};

struct AdNetworkOptions {
    double initLatencySeconds = 0.3;  // simulated real time until initialisation completes
    double minLatencySeconds = 0.5;   // load latency range, simulated real time
    double maxLatencySeconds = 1.5;
    double fillRate = 1.0;           // chance that an unscripted load is filled, 0..1
    double adDurationSeconds = 5.0;  // a full-screen advert's length, real time
    double closeEarlySeconds = 1.0;  // when a CloseEarly viewer closes it, real time
    ViewerAction viewer = ViewerAction::WatchToEnd;  // for shows not scripted otherwise
    // Empty: a headless run's advert closes by itself, a windowed one waits for the player's
    // CloseShowingAd() (the overlay's close button).
    std::optional<bool> autoClose;
    int64_t paidValueMicros = 2500;
    std::string currencyCode = "USD";
    uint64_t seed = 77;  // the stand-in's own random source (latencies, fill)
};

class AdNetwork;

// A loaded full-screen advert. Event handlers run on the main loop.
class FullScreenAd : public std::enable_shared_from_this<FullScreenAd> {
public:
    AdFormat format() const { return format_; }
    const std::string& adUnitId() const { return adUnitId_; }
    bool CanShowAd() const { return !shown_ && !destroyed_; }
    // Rewarded formats call `onReward` when the viewer watched to the end.
    void Show(std::function<void(const AdReward&)> onReward = {});
    void Destroy() { destroyed_ = true; }
    bool destroyed() const { return destroyed_; }
    std::string GetResponseInfo() const;

    std::function<void()> OnAdFullScreenContentOpened;
    std::function<void()> OnAdFullScreenContentClosed;
    std::function<void(const AdError&)> OnAdFullScreenContentFailed;
    std::function<void(const AdValue&)> OnAdPaid;
    std::function<void()> OnAdImpressionRecorded;
    std::function<void()> OnAdClicked;

private:
    friend class AdNetwork;
    FullScreenAd(AdNetwork& network, AdFormat format, std::string adUnitId, uint64_t serial)
        : network_(&network), format_(format), adUnitId_(std::move(adUnitId)), serial_(serial) {}
    AdNetwork* network_;
    AdFormat format_;
    std::string adUnitId_;
    uint64_t serial_;
    bool shown_ = false;
    bool destroyed_ = false;
};

enum class AdPosition { Top, Bottom, TopLeft, TopRight, BottomLeft, BottomRight, Center };
struct AdSize {
    int width = 320, height = 50;  // density-independent pixels
    static AdSize Banner() { return {320, 50}; }
};

// A banner view: created once, loaded, shown where it was placed until hidden.
class BannerView {
public:
    void LoadAd();
    void Show() { hidden_ = false; }
    void Hide() { hidden_ = true; }
    void Destroy() { destroyed_ = true; }
    bool visible() const { return loaded_ && !hidden_ && !destroyed_; }
    bool loaded() const { return loaded_; }
    const std::string& adUnitId() const { return adUnitId_; }
    AdSize size() const { return size_; }
    AdPosition position() const { return position_; }

    std::function<void()> OnBannerAdLoaded;
    std::function<void(const AdError&)> OnBannerAdLoadFailed;
    std::function<void()> OnAdFullScreenContentOpened;
    std::function<void()> OnAdFullScreenContentClosed;
    std::function<void(const AdValue&)> OnAdPaid;

private:
    friend class AdNetwork;
    BannerView(AdNetwork& network, std::string adUnitId, AdSize size, AdPosition position)
        : network_(&network), adUnitId_(std::move(adUnitId)), size_(size), position_(position) {}
    AdNetwork* network_;
    std::string adUnitId_;
    AdSize size_;
    AdPosition position_;
    bool loaded_ = false;
    bool hidden_ = false;
    bool destroyed_ = false;
};

class AdNetwork : public EngineSystem {
public:
    using LoadCallback = std::function<void(std::shared_ptr<FullScreenAd>, std::optional<AdError>)>;

    explicit AdNetwork(Engine& engine, AdNetworkOptions options = {});
    // The network plugged into `engine`, added with default options when there is none.
    static AdNetwork& Of(Engine& engine);

    void Initialize(std::function<void()> onComplete);
    bool initialized() const { return initialized_; }
    void Load(AdFormat format, const std::string& adUnitId, LoadCallback callback);
    std::shared_ptr<BannerView> CreateBannerView(const std::string& adUnitId, AdSize size,
                                                 AdPosition position);

    // --- scripting (tests, headless runs) ---
    // The next loads of `format` end as given, in order; then the fill rate decides again.
    void ScriptLoad(AdFormat format, LoadOutcome outcome);
    // The next show of `format` fails to open with `errorText`.
    void ScriptShowFailure(AdFormat format, std::string errorText);
    // The next shown advert is handled by the viewer this way.
    void ScriptViewer(ViewerAction action);
    // Raises a banner's opened event now and its closed event `seconds` later.
    void ClickBanner(const std::shared_ptr<BannerView>& view, double seconds = 2.0);
    AdNetworkOptions& options() { return options_; }

    // --- what the windowed game draws ---
    struct Overlay {
        bool visible = false;
        std::string title;  // "Test advert"
        AdFormat format = AdFormat::Interstitial;
        double secondsLeft = 0;  // countdown until the advert may grant its reward
        bool closable = false;   // the close button is shown
    };
    Overlay CurrentOverlay() const;
    // The player pressed the overlay's close button (also usable by tests).
    void CloseShowingAd();
    struct VisibleBanner {
        std::string adUnitId;
        AdSize size;
        AdPosition position;
    };
    std::vector<VisibleBanner> VisibleBanners() const;
    // Calls `f(const BannerView&)` for each banner on screen, in VisibleBanners() order
    // (the overlay asks every frame: no list is made).
    template <class F>
    void ForEachVisibleBanner(F&& f) const {
        for (const Banner& b : banners_)
            if (!b.alive.expired() && b.view->visible()) f(*b.view);
    }

    // Every request the network saw, as "load Rewarded unit", "show Interstitial unit",
    // "banner-load unit", in order (tests).
    const std::vector<std::string>& History() const { return history_; }

    void Shutdown(Engine&) override;

private:
    friend class FullScreenAd;
    friend class BannerView;
    struct Showing {
        std::shared_ptr<FullScreenAd> ad;
        std::function<void(const AdReward&)> onReward;
        Ticks openedAt = 0;
        uint64_t serial = 0;
        bool closed = false;
    };

    Ticks DueAfterLatency();
    LoadOutcome NextOutcome(AdFormat format);
    void BeginShow(FullScreenAd& ad, std::function<void(const AdReward&)> onReward);
    void FinishShow(uint64_t serial, bool watchedToEnd);
    void LoadBanner(BannerView& view);

    Engine& engine_;
    AdNetworkOptions options_;
    Random random_;
    bool initialized_ = false;
    uint64_t nextSerial_ = 1;
    std::deque<std::pair<AdFormat, LoadOutcome>> scriptedLoads_;
    std::deque<std::pair<AdFormat, std::string>> scriptedShowFailures_;
    std::deque<ViewerAction> scriptedViewers_;
    // The banner views made, while their owners keep them (`view` is valid while `alive` is).
    struct Banner {
        std::weak_ptr<BannerView> alive;
        BannerView* view;
    };
    std::vector<Banner> banners_;
    std::optional<Showing> showing_;
    std::vector<std::string> history_;
    std::unique_ptr<ServiceWorker> worker_;  // last: joined before the rest goes
};

}  // namespace eng

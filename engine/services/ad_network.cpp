/*
 * Simulates full-screen adverts and banners in one process. A request is noted in history_, its
 * outcome is settled at once on the calling side, and the result goes through worker_ as a task
 * that hands a second task to the main loop, where the game's callbacks run. A full-screen show
 * occupies showing_ from BeginShow until FinishShow, which is reached from the auto-close timer or
 * from CloseShowingAd and matched by serial number. Outcomes, show failures and viewer behaviour
 * come from scripted queues first and from options_ when those hold nothing suitable. After
 * Shutdown releases worker_, new requests return without any callback.
 */
#include "engine/services/ad_network.h"

#include <algorithm>

#include "engine/platform/log.h"

namespace eng {

std::string_view AdFormatName(AdFormat format) {
    switch (format) {
        case AdFormat::Interstitial:
            return "Interstitial";
        case AdFormat::Rewarded:
            return "Rewarded";
        case AdFormat::RewardedInterstitial:
            return "RewardedInterstitial";
        case AdFormat::AppOpen:
            return "AppOpen";
        case AdFormat::Banner:
            return "Banner";
    }
    return "Interstitial";
}

namespace {
constexpr int kErrorNoFill = 3;
constexpr int kErrorNetwork = 2;
constexpr int kErrorInternal = 0;
}  // namespace

void FullScreenAd::Show(std::function<void(const AdReward&)> onReward) {
    network_->BeginShow(*this, std::move(onReward));
}

std::string FullScreenAd::GetResponseInfo() const {
    return "{ \"adUnitId\": \"" + adUnitId_ + "\", \"format\": \"" +
           std::string(AdFormatName(format_)) + "\", \"adapter\": \"local test network\" }";
}

void BannerView::LoadAd() {
    network_->LoadBanner(*this);
}

// options_ is declared before random_, so the seed is read from the member that already holds the
// options, not from the moved-from parameter. Changing options().seed later does not reseed
// random_.
AdNetwork::AdNetwork(Engine& engine, AdNetworkOptions options)
    : engine_(engine),
      options_(std::move(options)),
      random_(options_.seed),
      worker_(std::make_unique<ServiceWorker>(engine.queue())) {}

// The first call fixes the construction options to the defaults, so a caller that needs another
// seed must add the system before anything calls this.
AdNetwork& AdNetwork::Of(Engine& engine) {
    if (auto* s = engine.GetSystem<AdNetwork>()) return *s;
    return engine.AddSystem<AdNetwork>(engine);
}

void AdNetwork::Shutdown(Engine&) {
    worker_.reset();
}

// Loads do not check initialized_, so calling this first is not enforced here.
void AdNetwork::Initialize(std::function<void()> onComplete) {
    if (!worker_) return;
    const Ticks due = engine_.clock().realTicks() + SecondsToTicks(options_.initLatencySeconds);
    // The outer lambda runs on the worker and only builds the inner one, which the main loop runs.
    // State such as initialized_ is touched in the inner part alone, and it is set before
    // onComplete so the callback already sees initialized() as true.
    worker_->Run(due, [this, onComplete = std::move(onComplete)]() -> MainLoopQueue::Task {
        return [this, onComplete] {
            initialized_ = true;
            if (onComplete) onComplete();
        };
    });
}

// Negative or reversed limits are tolerated: a minimum of 2 with a maximum of 1 gives lo = hi = 2,
// a fixed two seconds. A fixed latency draws no random number, so narrowing the range also shifts
// the later random sequence.
Ticks AdNetwork::DueAfterLatency() {
    double lo = std::max(0.0, options_.minLatencySeconds);
    double hi = std::max(lo, options_.maxLatencySeconds);
    double latency = lo;
    if (hi > lo) latency = random_.Range(static_cast<float>(lo), static_cast<float>(hi));
    return engine_.clock().realTicks() + SecondsToTicks(latency);
}

// Picks how a load ends, in the order script, connection, fill rate. A scripted result therefore
// applies even with no network.
LoadOutcome AdNetwork::NextOutcome(AdFormat format) {
    for (auto it = scriptedLoads_.begin(); it != scriptedLoads_.end(); ++it) {
        // Entries for other formats stay queued. With Banner then Rewarded scripted, a Rewarded
        // load takes the second entry and leaves the first for the next banner.
        if (it->first != format) continue;
        LoadOutcome o = it->second;
        scriptedLoads_.erase(it);
        return o;
    }
    if (!engine_.platform().IsNetworkReachable())
        return {LoadOutcome::Error, "Network error: no connection."};
    // With a fill rate of 0.25, a draw of 0.6 means no fill and 0.1 means fill. At 1.0 or above
    // the draw is skipped, so random_ advances only for latencies.
    if (options_.fillRate < 1.0 && random_.Range(0.f, 1.f) >= options_.fillRate)
        return {LoadOutcome::NoFill, ""};
    return {};
}

void AdNetwork::Load(AdFormat format, const std::string& adUnitId, LoadCallback callback) {
    history_.push_back("load " + std::string(AdFormatName(format)) + " " + adUnitId);
    if (!worker_) return;
    // The outcome is fixed before the latency passes, so a connection lost while waiting changes
    // nothing. It must also stay ahead of DueAfterLatency, because both can draw from random_ and
    // swapping them would change seeded runs.
    const LoadOutcome outcome = NextOutcome(format);
    const Ticks due = DueAfterLatency();
    const uint64_t serial = nextSerial_++;
    worker_->Run(due,
                 [this, format, adUnitId, callback = std::move(callback), outcome,
                  serial]() -> MainLoopQueue::Task {
                     return [this, format, adUnitId, callback, outcome, serial] {
                         if (!callback) return;
                         switch (outcome.kind) {
                             case LoadOutcome::Fill:
                                 // The advert must be owned by a shared_ptr, since BeginShow calls
                                 // shared_from_this. The constructor is private, which rules out
                                 // make_shared.
                                 callback(std::shared_ptr<FullScreenAd>(
                                              new FullScreenAd(*this, format, adUnitId, serial)),
                                          std::nullopt);
                                 break;
                             case LoadOutcome::NoFill:
                                 callback(nullptr, AdError{kErrorNoFill, "No fill."});
                                 break;
                             case LoadOutcome::Error:
                                 callback(nullptr, AdError{kErrorNetwork, outcome.errorText});
                                 break;
                             // Neither advert nor error is passed, so a load callback has to test
                             // the pointer rather than infer success from a missing error.
                             case LoadOutcome::NullResult:
                                 callback(nullptr, std::nullopt);
                                 break;
                         }
                     };
                 });
}

// Called by FullScreenAd::Show. It either queues one failure event, or claims showing_ and queues
// the opening events and, where wanted, the timed close.
void AdNetwork::BeginShow(FullScreenAd& ad, std::function<void(const AdReward&)> onReward) {
    history_.push_back("show " + std::string(AdFormatName(ad.format_)) + " " + ad.adUnitId_);
    if (!worker_) return;
    // Pending events keep the advert alive even if the game drops it meanwhile.
    std::shared_ptr<FullScreenAd> self = ad.shared_from_this();
    const Ticks now = engine_.clock().realTicks();

    // A scripted failure is looked up first and used up even if the advert could not have been
    // shown anyway. Every failure leaves shown_ untouched, so an advert refused because another
    // was showing can be tried again.
    std::optional<std::string> failure;
    for (auto it = scriptedShowFailures_.begin(); it != scriptedShowFailures_.end(); ++it) {
        if (it->first != ad.format_) continue;
        failure = it->second;
        scriptedShowFailures_.erase(it);
        break;
    }
    if (!failure && !ad.CanShowAd()) failure = "The ad has already been shown or destroyed.";
    if (!failure && showing_) failure = "Another full-screen ad is showing.";
    if (failure) {
        std::shared_ptr<FullScreenAd> target = self;
        const std::string text = *failure;
        // The failure goes through the queue instead of being raised inside Show. The handler is
        // looked up on delivery, so one assigned right after Show still gets it.
        worker_->Run(now, [target, text]() -> MainLoopQueue::Task {
            return [target, text] {
                if (target->OnAdFullScreenContentFailed)
                    target->OnAdFullScreenContentFailed(AdError{kErrorInternal, text});
            };
        });
        return;
    }

    // Marked at the request, not when the opened event arrives, so a second Show in between is
    // refused.
    ad.shown_ = true;
    ViewerAction viewer = options_.viewer;
    if (!scriptedViewers_.empty()) {
        viewer = scriptedViewers_.front();
        scriptedViewers_.pop_front();
    }
    const uint64_t serial = nextSerial_++;
    // showing_ is known to be empty here, so no other show's reward callback is overwritten. The
    // countdown starts from this moment, not from the opened event.
    showing_ = Showing{nullptr, std::move(onReward), now, serial, false};
    std::shared_ptr<FullScreenAd> target = self;
    const AdValue paid{options_.paidValueMicros, options_.currencyCode};
    worker_->Run(now, [this, target, paid]() -> MainLoopQueue::Task {
        return [this, target, paid] {
            // Focus and frames go before the handlers run, so they see the game already covered.
            // FinishShow restores the two in reverse order.
            engine_.SetFocus(false);
            engine_.SetFramesSuspended(true);
            if (target->OnAdFullScreenContentOpened) target->OnAdFullScreenContentOpened();
            if (target->OnAdImpressionRecorded) target->OnAdImpressionRecorded();
            if (target->OnAdPaid) target->OnAdPaid(paid);
        };
    });
    showing_->ad = self;
    // An unset autoClose follows headless mode. The scripted viewer has been consumed by now even
    // when the close is left to CloseShowingAd.
    if (!options_.autoClose.value_or(engine_.headless())) return;
    const bool toEnd = viewer == ViewerAction::WatchToEnd;
    // The early close is capped by the advert's length: the defaults give min(1, 5) = 1 second,
    // while a length of 0.5 gives 0.5. Even then toEnd stays false and no reward is paid.
    const double after = toEnd ? options_.adDurationSeconds
                               : std::min(options_.closeEarlySeconds, options_.adDurationSeconds);
    worker_->Run(now + SecondsToTicks(after), [this, serial, toEnd]() -> MainLoopQueue::Task {
        return [this, serial, toEnd] { FinishShow(serial, toEnd); };
    });
}

// Ends the show with this serial and ignores other requests. A timer left over from an advert
// already closed by hand thus cannot close the next one.
void AdNetwork::FinishShow(uint64_t serial, bool watchedToEnd) {
    if (!showing_ || showing_->serial != serial) return;
    // The state is moved out and cleared before any handler runs, so a handler may show another
    // advert. The local copy keeps this advert alive until the handlers are done.
    Showing s = std::move(*showing_);
    showing_.reset();
    FullScreenAd* ad = s.ad.get();
    const bool rewarded =
        ad->format_ == AdFormat::Rewarded || ad->format_ == AdFormat::RewardedInterstitial;
    // The reward comes before the closed event, so a closed handler can already tell whether it
    // was earned.
    if (rewarded && watchedToEnd && s.onReward) s.onReward(AdReward{});
    if (ad->OnAdFullScreenContentClosed) ad->OnAdFullScreenContentClosed();
    engine_.SetFramesSuspended(false);
    engine_.SetFocus(true);
}

void AdNetwork::CloseShowingAd() {
    if (!showing_ || !worker_) return;
    const Ticks now = engine_.clock().realTicks();
    // Whether the advert was watched to the end is judged at the press. With a length of 5
    // seconds, closing at 3 forfeits the reward and closing at exactly 5 earns it.
    const bool toEnd = now - showing_->openedAt >= SecondsToTicks(options_.adDurationSeconds);
    const uint64_t serial = showing_->serial;
    // showing_ stays set until this task runs, so two quick presses queue two closes. The second
    // finds no matching serial and does nothing.
    worker_->Run(now, [this, serial, toEnd]() -> MainLoopQueue::Task {
        return [this, serial, toEnd] { FinishShow(serial, toEnd); };
    });
}

AdNetwork::Overlay AdNetwork::CurrentOverlay() const {
    Overlay o;
    if (!showing_) return o;
    o.visible = true;
    o.title = "Test advert";
    o.format = showing_->ad->format_;
    const double shown = TicksToSeconds(engine_.clock().realTicks() - showing_->openedAt);
    // Clamped for adverts left open past their length: 2 seconds into a 5-second advert leaves 3,
    // and 7 seconds in leaves 0.
    o.secondsLeft = std::max(0.0, options_.adDurationSeconds - shown);
    // Plain interstitials may be closed at once; rewarded ones say what closing costs.
    o.closable = true;
    return o;
}

void AdNetwork::ScriptLoad(AdFormat format, LoadOutcome outcome) {
    scriptedLoads_.emplace_back(format, std::move(outcome));
}

void AdNetwork::ScriptShowFailure(AdFormat format, std::string errorText) {
    scriptedShowFailures_.emplace_back(format, std::move(errorText));
}

// Unlike the other two scripts this queue is not split by format. The next show that passes the
// failure checks takes the front entry, and refused shows take none.
void AdNetwork::ScriptViewer(ViewerAction action) {
    scriptedViewers_.push_back(action);
}

std::shared_ptr<BannerView> AdNetwork::CreateBannerView(const std::string& adUnitId, AdSize size,
                                                        AdPosition position) {
    std::shared_ptr<BannerView> view(new BannerView(*this, adUnitId, size, position));
    // Views their owners let go of are forgotten, so the list stays as long as the live ones.
    std::erase_if(banners_, [](const Banner& b) { return b.alive.expired(); });
    // Only a weak reference is stored, so the caller must keep the returned pointer or the banner
    // disappears. The raw pointer serves for comparison and for access while the weak one is live.
    banners_.push_back({view, view.get()});
    return view;
}

void AdNetwork::LoadBanner(BannerView& view) {
    history_.push_back("banner-load " + view.adUnitId_);
    if (!worker_) return;
    const LoadOutcome outcome = NextOutcome(AdFormat::Banner);
    BannerView* target = &view;
    // The view arrives as a plain reference, so its weak pointer is found by address. Expired
    // entries are skipped because a new view may occupy the address of a freed one.
    std::weak_ptr<BannerView> alive;
    for (const Banner& b : banners_)
        if (b.view == target && !b.alive.expired()) alive = b.alive;
    // A banner pays a tenth of the full-screen value in integer division: 2500 gives 250, and so
    // does 2505.
    const AdValue paid{options_.paidValueMicros / 10, options_.currencyCode};
    worker_->Run(DueAfterLatency(), [alive, outcome, paid]() -> MainLoopQueue::Task {
        return [alive, outcome, paid] {
            auto view = alive.lock();
            // A view dropped or destroyed during the latency gets no event at all.
            if (!view || view->destroyed_) return;
            if (outcome.kind == LoadOutcome::Fill) {
                view->loaded_ = true;
                if (view->OnBannerAdLoaded) view->OnBannerAdLoaded();
                if (view->OnAdPaid) view->OnAdPaid(paid);
                return;
            }
            // A failed reload also clears an earlier success, which takes the banner off screen
            // because visible() requires loaded_.
            view->loaded_ = false;
            const std::string text =
                outcome.kind == LoadOutcome::NoFill ? "No fill." : outcome.errorText;
            if (view->OnBannerAdLoadFailed) view->OnBannerAdLoadFailed(AdError{kErrorNoFill, text});
        };
    });
}

// Only the banner's own events are raised; focus and frame suspension are left alone. The view is
// held weakly, so dropping it between the two events cancels the second.
void AdNetwork::ClickBanner(const std::shared_ptr<BannerView>& view, double seconds) {
    if (!view || !worker_) return;
    std::weak_ptr<BannerView> alive = view;
    const Ticks now = engine_.clock().realTicks();
    worker_->Run(now, [alive]() -> MainLoopQueue::Task {
        return [alive] {
            if (auto v = alive.lock(); v && v->OnAdFullScreenContentOpened)
                v->OnAdFullScreenContentOpened();
        };
    });
    worker_->Run(now + SecondsToTicks(seconds), [alive]() -> MainLoopQueue::Task {
        return [alive] {
            if (auto v = alive.lock(); v && v->OnAdFullScreenContentClosed)
                v->OnAdFullScreenContentClosed();
        };
    });
}

// Copies the details out, in creation order, so the result stays usable after the views are gone.
std::vector<AdNetwork::VisibleBanner> AdNetwork::VisibleBanners() const {
    std::vector<VisibleBanner> out;
    ForEachVisibleBanner([&](const BannerView& v) {
        out.push_back({v.adUnitId_, v.size_, v.position_});
    });
    return out;
}

}  // namespace eng

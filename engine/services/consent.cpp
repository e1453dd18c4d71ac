/*
 * Simulates a consent SDK whose status lives in the engine settings and whose requests answer
 * through worker_ on the main loop. A caller asks for an update, loads a form and shows it;
 * AnswerForm then stores the consent and calls the dismissal callback. onDismissed_ holds the
 * callback of the form being shown, and showSerial_ ties a delayed automatic answer to the show
 * that started it.
 */
#include "engine/services/consent.h"

namespace eng {

namespace {
// The status key is written by SetStatus. The other three are only read here, so changing those
// settings steers the simulated errors and form availability.
constexpr const char* kStatusKey = "ConsentSdk.Status";
constexpr const char* kUpdateErrorKey = "ConsentSdk.UpdateError";
constexpr const char* kFormAvailableKey = "ConsentSdk.FormAvailable";
constexpr const char* kLoadErrorKey = "ConsentSdk.LoadError";
}  // namespace

std::string_view ConsentStatusName(ConsentStatus status) {
    switch (status) {
        case ConsentStatus::Unknown:
            return "Unknown";
        case ConsentStatus::NotRequired:
            return "NotRequired";
        case ConsentStatus::Required:
            return "Required";
        case ConsentStatus::Obtained:
            return "Obtained";
    }
    return "Unknown";
}

void ConsentForm::Show(std::function<void(std::optional<FormError>)> onDismissed) {
    sdk_->ShowForm(std::move(onDismissed));
}

ConsentService::ConsentService(Engine& engine, ConsentOptions options)
    : engine_(engine),
      options_(std::move(options)),
      worker_(std::make_unique<ServiceWorker>(engine.queue())) {}

ConsentService& ConsentService::Of(Engine& engine) {
    if (auto* s = engine.GetSystem<ConsentService>()) return *s;
    return engine.AddSystem<ConsentService>(engine);
}

// A stored "Obtained" wins over everything, then the region can raise the result to Required even
// if "NotRequired" is stored. Any other text, including "Unknown", ends as NotRequired outside
// such a region.
ConsentStatus ConsentService::GetConsentStatus() const {
    const std::string s = engine_.settings().GetString(kStatusKey, "NotRequired");
    if (s == "Obtained") return ConsentStatus::Obtained;
    if (s == "Required" || options_.region == ConsentRegion::Required)
        return ConsentStatus::Required;
    return ConsentStatus::NotRequired;
}

void ConsentService::SetStatus(ConsentStatus status) {
    // Stored as a name, so the strings compared in GetConsentStatus must match those from
    // ConsentStatusName.
    engine_.settings().SetString(kStatusKey, std::string(ConsentStatusName(status)));
}

bool ConsentService::IsConsentFormAvailable() const {
    return engine_.settings().GetInt(kFormAvailableKey, 1) != 0;
}

// The request parameters are ignored, and a successful update leaves the stored status as it was.
// The connection is tested before the configured error, and the result is fixed before the latency
// passes.
void ConsentService::RequestConsentInfoUpdate(
    const ConsentRequestParameters&, std::function<void(std::optional<FormError>)> onUpdated) {
    if (!worker_) return;
    std::optional<FormError> error;
    if (!engine_.platform().IsNetworkReachable())
        error = FormError{2, "Error making request: no network."};
    else if (auto text = engine_.settings().GetString(kUpdateErrorKey); !text.empty())
        error = FormError{1, text};
    const Ticks due = engine_.clock().realTicks() + SecondsToTicks(options_.updateLatencySeconds);
    worker_->Run(due, [onUpdated = std::move(onUpdated), error]() -> MainLoopQueue::Task {
        return [onUpdated, error] {
            if (onUpdated) onUpdated(error);
        };
    });
}

void ConsentService::LoadConsentForm(
    std::function<void(std::shared_ptr<ConsentForm>, std::optional<FormError>)> onLoaded) {
    if (!worker_) return;
    std::optional<FormError> error;
    // A configured load error takes precedence over an unavailable form.
    if (auto text = engine_.settings().GetString(kLoadErrorKey); !text.empty())
        error = FormError{3, text};
    else if (!IsConsentFormAvailable())
        error = FormError{4, "No available form can be built."};
    std::shared_ptr<ConsentForm> form;
    // The callback gets either a form or an error, never both. The queued task shares ownership,
    // so the form survives the latency.
    if (!error) form.reset(new ConsentForm(*this));
    const Ticks due = engine_.clock().realTicks() + SecondsToTicks(options_.loadLatencySeconds);
    worker_->Run(due, [onLoaded = std::move(onLoaded), form, error]() -> MainLoopQueue::Task {
        return [onLoaded, form, error] {
            if (onLoaded) onLoaded(form, error);
        };
    });
}

void ConsentService::ShowForm(std::function<void(std::optional<FormError>)> onDismissed) {
    if (!worker_) return;
    // Counts requests to show, including one refused below because a form is already up.
    ++formsShown_;
    if (onDismissed_) {
        // One form at a time: the second show fails at once, as the SDK's does.
        worker_->Run(engine_.clock().realTicks(),
                     [onDismissed = std::move(onDismissed)]() -> MainLoopQueue::Task {
                         return [onDismissed] {
                             if (onDismissed) onDismissed(FormError{5, "Form is already showing."});
                         };
                     });
        return;
    }
    onDismissed_ = std::move(onDismissed);
    // Identifies this show for the timer below. AnswerForm raises the number again, so if show 1
    // is answered early the serial becomes 2 and the timer still carrying 1 does nothing.
    const uint64_t serial = ++showSerial_;
    if (!engine_.headless()) return;  // the player answers the dialog
    ConsentAnswer answer = options_.answer;
    // Scripted answers are used up only in headless runs, one per accepted show, before falling
    // back to options_.answer.
    if (!scripted_.empty()) {
        answer = scripted_.front();
        scripted_.pop_front();
    }
    const Ticks due = engine_.clock().realTicks() + SecondsToTicks(options_.formAnswerSeconds);
    worker_->Run(due, [this, serial, answer]() -> MainLoopQueue::Task {
        return [this, serial, answer] {
            if (serial == showSerial_) AnswerForm(answer);
        };
    });
}

// Shared by the headless timer and direct callers; with no callback pending it does nothing, so a
// repeated answer has no effect.
void ConsentService::AnswerForm(ConsentAnswer answer) {
    if (!onDismissed_) return;
    auto done = std::move(onDismissed_);
    // Cleared explicitly because a moved-from std::function has an unspecified state. It happens
    // before done runs, so the callback may show another form without being refused.
    onDismissed_ = nullptr;
    ++showSerial_;
    std::optional<FormError> error;
    // Saved before the callback so that it reads the new status. Other answers leave the stored
    // status unchanged, and only Error passes an error on.
    if (answer == ConsentAnswer::Consent) SetStatus(ConsentStatus::Obtained);
    if (answer == ConsentAnswer::Error) error = FormError{6, "The form could not be shown."};
    done(error);
}

}  // namespace eng

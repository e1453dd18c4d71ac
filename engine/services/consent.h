#pragma once
// Stand-in for the consent SDK: a consent status, an information update with an optional
// error, form availability, and a form that is loaded and shown and reports its dismissal.
// Callbacks come from a worker thread through the main-loop queue.
//
// Settings-store keys (the device's side of the SDK):
//   "ConsentSdk.Status"      string "NotRequired" (default), "Required" or "Obtained";
//                            in a region that requires consent the status is "Required"
//                            until a form was answered with consent ("Obtained")
//   "ConsentSdk.UpdateError" string: non-empty makes the information update fail with it
//   "ConsentSdk.FormAvailable" int, default 1
//   "ConsentSdk.LoadError"   string: non-empty makes form loads fail with it
// A shown form is answered, headless, after formAnswerSeconds by the scripted answer; the
// windowed game draws the dialog from ShowingForm() and answers with AnswerForm().

#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/engine.h"
#include "engine/services/service_worker.h"

namespace eng {

enum class ConsentStatus { Unknown, NotRequired, Required, Obtained };
std::string_view ConsentStatusName(ConsentStatus status);

struct FormError {
    int code = 0;
    std::string message;
};

struct ConsentRequestParameters {
    bool TagForUnderAgeOfConsent = false;
};

enum class ConsentAnswer { Consent, Dismiss, Error };

// Where the device is: whether the law there requires consent before personalised adverts.
enum class ConsentRegion { NotRequired, Required };

struct ConsentOptions {
    double updateLatencySeconds = 0.3;  // simulated real time
    double loadLatencySeconds = 0.4;
    double formAnswerSeconds = 1.0;  // headless: a shown form is answered after this
    ConsentAnswer answer = ConsentAnswer::Consent;
    ConsentRegion region = ConsentRegion::NotRequired;
};

class ConsentService;

class ConsentForm {
public:
    void Show(std::function<void(std::optional<FormError>)> onDismissed);

private:
    friend class ConsentService;
    explicit ConsentForm(ConsentService& sdk) : sdk_(&sdk) {}
    ConsentService* sdk_;
};

class ConsentService : public EngineSystem {
public:
    explicit ConsentService(Engine& engine, ConsentOptions options = {});
    static ConsentService& Of(Engine& engine);

    ConsentStatus GetConsentStatus() const;
    void RequestConsentInfoUpdate(const ConsentRequestParameters& request,
                                  std::function<void(std::optional<FormError>)> onUpdated);
    bool IsConsentFormAvailable() const;
    void LoadConsentForm(
        std::function<void(std::shared_ptr<ConsentForm>, std::optional<FormError>)> onLoaded);

    // The next shown forms are answered so (then options().answer again).
    void ScriptAnswer(ConsentAnswer answer) { scripted_.push_back(answer); }
    ConsentOptions& options() { return options_; }
    bool ShowingForm() const { return static_cast<bool>(onDismissed_); }
    // The player answered the shown dialog.
    void AnswerForm(ConsentAnswer answer);
    int formsShown() const { return formsShown_; }

    void Shutdown(Engine&) override { worker_.reset(); }

private:
    friend class ConsentForm;
    void ShowForm(std::function<void(std::optional<FormError>)> onDismissed);
    void SetStatus(ConsentStatus status);

    Engine& engine_;
    ConsentOptions options_;
    std::deque<ConsentAnswer> scripted_;
    std::function<void(std::optional<FormError>)> onDismissed_;
    uint64_t showSerial_ = 0;
    int formsShown_ = 0;
    std::unique_ptr<ServiceWorker> worker_;
};

}  // namespace eng

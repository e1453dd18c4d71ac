/*
 * Settles the consent question at start and then moves on to SplashScreen. With a network, control
 * goes from the status check to an info update, a form load and the form itself, each step
 * continuing in a member function called from the service's callback. Without a network, or when
 * the service leaves the matter open, the local panel takes over; Accept records the answer under
 * the "Consent" setting and opens the splash.
 */
#include "game/ads/AdConsentScript.h"

#include "engine/engine.h"
#include "engine/platform/log.h"

eng::ConsentService& AdConsentScript::sdk() const {
    return eng::ConsentService::Of(engine());
}

bool AdConsentScript::IsInternetAvailable() const {
    return engine().platform().IsNetworkReachable();
}

void AdConsentScript::Awake() {
    // Invoke finds its target by this text, so the names here and in the Invoke calls must match
    // exactly, and they have to be registered before Start uses them.
    OnMessage("delayedConsentShow", [this] { delayedConsentShow(); });
    OnMessage("ShowLocalConsent", [this] { ShowLocalConsent(); });
}

void AdConsentScript::Start() {
    if (IsInternetAvailable())
        Invoke("delayedConsentShow", 0.2f);
    else
        Invoke("ShowLocalConsent", 0.1f);
}

void AdConsentScript::OpenSplash() {
    // The load is asynchronous and the caller goes on running, which is why callers return right
    // after this when more code follows.
    engine().scenes().LoadSceneAsync(SplashScreen);
}

void AdConsentScript::delayedConsentShow() {
    eng::ConsentRequestParameters request;
    request.TagForUnderAgeOfConsent = false;
    const eng::ConsentStatus status = sdk().GetConsentStatus();
    if (status == eng::ConsentStatus::Obtained) {
        OpenSplash();
        return;
    }
    // Obtained and NotRequired are settled without a request; any other status goes on to ask the
    // service for an update.
    if (status == eng::ConsentStatus::NotRequired) {
        Invoke("ShowLocalConsent", 0.1f);
        return;
    }
    // The answer may come after this object is gone; the Ref then tests false and the callback
    // does nothing.
    eng::Ref<AdConsentScript> self(this);
    sdk().RequestConsentInfoUpdate(request, [self](std::optional<eng::FormError> error) {
        if (self) self->OnConsentInfoUpdated(std::move(error));
    });
}

void AdConsentScript::OnConsentInfoUpdated(std::optional<eng::FormError> error) {
    // An error here leads to the splash, whereas a failed form load leads to the local panel.
    if (error || sdk().GetConsentStatus() == eng::ConsentStatus::Obtained) {
        OpenSplash();
        return;
    }
    if (sdk().IsConsentFormAvailable()) {
        LoadConsentForm();
    } else {
        eng::LogInfo("1");
        Invoke("ShowLocalConsent", 0.1f);
    }
}

void AdConsentScript::LoadConsentForm() {
    eng::Ref<AdConsentScript> self(this);
    sdk().LoadConsentForm(
        [self](std::shared_ptr<eng::ConsentForm> form, std::optional<eng::FormError> error) {
            if (self) self->OnLoadConsentForm(std::move(form), std::move(error));
        });
}

void AdConsentScript::OnLoadConsentForm(std::shared_ptr<eng::ConsentForm> form,
                                        std::optional<eng::FormError> error) {
    eng::LogInfo("loaded");
    if (error) {
        eng::LogInfo("A1");
        Invoke("ShowLocalConsent", 0.1f);
        return;
    }
    // Kept in a member so the form outlives this function while it is on screen.
    _consentForm = std::move(form);
    const eng::ConsentStatus status = sdk().GetConsentStatus();
    if (status == eng::ConsentStatus::Obtained) {
        OpenSplash();
    } else if (status == eng::ConsentStatus::Required && _consentForm) {
        eng::Ref<AdConsentScript> self(this);
        _consentForm->Show([self](std::optional<eng::FormError> e) {
            if (self) self->OnShowForm(std::move(e));
        });
    } else {
        Invoke("ShowLocalConsent", 0.1f);
    }
}

void AdConsentScript::OnShowForm(std::optional<eng::FormError> error) {
    if (error) {
        OpenSplash();
        return;
    }
    eng::LogInfo("3");
    if (sdk().GetConsentStatus() == eng::ConsentStatus::Obtained) {
        OpenSplash();
        return;
    }
    Invoke("ShowLocalConsent", 0.1f);
    LoadConsentForm();
}

void AdConsentScript::ShowLocalConsent() {
    // On a first start the setting reads 0 and the panel is shown; after Accept it reads 1, so
    // Accept runs again without asking and opens the splash.
    if (engine().settings().GetInt("Consent", 0) != 0) {
        Accept();
        return;
    }
    if (localConsent) localConsent->SetActive(true);
}

void AdConsentScript::Accept() {
    engine().settings().SetInt("Consent", 1);
    if (localConsent) localConsent->SetActive(false);
    OpenSplash();
}

void AdConsentScript::PrivacyPolicy() {
    engine().platform().OpenURL(privacyUrl);
}

void AdConsentScript::TermsAndConditions() {
    engine().platform().OpenURL(termsAndConditionsUrl);
}

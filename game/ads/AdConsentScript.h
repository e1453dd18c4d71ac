#pragma once
// The consent step before the splash: asks the consent SDK whether advertising consent is
// required, shows the SDK's form when it is, and falls back to the game's own consent panel
// when the SDK cannot decide or there is no network. Always ends in "SplashScreen".

#include <memory>
#include <optional>
#include <string>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/handle.h"
#include "engine/services/consent.h"

class AdConsentScript : public eng::Component {
public:
    eng::Ref<eng::GameObject> localConsent;  // the game's own consent panel
    std::string privacyUrl;
    std::string termsAndConditionsUrl;
    std::string SplashScreen = "SplashScreen";
    std::shared_ptr<eng::ConsentForm> _consentForm;

    bool IsInternetAvailable() const;
    void delayedConsentShow();
    void OnConsentInfoUpdated(std::optional<eng::FormError> error);
    void LoadConsentForm();
    void OnLoadConsentForm(std::shared_ptr<eng::ConsentForm> form,
                           std::optional<eng::FormError> error);
    void OnShowForm(std::optional<eng::FormError> error);
    void ShowLocalConsent();
    void Accept();
    void PrivacyPolicy();
    void TermsAndConditions();

    void Awake() override;
    void Start() override;

private:
    eng::ConsentService& sdk() const;
    void OpenSplash();
};

#pragma once
// The simple first-run consent dialog (accept, privacy policy, terms); later starts pass
// through a 2.4 s loading panel. Also asks for permission to post notifications.

#include <string>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/handle.h"

class ConsentScript : public eng::Component {
public:
    std::string PrivacyPolicyLink;
    std::string TermConditionsLink;
    std::string SplashScreen = "SplashScreen";
    eng::Ref<eng::GameObject> Loading;
    eng::Ref<eng::GameObject> dialog;  // set at start to the first child

    void Yes();
    void No();
    void openPrivacyPolicy();
    void openTermPolicy();
    void LoadSceneWait();

    void Awake() override;
    void OnEnable() override;
    void Start() override;
};

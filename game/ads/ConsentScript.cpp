/*
 * Takes the player from the consent dialog to the splash scene. Start shows the dialog while
 * "IsFirsttime" is still 0; Yes stores 1, so later starts go straight to No, which shows the
 * loading panel and loads the scene after 2.4 s. No stores nothing itself.
 */
#include "game/ads/ConsentScript.h"

#include "engine/core/transform.h"
#include "engine/engine.h"

void ConsentScript::Awake() {
    // Invoke finds its target by this name, so the text must match the one used in Yes and No.
    OnMessage("LoadSceneWait", [this] { LoadSceneWait(); });
}

void ConsentScript::OnEnable() {
    // The desktop's one notification permission stands for the phone's
    // "android.permission.POST_NOTIFICATIONS".
    if (!engine().platform().HasNotificationPermission())
        engine().platform().RequestNotificationPermission();
}

void ConsentScript::Start() {
    engine().platform().SetSleepTimeout(eng::Platform::kSleepNever);
    // Replaces any dialog assigned beforehand, so the dialog must stay the first child.
    if (transform().childCount() > 0) dialog = &transform().GetChild(0).gameObject();
    engine().platform().SetTargetFrameRate(40);
    if (engine().settings().GetInt("IsFirsttime", 0) != 0) {
        No();
        return;
    }
    if (dialog) dialog->SetActive(true);
}

void ConsentScript::Yes() {
    engine().settings().SetInt("IsFirsttime", 1);
    if (dialog) dialog->SetActive(false);
    if (Loading) Loading->SetActive(true);
    Invoke("LoadSceneWait", 2.4f);
    engine().scenes().LoadScene(SplashScreen);
}

void ConsentScript::No() {
    if (Loading) Loading->SetActive(true);
    if (dialog) dialog->SetActive(false);
    Invoke("LoadSceneWait", 2.4f);
}

void ConsentScript::LoadSceneWait() {
    engine().scenes().LoadScene(SplashScreen);
}

void ConsentScript::openPrivacyPolicy() {
    engine().platform().OpenURL(PrivacyPolicyLink);
}

void ConsentScript::openTermPolicy() {
    engine().platform().OpenURL(TermConditionsLink);
}

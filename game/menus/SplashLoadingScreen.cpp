/*
 * Start launches two independent loops, one for pictures and one for captions. Each pass shows one
 * item, waits, advances its counter and starts a fresh coroutine for the next pass. With an empty
 * list the waits still run, so the loop does not spin.
 */
#include "game/menus/SplashLoadingScreen.h"

#include "engine/anim/widget_tweens.h"
#include "engine/core/game_object.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

void SplashLoadingScreen::Start() {
    StartCoroutine(StartFading());
    StartCoroutine(UpdateText());
}

eng::Routine SplashLoadingScreen::StartFading() {
    if (eng::Image* image = LoadingImage.get(); image && !LoadingSprites.empty()) {
        const int n = static_cast<int>(LoadingSprites.size());
        // The counter keeps growing and the remainder wraps it: with 3 pictures, count 4 shows
        // index 1.
        image->sprite = LoadingSprites[static_cast<size_t>(currentImage % n)];
        image->color = FadeColor;
        image->transform().SetLocalScale(eng::Vector3{1.2f, 1.2f, 1.2f});
        eng::tweens::Scale(image->transform(), 1.0f, kFadeIn);
        eng::tweens::ColorTo(*image, normalColor, kFadeIn);
    }
    // The hold includes the 2 s fade-in, leaving 1 s at full colour before the fade-out.
    co_await eng::WaitForSeconds{kHold};
    if (eng::Image* image = LoadingImage.get()) eng::tweens::ColorTo(*image, FadeColor, kFadeOut);
    co_await eng::WaitForSeconds{kFadeOut};
    ++currentImage;
    StartCoroutine(StartFading());
}

eng::Routine SplashLoadingScreen::UpdateText() {
    if (eng::Text* label = LoadingText.get(); label && !texts.empty()) {
        const int n = static_cast<int>(texts.size());
        label->text.clear();
        eng::tweens::TypeText(*label, texts[static_cast<size_t>(currentText % n)], kTypeTime);
    }
    co_await eng::WaitForSeconds{kCaptionPass};
    ++currentText;
    StartCoroutine(UpdateText());
}

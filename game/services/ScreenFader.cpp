/*
 * Covers and reveals the screen by animating the alpha of one image, and lets callers run work
 * while it is covered. Awake keeps the first fader's parent canvas across scene loads and discards
 * a later one's. The single fades go straight to DoFade, while FadeInOut runs a coroutine that
 * calls it twice with the caller's action in between.
 */
#include "game/services/ScreenFader.h"

#include "engine/anim/widget_tweens.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/platform/log.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"

void ScreenFader::Awake() {
    eng::Transform* parent = transform().parent();
    if (!parent) {
        // The parent is what survives scene loads and what a duplicate discards.
        eng::LogError("ScreenFader \"" + gameObject().name + "\" needs a parent canvas");
        return;
    }
    if (!Instance) {
        Instance = this;
        world().DontDestroyOnLoad(&parent->gameObject());
        // Only ever raises the order: a canvas already set above the overlay value keeps its own.
        if (auto* canvas = parent->gameObject().GetComponent<eng::Canvas>())
            canvas->sortingOrder = std::max(canvas->sortingOrder, kOverlaySortingOrder);
    } else if (Instance.get() != this) {
        world().Destroy(&parent->gameObject());
    }
    _image = GetComponent<eng::Image>();
    // Starts uncovered; DoFade switches the image on when a fade begins.
    if (_image) _image->SetEnabled(false);
    // A cover is only a cover if it spans the whole canvas.
    if (auto* rect = GetComponent<eng::RectTransform>()) rect->Stretch();
}

void ScreenFader::DoFade(float from, float to, float duration, std::function<void()> onEnd,
                         bool disableFaderOnEnd) {
    if (!_image) {
        if (onEnd) onEnd();  // nothing to show, but the caller's sequence goes on
        return;
    }
    _image->SetEnabled(true);
    _image->SetAlpha(from);
    // The tween's completion may come after the image is destroyed, so it tests a handle before
    // touching it.
    eng::Ref<eng::Image> image = _image;
    eng::tweens::Fade(*_image, to, duration)
        ->OnComplete([image, disableFaderOnEnd, onEnd = std::move(onEnd)] {
            if (disableFaderOnEnd && image) image->SetEnabled(false);
            if (onEnd) onEnd();
        });
}

void ScreenFader::FadeIn(float duration, std::function<void()> onEnd, bool disableFaderOnEnd) {
    DoFade(0, 1, duration, std::move(onEnd), disableFaderOnEnd);
}

void ScreenFader::FadeOut(float duration, std::function<void()> onEnd, bool disableFaderOnEnd) {
    DoFade(1, 0, duration, std::move(onEnd), disableFaderOnEnd);
}

void ScreenFader::FadeInOut(float duration, float inBwDelay, std::function<void()> inBwAction,
                            std::function<void()> onEnd) {
    StartCoroutine(
        FadeInOutCoroutine(duration, inBwDelay, std::move(inBwAction), std::move(onEnd)));
}

eng::Routine ScreenFader::FadeInOutCoroutine(float duration, float inBwDelay,
                                             std::function<void()> inBwAction,
                                             std::function<void()> onEnd) {
    // The duration is split between covering and revealing, and the hold is added on top:
    // FadeInOut(1, 0.2) covers for 0.5 s, acts at 0.7 s and is clear at about 1.2 s.
    const float half = duration * 0.5f;
    eng::Ref<eng::Image> image = _image;
    // The completion disables the image and this callback enables it again: it stays covered.
    DoFade(
        0, 1, half,
        [image] {
            if (image) image->SetEnabled(true);
        },
        true);
    // Timed separately from the tween and in real time, so a paused game clock does not hold back
    // the action. Without an image the wait still applies, and the action then runs uncovered.
    co_await eng::WaitForSecondsRealtime{inBwDelay + half};
    if (inBwAction) inBwAction();
    // The reveal starts only after the action returns, and onEnd follows once the image is
    // switched off again.
    DoFade(1, 0, half, std::move(onEnd), true);
}

void ScreenFader::DisableImage() {
    if (_image) _image->gameObject().SetActive(false);
}

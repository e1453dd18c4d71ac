#pragma once
// The splash's loading picture and caption: the pictures fade and shrink in one after
// another (4 s a picture), the captions type themselves in (3 s a caption), both endlessly.

#include <string>
#include <vector>

#include "engine/core/color.h"
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/time/routine.h"

namespace eng {
class Image;
class Text;
}  // namespace eng

class SplashLoadingScreen : public eng::Component {
public:
    eng::Ref<eng::Image> LoadingImage;
    eng::Ref<eng::Text> LoadingText;
    std::vector<std::string> LoadingSprites;  // picture names; at least one
    eng::Color normalColor = eng::Color::white();
    eng::Color FadeColor = eng::Color::black();
    std::vector<std::string> texts = {"Loading Assets...", "Loading Textures...",
                                      "Loading Sounds...", "Loading Models..."};
    int currentImage = 0;  // pictures shown so far
    int currentText = 0;   // captions shown so far

    static constexpr float kFadeIn = 2.0f;    // seconds: scale 1.2 -> 1 and colour in
    static constexpr float kHold = 3.0f;      // seconds after the fade-in starts
    static constexpr float kFadeOut = 1.0f;   // seconds
    static constexpr float kTypeTime = 1.5f;  // seconds to type one caption
    static constexpr float kCaptionPass = 3.0f;

    void Start() override;
    eng::Routine StartFading();
    eng::Routine UpdateText();
};

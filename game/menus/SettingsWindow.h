#pragma once
// The settings window: master volume, three quality levels, left- or right-handed driving
// buttons, the steering control type and the frame-rate read-out, kept in the settings store
// and re-applied each time the window is shown.

#include "engine/core/color.h"
#include "engine/core/component.h"
#include "engine/core/handle.h"

namespace eng {
class Slider;
class Text;
class Toggle;
}  // namespace eng

class SettingsWindow : public eng::Component {
public:
    eng::Ref<eng::Slider> volumeSlider;  // 0..1
    eng::Ref<eng::Toggle> low, medium, high;
    eng::Ref<eng::Toggle> leftHand, rightHand;
    eng::Ref<eng::Text> messageText;  // optional
    // Shows the frame-rate read-out when on; stored as "ShowFps" (1 or 0) at once.
    eng::Ref<eng::Toggle> showFps;  // optional

    static constexpr eng::Color kSavedColor{1.0f, 235.0f / 255.0f, 4.0f / 255.0f, 1.0f};
    static constexpr float kSavedMessageSeconds = 1.5f;
    // The steering mode chosen this run (1 steering wheel, 0 touch buttons), given to every
    // car present when it is chosen; not stored.
    static inline int steeringControlType = 0;

    void Awake() override;     // the window was created
    void OnEnable() override;  // the window was shown

    void SetGraphicsQuality(int index);
    void Save();
    void SetVolume();
    void SetPlayerControls(int controlsType);
    void SetControlButtonsOrientation(bool lefthanded);
};

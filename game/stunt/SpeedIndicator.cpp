/*
 * Writes a vehicle's speed into a text. The vehicle is kept until it is gone or inactive, then
 * looked up by tag; an update either writes or searches, so a newly found vehicle is first shown
 * on the next one.
 */
#include "game/stunt/SpeedIndicator.h"

#include "engine/core/world.h"
#include "engine/ui/text.h"
#include "game/stunt/StuntPhysics.h"

std::string SpeedIndicator::SpeedText(float kmh) {
    return std::to_string(static_cast<int>(kmh)) + " <size=48>kmph</size>";
}

void SpeedIndicator::Start() {
    if (!textComponent) textComponent = gameObject().GetComponent<eng::Text>();
}

void SpeedIndicator::Update() {
    auto& physics = StuntPhysics::Get();
    if (carController && carController->activeInHierarchy()) {
        if (eng::Text* text = textComponent.get()) {
            // The cast truncates: 59.9 shows as 59.
            const int kmh = static_cast<int>(physics.SpeedKmh(*carController));
            if (kmh != shownKmh_ || shown_.empty()) {
                shownKmh_ = kmh;
                shown_ = SpeedText(static_cast<float>(kmh));
            }
            // Comparing with the text itself also restores the reading if something else changed
            // it.
            if (text->text != shown_) text->text = shown_;
        }
        return;
    }
    carController = nullptr;
    auto* player = world().FindWithTag("Player");
    // A tagged object without a vehicle is passed over, and the search repeats next update.
    if (player && physics.HasVehicle(*player)) carController = player;
}

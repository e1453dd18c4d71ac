/*
 * Keeps its state in two atomics, a running count of vibration requests and a sprite flag that
 * stays true here, since its setter needs the kit.
 */
#include "engine/platform/device_extras.h"

#include <atomic>

namespace eng::DeviceExtras {
namespace {
std::atomic<int> vibrations{0};
std::atomic<bool> safeAreaShown{true};
}  // namespace

void Vibrate() {
    ++vibrations;
}

int VibrationsAsked() {
    return vibrations.load();
}

bool HasSafeAreaKit() {
    return false;
}

void SetSafeAreaSpriteShown(bool shown) {
    if (HasSafeAreaKit()) safeAreaShown = shown;
}

bool SafeAreaSpriteShown() {
    return safeAreaShown.load();
}

}  // namespace eng::DeviceExtras

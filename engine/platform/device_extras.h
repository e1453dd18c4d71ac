#pragma once
// The phone's extras that a desktop lacks: the vibration motor and the ads kit's safe-area
// sprite (the guard band a notched screen keeps clear). On this platform both calls are
// no-ops that only remember what was asked, so tests can see the game asked for them.

namespace eng::DeviceExtras {

// A short buzz of the vibration motor; nothing happens where the device has none.
void Vibrate();
int VibrationsAsked();  // since the process started

// Whether the ads safe-area kit is installed (never on a desktop).
bool HasSafeAreaKit();
// Shows or hides the kit's safe-area sprite; ignored without the kit.
void SetSafeAreaSpriteShown(bool shown);
bool SafeAreaSpriteShown();

}  // namespace eng::DeviceExtras

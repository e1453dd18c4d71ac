#pragma once
// How the self-playing game presses the game's buttons: only what is on screen and takes
// presses, the way a finger would (a queued click), and never faster than a player's pace.

#include "engine/engine.h"

namespace content {

// On screen, and a button that takes presses now (a claimed reward's button stays in view).
bool Pressable(eng::Engine& engine, const char* name);

// Presses `name` when it is pressable and at least `interval` seconds of real time have gone
// since `lastPress` (the previous press's real ticks, updated here; negative: none yet).
// False when it did not press.
bool PressAtPace(eng::Engine& engine, const char* name, eng::Ticks& lastPress, double interval);

}  // namespace content

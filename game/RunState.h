#pragma once
// The game's run-wide state: the statics that live for a whole run of the game (singletons,
// the current save records, "this session" flags, the level's seams). A run starts with them
// as the game ships them; ResetRunState puts them all back, so a fresh level, a level check
// or a test begins like a fresh run of the game.

// Every run-wide static of game/, back to its value at launch. The save records are left
// empty (the splash or the caller loads them). It only lets go of the singletons: no object
// is destroyed, so call it before an engine starts or after it is gone.
void ResetRunState();

#pragma once
// The second-generation progress steps the menus and the level scenes share: loading
// SavedGameNew.json once per run, and raising a sub-mode's unlocked level after a win.

namespace second_gen {

// A fresh SaveDatanew made current and filled from SavedGameNew.json (created with fresh
// values when missing); GameManagernew's Initialized set. "Init gameplay" is the diagnostic
// line.
void InitializeGame();
// The same, only when this run has not loaded the record yet.
void EnsureInitialized();
// After level `level` of sub-mode `modeNo` was won: its counter reaches the next level (never
// past the sub-mode's last level, never lowered). True when the counter changed; the caller
// saves.
bool UnlockNextLevel(int modeNo, int level);

}  // namespace second_gen

#pragma once
// Small steps every menu screen shares: loading the progress once per run, showing and hiding
// referenced objects, and the memory clean-up before a scene change.

#include <string>

#include "engine/core/handle.h"

namespace eng {
class Engine;
class GameObject;
class Text;
}  // namespace eng

namespace menus {

// A fresh SaveData made current, filled from the save file; GameManager's Initialized set.
void InitializeGame();
// Time scale 1 and the global audio pause lifted: every menu scene starts like this.
void ResetTimeAndAudio(eng::Engine& engine);
// Unloads every asset nothing references any more (the collection of freed memory with it).
void ReleaseUnusedMemory(eng::Engine& engine);

void SetActive(const eng::Ref<eng::GameObject>& go, bool on);
void SetText(const eng::Ref<eng::Text>& t, const std::string& s);
// The first child of an object (a lock cover), or null.
eng::GameObject* FirstChild(eng::GameObject* go);

}  // namespace menus

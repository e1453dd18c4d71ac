/*
 * These are stateless helpers, apart from InitializeGame, which replaces the current SaveData and
 * marks the game as initialized.
 */
#include "game/menus/MenuCommon.h"

#include "engine/audio/audio_listener.h"
#include "engine/core/game_object.h"
#include "engine/engine.h"
#include "engine/ui/text.h"
#include "game/core/GameManager.h"
#include "game/core/KZT_SaveLoad.h"
#include "game/core/SaveData.h"

namespace menus {

void InitializeGame() {
    // The new object must be in place before loading, which fills it; the flag goes up last, once
    // the data is there.
    SaveData::Instance = std::make_unique<SaveData>();
    KZT_SaveLoad::LoadProgress();
    GameManager::Instance().Initialized = true;
}

void ResetTimeAndAudio(eng::Engine& engine) {
    engine.clock().SetTimeScale(1.0f);
    eng::AudioListener::SetPause(false);
}

void ReleaseUnusedMemory(eng::Engine& engine) {
    engine.resources().UnloadUnusedAssets();
}

// An unset reference is skipped, so a screen may leave optional objects unassigned.
void SetActive(const eng::Ref<eng::GameObject>& go, bool on) {
    if (go) go->SetActive(on);
}

void SetText(const eng::Ref<eng::Text>& t, const std::string& s) {
    if (t) t->text = s;
}

eng::GameObject* FirstChild(eng::GameObject* go) {
    if (!go || go->transform().childCount() == 0) return nullptr;
    return go->transform().children().front();
}

}  // namespace menus

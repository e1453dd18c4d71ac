#pragma once
// The whole game headless (every system, the real build list) on a fresh data folder, with
// the run-wide state of both game generations cleared, for the second-generation modes'
// tests: the main menu's extra modes panel, the gameplay scene and its level scenes.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "content/build_list.h"
#include "content/game_setup.h"
#include "engine/core/game_object.h"
#include "engine/engine.h"
#include "engine/input/input_system.h"
#include "engine/services/local_notifications.h"
#include "engine/ui/text.h"
#include "game/core/GameManager.h"
#include "game/core/KZT_SaveLoad.h"
#include "game/core/SaveData.h"
#include "game/gen2/GameManagernew.h"
#include "game/gen2/KZT_SaveLoadnew.h"
#include "game/gen2/SaveDatanew.h"
#include "support/headless_engine.h"

namespace gen2_test {

struct GameRun {
    std::filesystem::path dir = test_support::FreshDir("gen2");
    std::unique_ptr<eng::Engine> engine;
    eng::InputSystem* input = nullptr;

    GameRun() {
        content::StartFreshRun();
        engine = std::make_unique<eng::Engine>(content::OfflineHeadlessOptions(dir));
        content::InstallSystems(*engine, content::GameSetup{});
        content::RegisterBuildList(engine->scenes());
        input = engine->GetSystem<eng::InputSystem>();
    }
    ~GameRun() {
        engine->Shutdown();
        engine.reset();
        content::StartFreshRun();
        std::filesystem::remove_all(dir);
    }
    // The first generation's progress as if saved by earlier play, today's daily reward
    // claimed so its calendar stays closed.
    void FirstGenProgress() {
        SaveData::Instance = std::make_unique<SaveData>();
        SaveData::Instance->dailyRewardsData.lastRewardClaimTime =
            eng::FormatLocalDateTime(engine->clock().Now());
        KZT_SaveLoad::SaveProgress();
        GameManager::Instance().Initialized = true;
    }
    // SavedGameNew.json as an earlier run left it; the next entry loads it.
    void SecondGenProgress(const SaveDatanew& record) {
        SaveDatanew::Instance = std::make_unique<SaveDatanew>(record);
        KZT_SaveLoadnew::SaveProgress();
        SaveDatanew::Instance.reset();
        GameManagernew::Instance().Initialized = false;
    }
    void OpenMainMenu() {
        FirstGenProgress();
        content::StartInScene(*engine, "MainMenu");
        Run(0.5);
    }
    void Frame() { engine->Step(1.0 / 60); }
    void Run(double seconds) { engine->RunFor(seconds); }
    void Click(const std::string& name) {
        input->QueueClick(name);
        Frame();
        Frame();
    }
    std::string ActiveScene() const { return engine->scenes().GetActiveScene().name; }
    eng::GameObject* Find(const std::string& name) const { return engine->world().Find(name); }
    template <class T>
    T* FindComponent() const {
        return engine->world().FindObjectOfType<T>();
    }
};

}  // namespace gen2_test

#pragma once
// The running game: clock, world, routines, scenes, settings, platform facts and the
// systems plugged into the frame (physics, rendering, UI, input, audio, tweens).
//
// One frame, in order:
//   systems' BeginFrame (input) -> main-loop queue drain -> pending Start calls ->
//   fixed steps [FixedUpdate, systems' FixedStep (physics, contacts), WaitForFixedUpdate] ->
//   Update -> due delayed calls -> routines on time / next frame -> systems' Animate (tweens) ->
//   LateUpdate -> systems' Render -> routines at end of frame -> systems' EndFrame ->
//   deferred destruction -> scene loads asked for during the frame.

#include <atomic>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <typeindex>
#include <vector>

#include "engine/core/main_loop_queue.h"
#include "engine/core/world.h"
#include "engine/platform/platform.h"
#include "engine/platform/random.h"
#include "engine/scene/resource_cache.h"
#include "engine/scene/scene_manager.h"
#include "engine/settings/settings_store.h"
#include "engine/time/clock.h"
#include "engine/time/scheduler.h"

namespace eng {

class Engine;

// A module that takes part in the frame. Override the phases it needs.
class EngineSystem {
public:
    virtual ~EngineSystem() = default;
    virtual void BeginFrame(Engine&) {}
    virtual void FixedStep(Engine&, float dt) {}
    virtual void Animate(Engine&) {}
    virtual void Render(Engine&) {}
    virtual void EndFrame(Engine&) {}
    virtual void Shutdown(Engine&) {}
    // True for the systems whose Animate still runs while the game's frames are suspended
    // (what the platform draws over the game, such as a full-screen advert).
    virtual bool AnimatesWhileSuspended() const { return false; }
};

struct EngineOptions {
    bool headless = true;
    PlatformOptions platform;
    uint64_t randomSeed = 12345;
    bool persistSettings = true;  // false: the settings store never touches disk
};

class Engine {
public:
    explicit Engine(EngineOptions options = {});
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // The engine game code means when it has none at hand (the most recently created one).
    static Engine& Current();
    static Engine* CurrentOrNull() { return current_; }

    bool headless() const { return options_.headless; }
    Clock& clock() { return clock_; }
    World& world() { return world_; }
    Scheduler& scheduler() { return scheduler_; }
    SceneManager& scenes() { return scenes_; }
    SettingsStore& settings() { return *settings_; }
    Platform& platform() { return platform_; }
    Random& random() { return random_; }
    MainLoopQueue& queue() { return queue_; }
    ResourceCache& resources() { return resources_; }

    template <class T, class... Args>
    T& AddSystem(Args&&... args) {
        auto s = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *s;
        systems_.push_back({std::type_index(typeid(T)), std::move(s)});
        systemsVersion_ = NextSystemsVersion();
        return ref;
    }
    // Game code asks for systems every frame: the answer per type is kept until the engine's
    // systems change (a version no other engine shares, even at the same address).
    template <class T>
    T* GetSystem() const {
        struct Answer {
            uint64_t version = 0;
            T* system = nullptr;
        };
        static thread_local Answer last;
        if (last.version == systemsVersion_) return last.system;
        T* found = nullptr;
        for (auto& s : systems_)
            if (auto* t = dynamic_cast<T*>(s.second.get())) {
                found = t;
                break;
            }
        last = {systemsVersion_, found};
        return found;
    }

    // Runs one frame that advanced real time by `realDelta` seconds.
    void Step(double realDeltaSeconds);
    void StepTicks(Ticks realDelta);
    // Runs frames of 1/fps seconds until `seconds` of real time have passed (tests, headless).
    void RunFor(double seconds, double fps = 60.0);

    // --- application events ---
    bool hasFocus() const { return focus_; }
    void SetFocus(bool hasFocus);
    // A full-screen advert covers the game: its frames stop as a phone pauses the app. While
    // suspended a frame only moves the real clock, lets the systems take input
    // (BeginFrame), drains the main-loop queue (the advert's own events), animates the systems
    // that draw over the game, renders and ends; no Start, Update, fixed step, delayed call,
    // routine, tween or scene change runs, and game time stands still. Real-time waits that
    // fell due meanwhile complete on the first frame back.
    void SetFramesSuspended(bool suspended) { framesSuspended_ = suspended; }
    bool framesSuspended() const { return framesSuspended_; }
    void Quit() { quitRequested_ = true; }
    bool quitRequested() const { return quitRequested_; }
    // The quit path: scene objects, then survivors, get OnDisable/OnDestroy; then the
    // settings store is written. Idempotent; the destructor runs it too.
    void Shutdown();

    // The back key as the game polls it: held while down, but a press that began before
    // the current scene was loaded does not count.
    void SetBackKeyDown(bool down);
    bool IsBackKeyHeld() const;

private:
    void StepSuspended(Ticks realDelta);

    EngineOptions options_;
    Platform platform_;
    Clock clock_;
    Scheduler scheduler_;
    World world_;
    SceneManager scenes_;
    std::unique_ptr<SettingsStore> settings_;
    Random random_;
    MainLoopQueue queue_;
    ResourceCache resources_;
    std::vector<std::pair<std::type_index, std::unique_ptr<EngineSystem>>> systems_;
    static uint64_t NextSystemsVersion() {
        static std::atomic<uint64_t> next{1};
        return next++;
    }
    uint64_t systemsVersion_ = NextSystemsVersion();
    Engine* previous_ = nullptr;
    bool focus_ = false;
    bool framesSuspended_ = false;
    bool launchFocusSent_ = false;
    bool quitRequested_ = false;
    bool shutDown_ = false;
    bool backDown_ = false;
    uint64_t backPressSerial_ = 0;
    static inline Engine* current_ = nullptr;
};

// Game-facing shorthands over the current engine.
namespace Time {
inline float deltaTime() {
    return Engine::Current().clock().deltaTime();
}
inline float unscaledDeltaTime() {
    return Engine::Current().clock().unscaledDeltaTime();
}
inline float time() {
    return Engine::Current().clock().time();
}
inline float unscaledTime() {
    return Engine::Current().clock().unscaledTime();
}
inline float fixedDeltaTime() {
    return Engine::Current().clock().fixedDeltaTime();
}
inline float timeScale() {
    return Engine::Current().clock().timeScale();
}
inline void SetTimeScale(float s) {
    Engine::Current().clock().SetTimeScale(s);
}
inline int64_t frameCount() {
    return Engine::Current().clock().frameCount();
}
}  // namespace Time

}  // namespace eng

/*
 * Drives the game frame by frame and fixes the order in which the clock, world, scheduler, systems
 * and scenes get their turn. Step and RunFor both go through StepTicks, which runs a full frame
 * or, while frames are suspended, hands over to StepSuspended. Constructing, stepping and shutting
 * down each make this engine and its world current, because game code reaches them through static
 * pointers. After Shutdown, stepping does nothing.
 */
#include "engine/engine.h"

#include <cmath>

#include "engine/core/world_internal.h"
#include "engine/platform/check.h"
#include "engine/platform/log.h"

namespace eng {

Engine::Engine(EngineOptions options)
    : options_(std::move(options)),
      platform_(options_.platform),
      scheduler_(clock_),
      world_(scheduler_, clock_),
      scenes_(world_),
      random_(options_.randomSeed) {
    settings_ = std::make_unique<SettingsStore>(
        options_.persistSettings ? platform_.DataDir() / "settings.json" : std::filesystem::path());
    WorldInternal::SetEngine(world_, this);
    // Engines nest like a stack: the destructor puts this one back as current, so an inner engine
    // must go before the outer one.
    previous_ = current_;
    current_ = this;
    World::SetCurrent(&world_);
}

Engine::~Engine() {
    Shutdown();
    systemsVersion_ = NextSystemsVersion();  // no answer kept while the systems go
    systems_.clear();
    current_ = previous_;
    World::SetCurrent(previous_ ? &previous_->world() : nullptr);
}

Engine& Engine::Current() {
    SKV_CHECK(current_, "Engine::Current needs a running engine");
    return *current_;
}

void Engine::Step(double realDeltaSeconds) {
    StepTicks(SecondsToTicks(realDeltaSeconds));
}

void Engine::StepTicks(Ticks realDelta) {
    if (shutDown_) return;
    current_ = this;
    World::SetCurrent(&world_);
    // Work from other threads due within this frame must be in before the clock passes it.
    queue_.WaitForPendingUpTo(clock_.realTicks() + realDelta);
    if (framesSuspended_) {
        StepSuspended(realDelta);
        return;
    }
    clock_.BeginFrame(realDelta);

    for (auto& s : systems_) s.second->BeginFrame(*this);
    queue_.Drain(clock_.realTicks());
    WorldInternal::RunPendingStarts(world_);
    // Sent once, in the first full frame that has a scene, after the pending Starts so that
    // started components hear it.
    if (!launchFocusSent_ && scenes_.sceneCount() > 0) {
        launchFocusSent_ = true;
        focus_ = true;
        WorldInternal::SendApplicationFocus(world_, true);
    }

    while (clock_.NextFixedStep()) {
        scheduler_.BeginFixedStep();
        WorldInternal::RunFixedUpdate(world_);
        for (auto& s : systems_) s.second->FixedStep(*this, clock_.fixedDeltaTime());
        scheduler_.ResumeFixed();
    }
    clock_.EndFixedSteps();

    WorldInternal::RunUpdate(world_);
    scheduler_.RunDueInvokes();
    scheduler_.ResumeTimed();
    for (auto& s : systems_) s.second->Animate(*this);
    WorldInternal::RunLateUpdate(world_);
    for (auto& s : systems_) s.second->Render(*this);
    scheduler_.ResumeEndOfFrame();
    for (auto& s : systems_) s.second->EndFrame(*this);
    WorldInternal::RunDestruction(world_);
    scenes_.ProcessRequests();
}

void Engine::StepSuspended(Ticks realDelta) {
    clock_.BeginSuspendedFrame(realDelta);
    for (auto& s : systems_) s.second->BeginFrame(*this);
    queue_.Drain(clock_.realTicks());
    for (auto& s : systems_)
        if (s.second->AnimatesWhileSuspended()) s.second->Animate(*this);
    for (auto& s : systems_) s.second->Render(*this);
    for (auto& s : systems_) s.second->EndFrame(*this);
    // Objects destroyed by queued work still go at the end of a suspended frame; scene requests
    // wait for a full one.
    WorldInternal::RunDestruction(world_);
}

void Engine::RunFor(double seconds, double fps) {
    // Frame i ends at start + i/fps, rounded once, so 60 fps frames add up to whole seconds.
    Ticks start = clock_.realTicks();
    Ticks end = start + SecondsToTicks(seconds);
    for (int64_t i = 1; !quitRequested_; ++i) {
        Ticks target = start + static_cast<Ticks>(
                                   std::llround(static_cast<double>(i) * kTicksPerSecond / fps));
        // A last partial frame is not run: 1 second at 2.5 fps steps to 0.4 and 0.8, then stops
        // because 1.2 is past the end.
        if (target > end) break;
        StepTicks(target - clock_.realTicks());
    }
}

void Engine::SetFocus(bool hasFocus) {
    if (focus_ == hasFocus) return;
    focus_ = hasFocus;
    WorldInternal::SendApplicationFocus(world_, hasFocus);
}

void Engine::Shutdown() {
    if (shutDown_) return;
    // Set before any teardown, so a Shutdown or Step called from OnDestroy returns at once.
    shutDown_ = true;
    current_ = this;
    World::SetCurrent(&world_);
    WorldInternal::DestroyAllExceptSurvivors(world_);
    WorldInternal::DestroyEverything(world_);
    // Systems shut down after the objects, whose OnDestroy may still use them; saving last keeps
    // settings changed on the way.
    for (auto& s : systems_) s.second->Shutdown(*this);
    if (options_.persistSettings) settings_->Save();
}

void Engine::SetBackKeyDown(bool down) {
    // Only the change from up to down records the serial. A key pressed at serial 3 and still down
    // at 4 stops counting until it is released and pressed again.
    if (down && !backDown_) backPressSerial_ = scenes_.singleLoadSerial();
    backDown_ = down;
}

bool Engine::IsBackKeyHeld() const {
    return backDown_ && backPressSerial_ == scenes_.singleLoadSerial();
}

}  // namespace eng

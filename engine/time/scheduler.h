#pragma once
// Owns every running routine and every delayed call, and resumes them at their points of
// the frame. Game code reaches it through Component (StartCoroutine, Invoke, ...).

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/handle.h"
#include "engine/time/clock.h"
#include "engine/time/routine.h"

namespace eng {

class Component;

class Scheduler {
public:
    explicit Scheduler(const Clock& clock) : clock_(clock) {}
    ~Scheduler();
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    // --- routines ---
    // Runs the routine at once up to its first wait; it then belongs to the scheduler.
    RoutineHandle Start(Component* owner, std::string name, Routine routine);
    void Stop(RoutineHandle h);
    void Stop(const Component* owner, std::string_view name);
    void StopAll(const Component* owner);
    bool IsRunning(RoutineHandle h) const;
    size_t RoutineCount() const;  // live (not stopped, not finished)

    // Frame phases.
    void ResumeTimed();       // game/real-time waits, next frame, predicates
    void ResumeFixed();       // after each physics step
    void ResumeEndOfFrame();  // after rendering
    void BeginFixedStep() { ++fixedStepCount_; }

    // --- delayed calls (game time) ---
    void Invoke(Component* owner, std::string name, float delay, float period = -1.0f);
    void CancelInvoke(const Component* owner);
    void CancelInvoke(const Component* owner, std::string_view name);
    bool IsInvoking(const Component* owner, std::string_view name) const;
    bool IsInvoking(const Component* owner) const;
    void RunDueInvokes();
    size_t InvokeCount() const;

    // Drops everything a component owns (it is being destroyed).
    void Forget(const Component* owner);

private:
    struct Entry {
        uint64_t id = 0;
        Routine::Handle h;
        Ref<Component> owner;
        const Component* ownerRaw = nullptr;
        std::string name;
        uint64_t parent = 0;  // the routine awaiting this one, 0 for a top-level routine
        uint64_t child = 0;   // the routine this one awaits
        WaitKind kind = WaitKind::None;
        Ticks due = 0;
        int64_t eligibleFrame = 0;  // the first frame that may resume it
        uint64_t fixedStep = 0;
        bool stopped = false, running = false, done = false;
    };
    struct DelayedCall {
        Ref<Component> owner;
        const Component* ownerRaw = nullptr;
        std::string name;
        Ticks due = 0;
        Ticks period = -1;  // < 0: once
        uint64_t seq = 0;
        bool cancelled = false;
    };

    Entry* Find(uint64_t id);
    const Entry* Find(uint64_t id) const;
    void Resume(Entry& e);
    void AfterSuspend(Entry& e);
    void MarkStopped(Entry& e);
    void Sweep();
    bool Eligible(const Entry& e) const;

    // What the waiting routines and calls need, kept so a frame in which nothing is due
    // skips the scans. Counts may overshoot between scans (a scan then corrects them).
    struct Due {
        int fixed = 0, endOfFrame = 0, everyFrame = 0;
        Ticks game = kNever, real = kNever;
    };
    static constexpr Ticks kNever = INT64_MAX;
    void Note(const Entry& e);

    const Clock& clock_;
    Due due_;
    Ticks nextCallDue_ = kNever;
    std::vector<std::unique_ptr<Entry>> entries_;
    std::vector<DelayedCall> calls_;
    uint64_t nextId_ = 1;
    uint64_t nextSeq_ = 1;
    uint64_t fixedStepCount_ = 0;
    int runningDepth_ = 0;
    bool inEndOfFrame_ = false;
    bool needsSweep_ = false;
};

}  // namespace eng

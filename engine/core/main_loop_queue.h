#pragma once
// Brings work from other threads onto the main loop. Anything an SDK stand-in or a worker
// finishes is posted here and run by the frame that reaches its due time (simulated real
// time, never the wall clock), so a headless run at hundreds of times real time still sees
// every callback, in the same order, every run.

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <vector>

#include "engine/time/clock.h"

namespace eng {

class MainLoopQueue {
public:
    using Task = std::function<void()>;

    // Runs `task` in the next frame's drain. Safe from any thread.
    void Post(Task task);
    // Runs `task` in the first frame whose real time has reached `dueRealTicks`.
    void PostAt(Ticks dueRealTicks, Task task);

    // Work in progress on another thread whose result is due at a known real time: until
    // it is completed or cancelled, the loop does not advance past that due time.
    class Pending {
    public:
        Pending() = default;
        uint64_t id() const { return id_; }
        explicit operator bool() const { return id_ != 0; }

    private:
        friend class MainLoopQueue;
        explicit Pending(uint64_t id) : id_(id) {}
        uint64_t id_ = 0;
    };
    Pending BeginPending(Ticks dueRealTicks);
    // Posts the result at the pending work's due time and releases the loop.
    void Complete(Pending p, Task task);
    void Cancel(Pending p);

    // Main loop: blocks while pending work is due at or before `realTicks`.
    void WaitForPendingUpTo(Ticks realTicks);
    // Main loop: runs every task due at or before `realTicks`, in due order then post order.
    // Tasks posted while draining run in the next drain.
    size_t Drain(Ticks realTicks);
    size_t Size() const;

private:
    struct Item {
        Ticks due;
        uint64_t seq;
        Task task;
    };
    struct Open {
        uint64_t id;
        Ticks due;
    };
    mutable std::mutex mu_;
    std::condition_variable cv_;
    std::vector<Item> items_;
    std::vector<Open> open_;
    uint64_t nextSeq_ = 1;
    uint64_t nextPending_ = 1;
};

}  // namespace eng

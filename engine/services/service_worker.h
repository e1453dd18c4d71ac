#pragma once
// The thread the SDK stand-ins do their work on. A job is registered with the main-loop queue
// at its due time (simulated real time) before it leaves the main thread, so the frame loop
// never passes that time while the job runs; the job's result comes back as a main-loop task.

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

#include "engine/core/main_loop_queue.h"

namespace eng {

class ServiceWorker {
public:
    // Runs on the worker; returns what the main loop runs at the due time.
    using Job = std::function<MainLoopQueue::Task()>;

    explicit ServiceWorker(MainLoopQueue& queue);
    ~ServiceWorker();  // finishes the jobs already handed over, then joins
    ServiceWorker(const ServiceWorker&) = delete;
    ServiceWorker& operator=(const ServiceWorker&) = delete;

    // Main loop only. The job's task runs in the first frame whose real time reaches `due`.
    void Run(Ticks due, Job job);

private:
    void Loop();

    MainLoopQueue& queue_;
    std::mutex mu_;
    std::condition_variable cv_;
    std::deque<std::pair<MainLoopQueue::Pending, Job>> jobs_;
    bool stopping_ = false;
    std::thread thread_;
};

}  // namespace eng

/*
 * Runs jobs one at a time, in the order given, on a single thread and hands their results to the
 * main-loop queue.
 */
#include "engine/services/service_worker.h"

namespace eng {

ServiceWorker::ServiceWorker(MainLoopQueue& queue) : queue_(queue), thread_([this] { Loop(); }) {}

ServiceWorker::~ServiceWorker() {
    {
        std::lock_guard lock(mu_);
        stopping_ = true;
    }
    cv_.notify_all();
    thread_.join();
}

void ServiceWorker::Run(Ticks due, Job job) {
    MainLoopQueue::Pending pending = queue_.BeginPending(due);
    {
        std::lock_guard lock(mu_);
        jobs_.emplace_back(pending, std::move(job));
    }
    cv_.notify_one();
}

void ServiceWorker::Loop() {
    for (;;) {
        std::pair<MainLoopQueue::Pending, Job> next;
        {
            std::unique_lock lock(mu_);
            cv_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
            // Woken with no jobs means stopping; jobs still queued run first.
            if (jobs_.empty()) return;
            next = std::move(jobs_.front());
            jobs_.pop_front();
        }
        MainLoopQueue::Task task = next.second ? next.second() : MainLoopQueue::Task();
        // Even an empty job or result must complete its pending entry, so a do-nothing task fills
        // in.
        if (!task) task = [] {};
        queue_.Complete(next.first, std::move(task));
    }
}

}  // namespace eng

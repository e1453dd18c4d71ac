/*
 * Hands work from other threads to the main loop through one list guarded by a mutex. Post and
 * PostAt add to it directly, while BeginPending opens an entry that holds WaitForPendingUpTo until
 * Complete or Cancel removes it. Waiting before Drain therefore lets results due by that time be
 * in the list when it is emptied.
 */
#include "engine/core/main_loop_queue.h"

#include <algorithm>

namespace eng {

void MainLoopQueue::Post(Task task) {
    PostAt(0, std::move(task));
}

void MainLoopQueue::PostAt(Ticks due, Task task) {
    std::lock_guard lock(mu_);
    items_.push_back({due, nextSeq_++, std::move(task)});
}

MainLoopQueue::Pending MainLoopQueue::BeginPending(Ticks due) {
    std::lock_guard lock(mu_);
    uint64_t id = nextPending_++;
    open_.push_back({id, due});
    return Pending(id);
}

void MainLoopQueue::Complete(Pending p, Task task) {
    {
        std::lock_guard lock(mu_);
        auto it =
            std::find_if(open_.begin(), open_.end(), [&](const Open& o) { return o.id == p.id_; });
        // A handle that is no longer open, such as a cancelled one, gets due time 0, so its task
        // is still queued.
        Ticks due = it != open_.end() ? it->due : 0;
        if (it != open_.end()) open_.erase(it);
        // Queued under the same lock as the erase, so a waiter that sees the entry gone also finds
        // its task.
        items_.push_back({due, nextSeq_++, std::move(task)});
    }
    cv_.notify_all();
}

void MainLoopQueue::Cancel(Pending p) {
    {
        std::lock_guard lock(mu_);
        open_.erase(std::remove_if(open_.begin(), open_.end(),
                                   [&](const Open& o) { return o.id == p.id_; }),
                    open_.end());
    }
    cv_.notify_all();
}

void MainLoopQueue::WaitForPendingUpTo(Ticks realTicks) {
    std::unique_lock lock(mu_);
    cv_.wait(lock, [&] {
        return std::none_of(open_.begin(), open_.end(),
                            [&](const Open& o) { return o.due <= realTicks; });
    });
}

size_t MainLoopQueue::Drain(Ticks realTicks) {
    std::vector<Item> ready;
    {
        std::lock_guard lock(mu_);
        auto it = std::stable_partition(items_.begin(), items_.end(),
                                        [&](const Item& i) { return i.due > realTicks; });
        ready.assign(std::make_move_iterator(it), std::make_move_iterator(items_.end()));
        items_.erase(it, items_.end());
    }
    std::sort(ready.begin(), ready.end(), [](const Item& a, const Item& b) {
        return a.due != b.due ? a.due < b.due : a.seq < b.seq;
    });
    // The lock is released by now, so a task may call Post without deadlocking.
    for (auto& i : ready) i.task();
    return ready.size();
}

size_t MainLoopQueue::Size() const {
    std::lock_guard lock(mu_);
    return items_.size();
}

}  // namespace eng

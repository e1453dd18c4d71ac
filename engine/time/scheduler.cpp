/*
 * Drives coroutines and timed method calls through the phases of a frame. A started routine runs
 * to its first wait; AfterSuspend then records what it waits for, and Note folds that into due_,
 * so a phase with nothing due can skip its scan. The timed, fixed and end-of-frame passes pick out
 * the entries that are ready and send them back through Resume. Stopping only sets flags; Sweep
 * frees the coroutine frames later, once no routine is on the call stack. Delayed calls work
 * alike: cancelling flags them, and RunDueInvokes erases them at its end.
 */
#include "engine/time/scheduler.h"

#include <algorithm>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/platform/log.h"

namespace eng {

Scheduler::~Scheduler() {
    // An Entry holds a bare coroutine handle, so freeing the Entry would not free the coroutine's
    // frame; that has to be destroyed by hand.
    for (auto& e : entries_)
        if (e->h) e->h.destroy();
}

// ---------------------------------------------------------------- routines

RoutineHandle Scheduler::Start(Component* owner, std::string name, Routine routine) {
    Routine::Handle h = routine.Release();
    if (!h) return {};
    auto e = std::make_unique<Entry>();
    e->id = nextId_++;
    e->h = h;
    e->owner = owner;
    // Used for comparison only: owner may stop resolving once the component is gone, while this
    // still tells whose entry it is.
    e->ownerRaw = owner;
    e->name = std::move(name);
    Entry* raw = e.get();
    // Pushed before the first Resume, which looks the entry up by id, and while its id is still
    // the highest, which keeps entries_ sorted for Find.
    entries_.push_back(std::move(e));
    if (owner) ++owner->routineCount_;
    uint64_t id = raw->id;
    Resume(*raw);
    return {id};
}

// Gives null for an id already swept or not yet issued; ids start at 1, so 0 never matches.
Scheduler::Entry* Scheduler::Find(uint64_t id) {
    // Ids grow with the position in entries_, so a binary search finds them.
    auto it =
        std::lower_bound(entries_.begin(), entries_.end(), id,
                         [](const std::unique_ptr<Entry>& e, uint64_t v) { return e->id < v; });
    return it != entries_.end() && (*it)->id == id ? it->get() : nullptr;
}

const Scheduler::Entry* Scheduler::Find(uint64_t id) const {
    return const_cast<Scheduler*>(this)->Find(id);
}

// Flags the routine and, through child, the chain it awaits. The frames stay until Sweep, so a
// routine can stop itself while it runs. routineCount_ covers top-level routines only, and the
// early return keeps a second stop from lowering it twice.
void Scheduler::MarkStopped(Entry& e) {
    if (e.stopped || e.done) return;
    e.stopped = true;
    needsSweep_ = true;
    if (e.ownerRaw && e.parent == 0)
        if (Component* c = e.owner.get()) --c->routineCount_;
    if (e.child)
        if (Entry* c = Find(e.child)) MarkStopped(*c);
}

void Scheduler::Stop(RoutineHandle h) {
    if (Entry* e = Find(h.id)) MarkStopped(*e);
}

// Stops every top-level routine of this name; awaited children carry no name and go down with
// their parent in MarkStopped.
void Scheduler::Stop(const Component* owner, std::string_view name) {
    if (!owner || owner->routineCount_ == 0) return;
    for (size_t i = 0; i < entries_.size(); ++i) {
        Entry& e = *entries_[i];
        if (e.ownerRaw == owner && e.parent == 0 && e.name == name) MarkStopped(e);
    }
}

void Scheduler::StopAll(const Component* owner) {
    if (!owner || owner->routineCount_ == 0) return;
    for (size_t i = 0; i < entries_.size(); ++i) {
        Entry& e = *entries_[i];
        if (e.ownerRaw == owner && e.parent == 0) MarkStopped(e);
    }
}

bool Scheduler::IsRunning(RoutineHandle h) const {
    const Entry* e = Find(h.id);
    return e && !e->stopped && !e->done;
}

size_t Scheduler::RoutineCount() const {
    size_t n = 0;
    for (auto& e : entries_)
        if (!e->stopped && !e->done && e->parent == 0) ++n;
    return n;
}

// Runs the coroutine to its next suspension. runningDepth_ holds off Sweep meanwhile, even if the
// routine stops itself or calls Forget, so the lookup by id afterwards still finds the entry.
void Scheduler::Resume(Entry& e) {
    uint64_t id = e.id;
    e.running = true;
    ++runningDepth_;
    e.h.resume();
    --runningDepth_;
    Entry* self = Find(id);  // entries_ may have grown
    self->running = false;
    AfterSuspend(*self);
}

void Scheduler::AfterSuspend(Entry& e) {
    auto& p = e.h.promise();
    if (e.h.done()) {
        // A routine stopped during its run was already taken off the count by MarkStopped.
        if (!e.stopped && e.ownerRaw && e.parent == 0)
            if (Component* c = e.owner.get()) --c->routineCount_;
        e.done = true;
        needsSweep_ = true;
        // The end of a child wakes its parent at once, from inside this call, rather than at the
        // next pass.
        if (e.parent && !e.stopped) {
            Entry* parent = Find(e.parent);
            if (parent && !parent->stopped && parent->kind == WaitKind::Child) {
                parent->child = 0;
                parent->kind = WaitKind::None;
                Resume(*parent);
            }
        }
        return;
    }
    // Stopped during its own run: a child it has just awaited has no entry yet, so Sweep would not
    // see that frame and it is destroyed here.
    if (e.stopped) {
        if (p.child) {
            p.child.destroy();
            p.child = {};
        }
        return;
    }
    e.kind = p.kind;
    // Even a zero-second wait lasts until the next frame, so a loop of such waits cannot spin
    // within one pass.
    e.eligibleFrame = clock_.frameCount() + 1;
    switch (e.kind) {
        case WaitKind::GameTime:
            e.due = clock_.gameTicks() + SecondsToTicks(p.seconds);
            break;
        case WaitKind::RealTime:
            e.due = clock_.realTicks() + SecondsToTicks(p.seconds);
            break;
        case WaitKind::EndOfFrame:
            // Asked for in frame 10 ahead of the end-of-frame pass, the wait ends in frame 10;
            // asked for within that pass, it ends in frame 11.
            e.eligibleFrame = clock_.frameCount() + (inEndOfFrame_ ? 1 : 0);
            break;
        case WaitKind::FixedUpdate:
            e.fixedStep = fixedStepCount_;
            break;
        case WaitKind::Child: {
            auto child = std::make_unique<Entry>();
            child->id = nextId_++;
            child->h = p.child;
            p.child = {};
            child->owner = e.owner;
            child->ownerRaw = e.ownerRaw;
            child->parent = e.id;
            e.child = child->id;
            Entry* raw = child.get();
            entries_.push_back(std::move(child));
            // kind and child must be set before this call: a child that finishes without waiting
            // resumes the parent from in here, and does so only if the parent's kind is Child. On
            // return, e may therefore hold a later wait, already noted once, or be done.
            Resume(*raw);
            break;
        }
        default:
            break;
    }
    Note(e);
}

// Time waits keep just the earliest due time, the others a count. A Child wait leaves no trace in
// due_, since the child's end resumes the parent directly.
void Scheduler::Note(const Entry& e) {
    switch (e.kind) {
        case WaitKind::GameTime:
            due_.game = std::min(due_.game, e.due);
            break;
        case WaitKind::RealTime:
            due_.real = std::min(due_.real, e.due);
            break;
        case WaitKind::NextFrame:
        case WaitKind::Until:
        case WaitKind::While:
            ++due_.everyFrame;
            break;
        case WaitKind::EndOfFrame:
            ++due_.endOfFrame;
            break;
        case WaitKind::FixedUpdate:
            ++due_.fixed;
            break;
        default:
            break;
    }
}

// Decides for ResumeTimed; fixed-step, end-of-frame and child waits fall to the default, as they
// are resumed elsewhere.
bool Scheduler::Eligible(const Entry& e) const {
    if (e.stopped || e.done || e.running) return false;
    if (clock_.frameCount() < e.eligibleFrame) return false;
    switch (e.kind) {
        case WaitKind::GameTime:
            return clock_.gameTicks() >= e.due;
        case WaitKind::RealTime:
            return clock_.realTicks() >= e.due;
        case WaitKind::NextFrame:
            return true;
        case WaitKind::Until:
            // An empty predicate never ends an Until, but ends a While at its first check.
            return e.h.promise().predicate && e.h.promise().predicate();
        case WaitKind::While:
            return !(e.h.promise().predicate && e.h.promise().predicate());
        default:
            return false;
    }
}

void Scheduler::ResumeTimed() {
    if (due_.everyFrame == 0 && clock_.gameTicks() < due_.game && clock_.realTicks() < due_.real) {
        // Routines may have been stopped since the last pass, so their frames are freed even when
        // nothing is due.
        Sweep();
        return;
    }
    // Reset first, then rebuilt by the pass: entries left waiting are noted below, and resumed
    // ones note their new wait in AfterSuspend.
    due_.everyFrame = 0;
    due_.game = due_.real = kNever;
    // Routines added during the pass lie beyond n; they noted their own waits when they suspended
    // and get their turn in a later pass.
    size_t n = entries_.size();
    for (size_t i = 0; i < n && i < entries_.size(); ++i) {
        Entry& e = *entries_[i];
        // Tested ahead of Eligible because a false from there leads to Note, which would keep a
        // finished entry's wait in due_.
        if (e.stopped || e.done || e.running) continue;
        if (!Eligible(e)) {
            // These two counts belong to the other passes and were not reset here, so noting the
            // waits again would inflate them.
            if (e.kind != WaitKind::FixedUpdate && e.kind != WaitKind::EndOfFrame) Note(e);
            continue;
        }
        // The owner must still be there and active; a dead owner's routine just ends.
        Component* c = e.owner.get();
        if (!c || c->destroyPending()) {
            MarkStopped(e);
            continue;
        }
        Resume(*entries_[i]);
    }
    Sweep();
}

void Scheduler::ResumeFixed() {
    if (due_.fixed == 0) return;
    due_.fixed = 0;
    size_t n = entries_.size();
    for (size_t i = 0; i < n && i < entries_.size(); ++i) {
        Entry& e = *entries_[i];
        if (e.stopped || e.done || e.running || e.kind != WaitKind::FixedUpdate) continue;
        // BeginFixedStep has to come first: a routine that began waiting at count 7 stays until
        // the count reaches 8. eligibleFrame plays no part, so several steps in one frame can each
        // resume it.
        if (fixedStepCount_ <= e.fixedStep) {
            ++due_.fixed;
            continue;
        }
        Resume(e);
    }
    Sweep();
}

void Scheduler::ResumeEndOfFrame() {
    if (due_.endOfFrame == 0) {
        Sweep();
        return;
    }
    due_.endOfFrame = 0;
    inEndOfFrame_ = true;
    size_t n = entries_.size();
    for (size_t i = 0; i < n && i < entries_.size(); ++i) {
        Entry& e = *entries_[i];
        if (e.stopped || e.done || e.running || e.kind != WaitKind::EndOfFrame) continue;
        if (clock_.frameCount() < e.eligibleFrame) {
            ++due_.endOfFrame;
            continue;
        }
        Resume(e);
    }
    inEndOfFrame_ = false;
    Sweep();
}

void Scheduler::Sweep() {
    // needsSweep_ stays set while a routine is on the stack, so a later call does the work.
    if (!needsSweep_ || runningDepth_ > 0) return;
    needsSweep_ = false;
    size_t out = 0;
    for (size_t i = 0; i < entries_.size(); ++i) {
        auto& e = entries_[i];
        if ((e->stopped || e->done) && !e->running) {
            if (e->h) e->h.destroy();
            continue;
        }
        // Survivors move down in their old order, which keeps the ids ascending for Find.
        entries_[out++] = std::move(e);
    }
    entries_.resize(out);
}

// ---------------------------------------------------------------- delayed calls

void Scheduler::Invoke(Component* owner, std::string name, float delay, float period) {
    if (!owner) return;
    DelayedCall d;
    d.owner = owner;
    d.ownerRaw = owner;
    d.name = std::move(name);
    d.due = clock_.gameTicks() + SecondsToTicks(std::max(0.0f, delay));
    // A period of zero becomes one tick, since the catch-up loop in RunDueInvokes would not end on
    // zero; a negative one means a single call.
    d.period = period < 0 ? -1 : std::max<Ticks>(1, SecondsToTicks(period));
    d.seq = nextSeq_++;
    nextCallDue_ = std::min(nextCallDue_, d.due);
    calls_.push_back(std::move(d));
    ++owner->invokeCount_;
}

void Scheduler::CancelInvoke(const Component* owner) {
    if (!owner || owner->invokeCount_ == 0) return;
    for (auto& d : calls_)
        if (d.ownerRaw == owner && !d.cancelled) {
            // Only flagged: RunDueInvokes may be walking calls_ by index, and an erase here would
            // shift the entries under it.
            d.cancelled = true;
            if (Component* c = d.owner.get()) --c->invokeCount_;
        }
}

void Scheduler::CancelInvoke(const Component* owner, std::string_view name) {
    if (!owner || owner->invokeCount_ == 0) return;
    for (auto& d : calls_)
        if (d.ownerRaw == owner && !d.cancelled && d.name == name) {
            d.cancelled = true;
            if (Component* c = d.owner.get()) --c->invokeCount_;
        }
}

bool Scheduler::IsInvoking(const Component* owner, std::string_view name) const {
    if (!owner || owner->invokeCount_ == 0) return false;
    for (auto& d : calls_)
        if (d.ownerRaw == owner && !d.cancelled && d.name == name) return true;
    return false;
}

bool Scheduler::IsInvoking(const Component* owner) const {
    return owner && owner->invokeCount_ > 0;
}

size_t Scheduler::InvokeCount() const {
    size_t n = 0;
    for (auto& d : calls_) n += d.cancelled ? 0 : 1;
    return n;
}

void Scheduler::RunDueInvokes() {
    Ticks now = clock_.gameTicks();
    if (now < nextCallDue_) return;
    // Due calls in order of due time, then of scheduling. Handlers may schedule or cancel
    // calls: new ones are appended (indices below stay valid) and wait for a later frame.
    std::vector<size_t> due;
    for (size_t i = 0; i < calls_.size(); ++i)
        if (!calls_[i].cancelled && calls_[i].due <= now) due.push_back(i);
    if (!due.empty()) {
        std::sort(due.begin(), due.end(), [this](size_t a, size_t b) {
            return calls_[a].due != calls_[b].due ? calls_[a].due < calls_[b].due
                                                  : calls_[a].seq < calls_[b].seq;
        });
        for (size_t i : due) {
            DelayedCall& d = calls_[i];
            // An earlier handler in this pass may have cancelled it.
            if (d.cancelled) continue;
            Component* c = d.owner.get();
            if (!c || c->destroyPending()) {
                d.cancelled = true;
                continue;
            }
            // A single call is retired before its handler runs, so the handler can schedule the
            // same name anew. For a repeating one with due 100, period 30 and now 175, due steps
            // over 130 and 160 to 190: one call now, and the rhythm keeps its 30-tick grid.
            if (d.period < 0) {
                d.cancelled = true;
                --c->invokeCount_;
            } else {
                // Catch up on missed periods with one call: a frame runs each call once.
                do d.due += d.period;
                while (d.due <= now);
            }
            std::string name = d.name;  // d may move while the handler schedules more
            if (!c->ReceiveMessage(name))
                LogWarning("Trying to Invoke method: " + c->name() + "." + name +
                           " couldn't be called.");
        }
    }
    bool any = false;
    // Rebuilt from the calls that remain, including those the handlers have just added.
    nextCallDue_ = kNever;
    for (auto& d : calls_) {
        any |= d.cancelled;
        if (!d.cancelled) nextCallDue_ = std::min(nextCallDue_, d.due);
    }
    if (any)
        calls_.erase(std::remove_if(calls_.begin(), calls_.end(),
                                    [](const DelayedCall& d) { return d.cancelled; }),
                     calls_.end());
}

void Scheduler::Forget(const Component* owner) {
    // Nothing running or due for it: skip the scans (a scene teardown forgets thousands).
    if (!owner || (owner->routineCount_ == 0 && owner->invokeCount_ == 0)) return;
    StopAll(owner);
    // Covers entries with a parent as well, which StopAll reaches only through that parent; those
    // already stopped return at once.
    for (auto& e : entries_)
        if (e->ownerRaw == owner) MarkStopped(*e);
    CancelInvoke(owner);
    for (auto& d : calls_)
        if (d.ownerRaw == owner) d.cancelled = true;
    // When a routine is running, this does nothing yet and the frames go in a later sweep.
    Sweep();
}

}  // namespace eng

#pragma once
// Routines: C++20 coroutines owned by a component and resumed by the frame loop.
//
//   Routine Countdown() {
//       co_await WaitForSeconds{3};          // game time: freezes at time scale 0
//       co_await WaitForSecondsRealtime{1};  // real time: runs on while the game is frozen
//       co_await NextFrame{};
//   }
//   StartCoroutine("Countdown", Countdown());
//
// Routines are member functions or take their arguments by value: no coroutine lambdas with
// captures (the captures die before the routine does).
//
// A predicate that captures something with a destructor (a shared_ptr, a string) is built as
// a named awaitable first:
//     WaitUntil loaded{[op] { return op->isDone; }};
//     co_await loaded;
// g++ 12 destroys temporaries of a co_await operand twice, which releases such a capture one
// time too many. Capturing `this`, plain pointers or numbers in place is fine.

#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <utility>

#include "engine/time/async_operation.h"

namespace eng {

struct WaitForSeconds {
    float seconds;
};
struct WaitForSecondsRealtime {
    float seconds;
};
struct NextFrame {};
struct EndOfFrame {};
struct WaitForFixedUpdate {};
struct WaitUntil {
    std::function<bool()> predicate;
};
struct WaitWhile {
    std::function<bool()> predicate;
};

enum class WaitKind {
    None,
    GameTime,
    RealTime,
    NextFrame,
    EndOfFrame,
    FixedUpdate,
    Until,
    While,
    Child
};

class Routine {
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    struct promise_type {
        WaitKind kind = WaitKind::None;
        double seconds = 0;
        std::function<bool()> predicate;
        Handle child;  // set by `co_await SomeRoutine()`, taken over by the scheduler

        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { std::terminate(); }

        std::suspend_always await_transform(WaitForSeconds w) {
            return Set(WaitKind::GameTime, w.seconds);
        }
        std::suspend_always await_transform(WaitForSecondsRealtime w) {
            return Set(WaitKind::RealTime, w.seconds);
        }
        std::suspend_always await_transform(NextFrame) { return Set(WaitKind::NextFrame); }
        std::suspend_always await_transform(EndOfFrame) { return Set(WaitKind::EndOfFrame); }
        std::suspend_always await_transform(WaitForFixedUpdate) {
            return Set(WaitKind::FixedUpdate);
        }
        std::suspend_always await_transform(WaitUntil w) {
            predicate = std::move(w.predicate);
            return Set(WaitKind::Until);
        }
        std::suspend_always await_transform(WaitWhile w) {
            predicate = std::move(w.predicate);
            return Set(WaitKind::While);
        }
        std::suspend_always await_transform(AsyncOperation op) {
            predicate = [s = op.state()] { return !s || s->isDone; };
            return Set(WaitKind::Until);
        }
        std::suspend_always await_transform(Routine&& r) {
            child = r.Release();
            return Set(child ? WaitKind::Child : WaitKind::NextFrame);
        }
        std::suspend_always await_transform(Routine& r) { return await_transform(std::move(r)); }

    private:
        std::suspend_always Set(WaitKind k, double s = 0) {
            kind = k;
            seconds = s;
            return {};
        }
    };

    Routine() = default;
    explicit Routine(Handle h) : h_(h) {}
    Routine(Routine&& o) noexcept : h_(std::exchange(o.h_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            if (h_) h_.destroy();
            h_ = std::exchange(o.h_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() {
        if (h_) h_.destroy();
    }

    explicit operator bool() const { return static_cast<bool>(h_); }
    Handle Release() { return std::exchange(h_, {}); }

private:
    Handle h_;
};

// Identifies one started routine, for StopCoroutine.
struct RoutineHandle {
    uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
    bool operator==(const RoutineHandle&) const = default;
};

}  // namespace eng

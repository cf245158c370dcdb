// Timed routines: C++20 coroutines started on a component.
//
//   Routine Countdown() {
//       while (timer >= 1) { --timer; Show(); co_await WaitForSeconds{1}; }
//   }
//   timerRoutine = StartRoutine(Countdown());
//
// A routine runs at once up to its first wait, then resumes between frames on
// the main thread. Waits on game time stop while the time scale is 0. A routine
// ends when it returns, when it is stopped by its handle, when its component is
// destroyed, or when its object is destroyed or hidden. Disabling the component
// alone does not stop it.
#pragma once

#include "platform/Coroutine.h"
#include <exception>
#include <functional>
#include <memory>

namespace garden {

// Resume once the given seconds of game time have passed.
struct WaitForSeconds {
    float seconds;
};
// Resume once the given seconds of unscaled (real play) time have passed.
struct WaitForSecondsRealtime {
    float seconds;
};
// Resume in the next frame, after the per-frame calls.
struct NextFrame {};
// Resume at the end of this frame, after drawing.
struct EndOfFrame {};
// Resume in the first frame in which the condition holds (checked every frame).
struct WaitUntil {
    std::function<bool()> condition;
};

enum class WaitKind { None, Frame, Seconds, SecondsRealtime, EndOfFrame, Until };

class Routine {
public:
    struct promise_type {
        WaitKind wait = WaitKind::None;
        double resumeAt = 0;  // for Seconds / SecondsRealtime: the clock value to reach
        float waitSeconds = 0;
        std::function<bool()> condition;
        std::exception_ptr error;

        Routine get_return_object() {
            return Routine(coro::coroutine_handle<promise_type>::from_promise(*this));
        }
        coro::suspend_always initial_suspend() noexcept { return {}; }
        coro::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }

        coro::suspend_always await_transform(WaitForSeconds w) {
            wait = WaitKind::Seconds;
            waitSeconds = w.seconds;
            return {};
        }
        coro::suspend_always await_transform(WaitForSecondsRealtime w) {
            wait = WaitKind::SecondsRealtime;
            waitSeconds = w.seconds;
            return {};
        }
        coro::suspend_always await_transform(NextFrame) {
            wait = WaitKind::Frame;
            return {};
        }
        coro::suspend_always await_transform(EndOfFrame) {
            wait = WaitKind::EndOfFrame;
            return {};
        }
        coro::suspend_always await_transform(WaitUntil w) {
            wait = WaitKind::Until;
            condition = std::move(w.condition);
            return {};
        }
    };
    using Handle = coro::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& o) noexcept : handle_(o.handle_) { o.handle_ = {}; }
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            if (handle_) handle_.destroy();
            handle_ = o.handle_;
            o.handle_ = {};
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    ~Routine() {
        if (handle_) handle_.destroy();
    }
    Handle release() {
        Handle h = handle_;
        handle_ = {};
        return h;
    }

private:
    Handle handle_;
};

struct RoutineState;

// Weak handle to a started routine. Stopping through a handle whose routine has
// ended (or was never started) does nothing.
class RoutineHandle {
public:
    RoutineHandle() = default;
    explicit RoutineHandle(std::weak_ptr<RoutineState> s) : state_(std::move(s)) {}
    bool running() const;
    explicit operator bool() const { return !state_.expired(); }
    std::weak_ptr<RoutineState> state() const { return state_; }
    friend bool operator==(const RoutineHandle& a, const RoutineHandle& b) {
        return !a.state_.owner_before(b.state_) && !b.state_.owner_before(a.state_);
    }

private:
    std::weak_ptr<RoutineState> state_;
};

}  // namespace garden

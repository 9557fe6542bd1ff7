#pragma once

#include "platform/compat/Coroutine.hpp"
#include <cstdint>
#include <exception>
#include <utility>

namespace vorlix {

/// co_await WaitSeconds{0.1f}: resume on the first frame at which that much game time has passed.
struct WaitSeconds {
    double seconds;
};
/// co_await NextFrame{}: resume in the next frame's routine step.
struct NextFrame {};

/// A frame routine: a coroutine that a component starts and the frame loop resumes.
/// It is eager: its first step runs inside the call that creates it, up to its first wait.
class Routine {
public:
    enum class WaitKind { None, Frame, Seconds };

    struct promise_type {
        WaitKind waitKind = WaitKind::None;
        double waitSeconds = 0;

        Routine get_return_object() { return Routine{std::coroutine_handle<promise_type>::from_promise(*this)}; }
        std::suspend_never initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { std::terminate(); }

        std::suspend_always await_transform(WaitSeconds w) {
            waitKind = WaitKind::Seconds;
            waitSeconds = w.seconds;
            return {};
        }
        std::suspend_always await_transform(NextFrame) {
            waitKind = WaitKind::Frame;
            return {};
        }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    Routine(Routine&& other) noexcept : handle(std::exchange(other.handle, {})) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            reset();
            handle = std::exchange(other.handle, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { reset(); }

    bool Done() const { return !handle || handle.done(); }
    /// Hands the coroutine over to the scheduler.
    Handle Release() { return std::exchange(handle, {}); }

private:
    explicit Routine(Handle h) : handle(h) {}
    void reset() {
        if (handle) handle.destroy();
        handle = {};
    }
    Handle handle;
};

/// Names one started routine; stays valid (and harmless to stop) after the routine ended.
struct RoutineId {
    std::uint64_t value = 0;
    explicit operator bool() const { return value != 0; }
    friend bool operator==(RoutineId, RoutineId) = default;
};

} // namespace vorlix

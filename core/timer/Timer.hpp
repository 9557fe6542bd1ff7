#pragma once

#include "engine/scene/Component.hpp"

#include <functional>
#include <optional>

namespace vorlix {

/// Counted timers as frame routines: StartTimer counts tenths of a second, StartCountDown
/// whole seconds. The first tick (or, for a count of 0 or less, the completion) runs inside
/// the starting call.
///
/// StopCountDown() reaches only the latest countdown; an owner that runs several side by side
/// keeps the handle each start returns and stops exactly that one.
class Timer : public Component {
public:
    using CompletedCallback = std::function<void()>;
    using TickCallback = std::function<void(int remaining)>;
    /// Names one countdown; stopping it after it has ended, or stopping an empty one, does nothing.
    using CountDownHandle = RoutineId;

    static constexpr double TIMER_STEP = 0.1;
    static constexpr double COUNT_DOWN_STEP = 1.0;

    void StartTimer(int duration, CompletedCallback completedCallback, TickCallback tickCallback = nullptr);
    void StopTimer();
    CountDownHandle StartCountDown(int seconds, CompletedCallback completedCallback,
                                   TickCallback tickCallback = nullptr);
    void StopCountDown();
    void StopCountDown(CountDownHandle countDown);

private:
    Routine run(int remaining, CompletedCallback completed, TickCallback tick, double step, bool isCountDown);

    std::optional<RoutineId> timerRoutine;
    std::optional<RoutineId> countDownRoutine;
    unsigned countDownStarts = 0;
};

} // namespace vorlix

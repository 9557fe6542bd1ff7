/*
 * Runs both kinds of timer through one coroutine, run, which differs between them in step length
 * and in whether it clears countDownRoutine at the end. The callbacks are moved into run's
 * parameters, so they live in the coroutine across its waits.
 */
#include "core/timer/Timer.hpp"

#include <cassert>

namespace vorlix {

Routine Timer::run(int remaining, CompletedCallback completed, TickCallback tick, double step, bool isCountDown) {
    while (true) {
        if (remaining <= 0) {
            // Cleared before the callback: a countdown started from inside completed stores its
            // own id here, which a later reset would wipe out.
            if (isCountDown) countDownRoutine.reset();
            completed();
            co_return;
        }
        // Lowered before the tick, so a count of 3 ticks 2, 1, 0 and completes three steps after
        // the start.
        --remaining;
        if (tick) tick(remaining);
        co_await WaitSeconds{step};
    }
}

void Timer::StartTimer(int duration, CompletedCallback completedCallback, TickCallback tickCallback) {
    assert(completedCallback && "a timer needs a completion callback");
    timerRoutine = StartRoutine(
        run(duration, std::move(completedCallback), std::move(tickCallback), TIMER_STEP, false));
}

void Timer::StopTimer() {
    if (timerRoutine) StopRoutine(*timerRoutine);
}

Timer::CountDownHandle Timer::StartCountDown(int seconds, CompletedCallback completedCallback,
                                             TickCallback tickCallback) {
    assert(completedCallback && "a countdown needs a completion callback");
    const unsigned start = ++countDownStarts;
    const RoutineId id = StartRoutine(
        run(seconds, std::move(completedCallback), std::move(tickCallback), COUNT_DOWN_STEP, true));
    // A completion that ran inside this call may have started a newer countdown; that one
    // must stay reachable by StopCountDown.
    if (start == countDownStarts) countDownRoutine = id;
    return id;
}

void Timer::StopCountDown() {
    if (countDownRoutine) StopRoutine(*countDownRoutine);
}

void Timer::StopCountDown(CountDownHandle countDown) {
    if (countDown) StopRoutine(countDown);
}

} // namespace vorlix

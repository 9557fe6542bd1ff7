/*
 * Runs countdowns and tenth-of-a-second timers on simulated frames and compares a log of what was
 * called and when. Callbacks built by the fixture append a tag and the current time, so one list
 * shows order, count and moment together. The cases cover ticks, zero lengths, countdowns that
 * overlap, stopping by handle or by latest, and countdowns started from a completion.
 */
#include "core/timer/Timer.hpp"
#include "support/EngineFixture.hpp"

#include <gmock/gmock.h>

using namespace vorlix;
using namespace vorlix::test;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {
class TimerTest : public EngineFixture {
protected:
    Timer& timer = CreateObject("timer").AddComponent<Timer>();
    std::vector<std::string> log;
    Timer::CompletedCallback done(const std::string& tag) {
        return [this, tag] { log.push_back(tag + " done@" + at()); };
    }
    Timer::TickCallback tick(const std::string& tag) {
        return [this, tag](int r) { log.push_back(tag + std::to_string(r) + "@" + at()); };
    }
    std::string at() const {
        char buffer[32];
        // One decimal hides the rounding error that builds up when steps of 0.1 are added.
        std::snprintf(buffer, sizeof buffer, "%.1f", Now());
        return buffer;
    }
};
} // namespace

TEST_F(TimerTest, CountDownTicksAtOnceThenEverySecondAndCompletesAfterItsLength) {
    timer.StartCountDown(3, done("c"), tick("t"));
    EXPECT_THAT(log, ElementsAre("t2@0.0"));
    StepSeconds(3.0, 0.1f);
    // A length of 3 ticks 2, 1 and 0 at seconds 0, 1 and 2, and completes one second after the
    // last tick.
    EXPECT_THAT(log, ElementsAre("t2@0.0", "t1@1.0", "t0@2.0", "c done@3.0"));
}

TEST_F(TimerTest, TimerCountsTenthsWithoutATickCallback) {
    // The length is in tenths, so 5 means 0.5 s.
    timer.StartTimer(5, done("t"));
    StepSeconds(0.4, 0.1f);
    EXPECT_THAT(log, IsEmpty());
    StepSeconds(0.1, 0.1f);
    EXPECT_THAT(log, ElementsAre("t done@0.5"));
}

TEST_F(TimerTest, ZeroOrNegativeCountsCompleteInsideTheCall) {
    timer.StartCountDown(0, done("zero"), tick("never"));
    timer.StartTimer(-2, done("negative"), tick("never"));
    // No frame has been stepped, so both completions came from inside the starting calls, and
    // neither ticked.
    EXPECT_THAT(log, ElementsAre("zero done@0.0", "negative done@0.0"));
}

TEST_F(TimerTest, TwoCountDownsRunSideBySideAndStopReachesOnlyTheLatest) {
    timer.StartCountDown(2, done("first"));
    StepSeconds(0.5, 0.1f);
    timer.StartCountDown(2, done("second"));
    // Without a handle the stop hits the second countdown; the first, started at 0, still ends at
    // 2.0.
    timer.StopCountDown();
    StepSeconds(3.0, 0.1f);
    EXPECT_THAT(log, ElementsAre("first done@2.0"));
}

TEST_F(TimerTest, AHandleStopsItsOwnCountDownWhateverStartedOrEndedSince) {
    // The older of two is stopped by its handle; the newer runs on.
    const Timer::CountDownHandle first = timer.StartCountDown(3, done("first"));
    timer.StartCountDown(2, done("second"));
    timer.StopCountDown(first);
    StepSeconds(4.0, 0.1f);
    EXPECT_THAT(log, ElementsAre("second done@2.0"));

    // A countdown that completed in between leaves the others' handles good.
    log.clear();
    const Timer::CountDownHandle longer = timer.StartCountDown(5, done("longer"));
    timer.StartCountDown(1, done("short"));
    StepSeconds(1.5, 0.1f);
    timer.StopCountDown(longer);
    // Stopping an ended or an empty countdown is harmless.
    timer.StopCountDown(longer);
    timer.StopCountDown(Timer::CountDownHandle{});
    StepSeconds(5.0, 0.1f);
    // The clock stood at 4.0 when these two began, so the short one ends at 5.0. The longer one
    // was due at 9.0 but was stopped at 5.5.
    EXPECT_THAT(log, ElementsAre("short done@5.0"));
}

TEST_F(TimerTest, StoppingWhileWaitingOrAfterCompletionNeverCompletes) {
    timer.StartTimer(3, done("timer"));
    StepSeconds(0.1, 0.1f);
    timer.StopTimer();
    timer.StartCountDown(1, done("count"));
    StepSeconds(2.0, 0.1f);
    timer.StopCountDown();
    timer.StopCountDown();
    StepSeconds(2.0, 0.1f);
    // The timer was due at 0.3 and stopped at 0.1; the countdown of 1 s began then and ended at
    // 1.1.
    EXPECT_THAT(log, ElementsAre("count done@1.1"));
}

TEST_F(TimerTest, ACompletionCanStartANewCountDownThatStopReaches) {
    timer.StartCountDown(1, [this] {
        log.push_back("first");
        timer.StartCountDown(2, done("second"));
    });
    StepSeconds(1.5, 0.1f);
    // The first ended at 1.0 and started the second, due at 3.0, so at 1.5 the latest countdown is
    // the nested one.
    timer.StopCountDown();
    StepSeconds(3.0, 0.1f);
    EXPECT_THAT(log, ElementsAre("first"));

    // Also when the first one completes inside its starting call.
    log.clear();
    // The inner countdown starts while the outer call is still running, so the outer one must not
    // register itself as the latest when it returns.
    timer.StartCountDown(0, [this] { timer.StartCountDown(2, done("nested")); });
    timer.StopCountDown();
    StepSeconds(3.0, 0.1f);
    EXPECT_THAT(log, IsEmpty());
}

/*
 * Checks when an engine's coroutines resume and when they end. One component holds both the
 * routines and the log they write to; the tests start them, step the game by set frame times and
 * compare the log, whose frame numbers tell on which step a routine went on. Starting, stopping
 * and destroying happen between steps, except where a routine stops itself.
 */
#include "support/EngineFixture.hpp"

#include <gmock/gmock.h>

using namespace vorlix;
using namespace vorlix::test;
using ::testing::ElementsAre;

namespace {
/// Owns routines that write what they do, with the game time, into a log.
class Worker : public Component {
public:
    std::vector<std::string> log;

    Routine waitThenWrite(std::string tag, double seconds) {
        log.push_back(tag + " start");
        co_await WaitSeconds{seconds};
        log.push_back(tag + " after " + std::to_string(GetEngine().Time().frameCount));
    }
    Routine everyFrame(int frames) {
        for (int i = 0; i < frames; ++i) {
            log.push_back("frame " + std::to_string(GetEngine().Time().frameCount));
            co_await NextFrame{};
        }
    }
    // Takes a pointer because the id exists only once StartRoutine has returned. The first step
    // therefore waits before reading it, and the caller's variable must outlive the routine.
    Routine stopsItself(RoutineId* self) {
        co_await NextFrame{};
        StopRoutine(*self);
        log.push_back("still runs to its next wait");
        co_await NextFrame{};
        log.push_back("never");
    }
};

class Routines : public EngineFixture {
protected:
    Worker& worker = CreateObject("worker").AddComponent<Worker>();
};
} // namespace

TEST_F(Routines, FirstStepRunsInsideTheStartCall) {
    worker.StartRoutine(worker.waitThenWrite("a", 1.0));
    EXPECT_THAT(worker.log, ElementsAre("a start"));
}

TEST_F(Routines, WaitResumesOnTheFirstFrameAfterItsTimeHasPassed) {
    Step(1, 0.25f); // frame 1
    worker.StartRoutine(worker.waitThenWrite("a", 0.6));
    Step(2, 0.25f); // frames 2, 3: 0.5 s passed
    EXPECT_EQ(worker.log.size(), 1u);
    Step(1, 0.25f); // frame 4: 0.75 s passed
    EXPECT_THAT(worker.log, ElementsAre("a start", "a after 4"));

    // Exactly the wait's length resumes too, despite float frame times.
    worker.log.clear();
    // Starts on frame 4, so three steps of 0.1 s bring it to frame 7.
    worker.StartRoutine(worker.waitThenWrite("b", 0.3));
    Step(2, 0.1f);
    EXPECT_EQ(worker.log.size(), 1u);
    Step(1, 0.1f);
    EXPECT_EQ(worker.log.back(), "b after 7");
}

TEST_F(Routines, NextFrameResumesOncePerFrameAndZeroWaitStillYields) {
    worker.StartRoutine(worker.everyFrame(3));
    // The start call writes frame 0 and two steps write frames 1 and 2; the third step only lets
    // the loop run out, which is what brings the count to zero.
    Step(3, 0.02f);
    EXPECT_THAT(worker.log, ElementsAre("frame 0", "frame 1", "frame 2"));
    EXPECT_EQ(engine->RoutineCount(), 0u);

    worker.log.clear();
    worker.StartRoutine(worker.waitThenWrite("z", 0));
    EXPECT_EQ(worker.log.size(), 1u) << "a wait never resumes inside the frame it began";
    Step(1, 0.02f);
    EXPECT_EQ(worker.log.size(), 2u);
}

TEST_F(Routines, StopOneStopAllAndStopAfterTheEndAreSafe) {
    RoutineId a = worker.StartRoutine(worker.waitThenWrite("a", 0.1));
    RoutineId b = worker.StartRoutine(worker.waitThenWrite("b", 0.1));
    worker.StopRoutine(a);
    StepSeconds(0.2);
    // Frame 5 is the first with 0.1 s passed, which fits steps of 0.02 s.
    EXPECT_THAT(worker.log, ElementsAre("a start", "b start", "b after 5"));
    worker.StopRoutine(b); // already ended

    worker.log.clear();
    worker.StartRoutine(worker.waitThenWrite("c", 0.1));
    worker.StartRoutine(worker.everyFrame(100));
    worker.StopAllRoutines();
    StepSeconds(0.2);
    ASSERT_EQ(worker.log.size(), 2u) << "only the first steps ran";
    EXPECT_EQ(worker.log[0], "c start");
    EXPECT_EQ(engine->RoutineCount(), 0u);
}

TEST_F(Routines, ARoutineCanStopItselfWhileRunning) {
    RoutineId self{};
    self = worker.StartRoutine(worker.stopsItself(&self));
    Step(3);
    EXPECT_THAT(worker.log, ElementsAre("still runs to its next wait"));
}

TEST_F(Routines, RoutinesEndWithoutFinishingWhenTheirComponentIsDestroyed) {
    worker.StartRoutine(worker.waitThenWrite("a", 0.1));
    // This reference can still be asked afterwards. The worker member dangles once the step has
    // deleted the component, so its log is not read again.
    Ref<Worker> ref(&worker);
    engine->Destroy(&worker.gameObject());
    Step(1);
    EXPECT_FALSE(ref);
    EXPECT_EQ(engine->RoutineCount(), 0u);
    StepSeconds(0.5); // nothing resumes into the deleted component
}

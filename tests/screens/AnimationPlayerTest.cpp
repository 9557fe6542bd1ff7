/*
 * Steps an AnimationPlayer through game time and checks when a parameter is set, put back and
 * reported as ended. The fixture puts an Animator, a Timer and the player on one object and
 * subscribes a recorder to OnAnimationCompleted. The tests call SetParameter, step the clock, then
 * read the animator for the value and the recorder for the events. Four parameter names have a
 * duration; given an ended event, such a run waits that long, resets the value if asked to, then
 * raises the event.
 */
#include "screens/animation/AnimationPlayer.hpp"
#include "core/events/AnimationEvents.hpp"
#include "core/timer/Timer.hpp"
#include "engine/animation/Animator.hpp"
#include "support/EngineFixture.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vorlix {
namespace {

// Records OnAnimationCompleted, and the parameter's value at the moment of each raise.
struct CompletionRecorder {
    // Not owned, and read on each raise, so it must be set before the recorder is subscribed. The
    // two vectors below grow together: valueAtRaise[i] belongs to events[i].
    Animator* animator = nullptr;
    std::string watched;
    std::vector<std::string> events;
    std::vector<bool> valueAtRaise;
    void OnAnimationCompleted(const std::string& endedEvent) {
        events.push_back(endedEvent);
        valueAtRaise.push_back(animator->GetBool(watched));
    }
};

class AnimationPlayerTest : public test::EngineFixture {
protected:
    AnimationPlayerTest() {
        GameObject& object = CreateObject("Button");
        animator = &object.AddComponent<Animator>();
        object.AddComponent<Timer>();
        player = &object.AddComponent<AnimationPlayer>();
        recorder.animator = animator;
        AnimationEvents::Of(*engine).OnAnimationCompleted.Subscribe(&recorder,
                                                                    &CompletionRecorder::OnAnimationCompleted);
    }
    ~AnimationPlayerTest() override {
        // Unsubscribing reaches the events through the engine, so it has to come before the reset.
        AnimationEvents::Of(*engine).OnAnimationCompleted.Unsubscribe(&recorder,
                                                                      &CompletionRecorder::OnAnimationCompleted);
        // The engine belongs to the base class, whose members outlive those of this class.
        // Resetting it here takes it down while the recorder still exists.
        engine.reset();
    }

    Animator* animator = nullptr;
    AnimationPlayer* player = nullptr;
    CompletionRecorder recorder;
};

TEST_F(AnimationPlayerTest, PulsingIsSetAndNothingElseHappens) {
    // An unchanged routine count shows that no wait was started, so the reset flag passed below
    // has no effect on this parameter.
    const size_t routinesBefore = engine->RoutineCount();
    player->SetParameter(AnimationPlayer::BUTTON_PROMPT_PARAM, "", true, true);
    EXPECT_TRUE(animator->GetBool("IsPulsing"));
    EXPECT_EQ(engine->RoutineCount(), routinesBefore);

    // Three seconds is well past the longest duration, one second, so a late reset would show.
    StepSeconds(3);
    EXPECT_TRUE(animator->GetBool("IsPulsing"));
    EXPECT_TRUE(recorder.events.empty());
}

TEST_F(AnimationPlayerTest, ExcitedIsResetHalfASecondLaterAndThenReported) {
    recorder.watched = "isExcited";
    player->SetParameter("isExcited", "excitedEnded", true, true);
    EXPECT_TRUE(animator->GetBool("isExcited"));

    // The two steps stand on either side of the half second: nothing has happened at 0.44, and all
    // of it has by 0.54.
    StepSeconds(0.44);
    EXPECT_TRUE(animator->GetBool("isExcited"));
    EXPECT_TRUE(recorder.events.empty());

    StepSeconds(0.1);
    EXPECT_FALSE(animator->GetBool("isExcited"));
    // Fatal on a mismatch, because the next line reads the first recorded value.
    ASSERT_EQ(recorder.events, std::vector<std::string>{"excitedEnded"});
    EXPECT_FALSE(recorder.valueAtRaise[0]) << "the reset comes before the event";

    StepSeconds(2);
    EXPECT_EQ(recorder.events.size(), 1u);
}

TEST_F(AnimationPlayerTest, EachTimedParameterEndsAfterItsOwnDuration) {
    struct Case {
        std::string param;
        double seconds;
    };
    for (const Case& c : {Case{"isEnterScreen", 1.0}, Case{"isExitScreen", 1.0}, Case{"isCurrentPlayer", 0.2},
                          Case{"isExcited", 0.5}}) {
        SCOPED_TRACE(c.param);
        // The cases share one player and one recorder, so what the last case left must go before
        // the next starts.
        recorder.events.clear();
        recorder.valueAtRaise.clear();
        recorder.watched = c.param;
        player->SetParameter(c.param, c.param + "Ended", true, true);
        // Stops 0.06 short of the end; the 0.1 below then goes 0.04 past it. For isCurrentPlayer
        // that means looking at 0.14 and at 0.24 seconds.
        StepSeconds(c.seconds - 0.06);
        EXPECT_TRUE(recorder.events.empty());
        EXPECT_TRUE(animator->GetBool(c.param));
        StepSeconds(0.1);
        EXPECT_EQ(recorder.events, std::vector<std::string>{c.param + "Ended"});
        EXPECT_FALSE(animator->GetBool(c.param));
    }
}

// With an empty ended event the reset flag is not acted on, even after twice the parameter's one
// second.
TEST_F(AnimationPlayerTest, TimedParameterWithoutEndedEventIsNeverReset) {
    player->SetParameter("isEnterScreen", "", true, true);
    StepSeconds(2);
    EXPECT_TRUE(animator->GetBool("isEnterScreen"));
    EXPECT_TRUE(recorder.events.empty());
}

TEST_F(AnimationPlayerTest, WithoutResetTheEventComesAndTheValueStays) {
    player->SetParameter("isExitScreen", "exitEnded", true, false);
    StepSeconds(1.1);
    EXPECT_EQ(recorder.events, std::vector<std::string>{"exitEnded"});
    EXPECT_TRUE(animator->GetBool("isExitScreen"));
}

TEST_F(AnimationPlayerTest, ResetSetsTheOppositeOfTheValueGiven) {
    animator->SetBool("isExcited", true);
    // The value given is false, so the reset half a second later writes true.
    player->SetParameter("isExcited", "calmed", false, true);
    EXPECT_FALSE(animator->GetBool("isExcited"));
    StepSeconds(0.6);
    EXPECT_TRUE(animator->GetBool("isExcited"));
}

TEST_F(AnimationPlayerTest, NamesAreComparedCaseSensitively) {
    // Each name differs from a timed one by case or by a trailing space. The value is still set,
    // as the last check shows, but no timed run begins.
    for (const char* name : {"isenterScreen", "IsEnterScreen", "isExcited "}) {
        player->SetParameter(name, "ended", true, true);
    }
    StepSeconds(2);
    EXPECT_TRUE(recorder.events.empty());
    EXPECT_TRUE(animator->GetBool("IsEnterScreen"));
}

// The first run ends at 1.0 seconds; the second starts at 0.3 and lasts 0.2, so it ends at 0.5 and
// reports first. Neither run cancels or delays the other.
TEST_F(AnimationPlayerTest, OverlappingRunsEachCompleteWithTheirOwnEvent) {
    player->SetParameter("isEnterScreen", "first", true, true);
    StepSeconds(0.3);
    player->SetParameter("isCurrentPlayer", "second", true, true);
    StepSeconds(1.0);
    EXPECT_EQ(recorder.events, (std::vector<std::string>{"second", "first"}));
    EXPECT_FALSE(animator->GetBool("isEnterScreen"));
    EXPECT_FALSE(animator->GetBool("isCurrentPlayer"));
}

TEST_F(AnimationPlayerTest, ARunStillPendingWhenTheObjectGoesEndsWithIt) {
    player->SetParameter("isExcited", "never", true, true);
    // The player goes with its object, so it must not be used from here on.
    engine->Destroy(&player->gameObject());
    StepSeconds(1);
    EXPECT_TRUE(recorder.events.empty());
}

TEST_F(AnimationPlayerTest, IntegerFloatAndPlayReachTheController) {
    int applied = 0;
    animator->AddState("Wave", [&applied](Animator&, float) { ++applied; });
    // The type of the argument picks the overload: 4 sets an integer and 1.5f a float.
    player->SetParameter("level", 4);
    player->SetParameter("speed", 1.5f);
    player->Play("Wave", true);
    EXPECT_EQ(animator->GetInteger("level"), 4);
    EXPECT_FLOAT_EQ(animator->GetFloat("speed"), 1.5f);
    EXPECT_EQ(animator->CurrentState(), "Wave");
    // No time is stepped in this test, so the state must have been applied inside Play itself.
    EXPECT_GE(applied, 1) << "the switch shows at once";
    EXPECT_FALSE(player->GetParameter("IsPulsing"));
    animator->SetBool("IsPulsing", true);
    EXPECT_TRUE(player->GetParameter("IsPulsing"));
}

} // namespace
} // namespace vorlix

/*
 * Steps one animator through frames of a fixed length and checks its parameters, the states
 * started by Play, the states tied to a bool parameter, and the ready-made pulse and fade clips.
 * Recording clips append the time they are given to a shared list, which shows both how often a
 * clip ran and where it stood. Expected values follow from frame count times frame length.
 */
#include "engine/animation/Animator.hpp"
#include "engine/animation/AnimationClips.hpp"
#include "engine/ui/Canvas.hpp"
#include "support/EngineFixture.hpp"

#include <gmock/gmock.h>

#include <vector>

namespace vorlix {
namespace {

using ::testing::FloatNear;

class AnimatorTest : public test::EngineFixture {
protected:
    AnimatorTest() : animator(&CreateObject("Button").AddComponent<Animator>()) {}
    // The engine goes while times still exists, because the registered clips capture this and
    // write to it.
    ~AnimatorTest() override { engine.reset(); }

    Animator* animator;
    std::vector<float> times; // clip calls, in order
};

TEST_F(AnimatorTest, ParametersAreNamedCaseSensitivelyAndStartAtRest) {
    EXPECT_FALSE(animator->GetBool("IsPulsing"));
    EXPECT_EQ(animator->GetInteger("Stage"), 0);
    EXPECT_EQ(animator->GetFloat("Speed"), 0);
    animator->SetBool("IsPulsing", true);
    animator->SetInteger("Stage", 3);
    animator->SetFloat("Speed", 1.5f);
    EXPECT_TRUE(animator->GetBool("IsPulsing"));
    EXPECT_FALSE(animator->GetBool("isPulsing"));
    EXPECT_EQ(animator->GetInteger("Stage"), 3);
    EXPECT_EQ(animator->GetFloat("Speed"), 1.5f);
}

TEST_F(AnimatorTest, APlayedStateShowsAtOnceAndThenRunsEveryFrame) {
    animator->AddState("Intro", [this](Animator&, float t) { times.push_back(t); });
    animator->Play("Missing");
    EXPECT_EQ(animator->CurrentState(), "");
    animator->Play("Intro");
    EXPECT_EQ(animator->CurrentState(), "Intro");
    EXPECT_EQ(times, std::vector<float>{0});
    Step(3, 0.1f);
    // One call comes from Play at time 0 and three from the frames, the last at 3 * 0.1 = 0.3 s.
    ASSERT_EQ(times.size(), 4u);
    EXPECT_THAT(times[3], FloatNear(0.3f, 1e-5f));
    // Playing it again starts it over.
    animator->Play("Intro");
    EXPECT_EQ(times.back(), 0);
}

TEST_F(AnimatorTest, ABoolStateRunsWhileItsParameterIsTrueAndReturnsToRest) {
    animator->AddBoolState("IsPulsing", [this](Animator&, float t) { times.push_back(t); });
    Step(2, 0.1f);
    EXPECT_TRUE(times.empty());
    animator->SetBool("IsPulsing", true);
    Step(2, 0.1f);
    ASSERT_EQ(times.size(), 2u);
    // SetBool makes no call of its own, so the two frames give 0.1 and 0.2 with no entry at 0.
    EXPECT_THAT(times[1], FloatNear(0.2f, 1e-5f));
    animator->SetBool("IsPulsing", false);
    Step(3, 0.1f);
    // One call at time 0 puts it back at rest, then nothing.
    EXPECT_EQ(times.size(), 3u);
    EXPECT_EQ(times.back(), 0);
    animator->SetBool("IsPulsing", true);
    Step(1, 0.1f);
    EXPECT_THAT(times.back(), FloatNear(0.1f, 1e-5f));
}

TEST_F(AnimatorTest, APulseBreathesAroundTheRestScaleAndEndsThere) {
    animator->transform().SetLocalScale({2, 2, 1});
    animator->AddBoolState("IsPulsing", AnimationClips::Pulse(0.1f, 1.0f));
    animator->SetBool("IsPulsing", true);
    Step(25, 0.02f); // half a breath: the largest
    // The top of the breath is 1 + 0.1 times the rest scale: x goes from 2 to 2.2 and z from 1 to
    // 1.1.
    EXPECT_THAT(animator->transform().LocalScale().x, FloatNear(2.2f, 1e-3f));
    EXPECT_EQ(animator->transform().LocalScale().z, 1.1f);
    animator->SetBool("IsPulsing", false);
    Step(1, 0.02f);
    EXPECT_EQ(animator->transform().LocalScale(), Vector3(2, 2, 1));
}

TEST_F(AnimatorTest, AFadeDrivesTheCanvasGroupOfItsObject) {
    CanvasGroup& group = animator->gameObject().AddComponent<CanvasGroup>();
    animator->AddState("Flash", AnimationClips::Fade(0.4f, 0, 0.2f));
    animator->Play("Flash");
    EXPECT_EQ(group.Alpha, 0.4f);
    // Alpha runs from 0.4 to 0 in 0.2 s: five frames reach the middle, ten more pass the end,
    // where it stays 0.
    Step(5, 0.02f);
    EXPECT_THAT(group.Alpha, FloatNear(0.2f, 1e-5f));
    Step(10, 0.02f);
    EXPECT_EQ(group.Alpha, 0);
}

} // namespace
} // namespace vorlix

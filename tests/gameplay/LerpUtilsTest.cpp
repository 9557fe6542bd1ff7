/*
 * Drives LerpUtils with frames of chosen length and reads the target's transform between them. A
 * move starts inside the current frame, and that frame's length already counts towards it, which
 * is why several tests take one Step first to set a known frame time.
 */
#include "gameplay/motion/LerpUtils.hpp"
#include "support/EngineFixture.hpp"

#include <gmock/gmock.h>

#include <cmath>
#include <limits>

using namespace vorlix;
using namespace vorlix::test;

namespace {
/// Records the target's x after every frame (LateUpdate runs before routines, so it
/// samples at the start of the next frame: good enough to see each write).
class LerpTest : public EngineFixture {
protected:
    // The lerp component and the target live on separate objects, so a test can destroy the owner
    // and still read the target.
    LerpUtils& lerp = CreateObject("lerp").AddComponent<LerpUtils>();
    GameObject& target = CreateObject("target");
    float x() const { return target.transform().Position().x; }
};
} // namespace

TEST_F(LerpTest, MovesWithFactorsOfElapsedTimeThenLandsExactly) {
    Step(1, 0.25f);
    lerp.MoveToPosition(target.transform(), {100, 0, 0}, 1.0f);
    std::vector<float> writes{x()};
    for (int i = 0; i < 5; ++i) {
        Step(1, 0.25f);
        writes.push_back(x());
    }
    EXPECT_THAT(writes, ::testing::ElementsAre(0, 25, 50, 75, 100, 100));
    EXPECT_EQ(x(), 100.0f) << "the end value is written exactly";
}

TEST_F(LerpTest, ZeroNegativeOrNanDurationWritesAtOnce) {
    // NaN compares false with everything, so a plain "d <= 0" test would let it through; that is
    // why it is tried beside zero and a negative.
    for (float d : {0.0f, -1.0f, std::numeric_limits<float>::quiet_NaN()}) {
        target.transform().SetPosition({0, 0, 0});
        lerp.MoveToPosition(target.transform(), {7, 8, 9}, d);
        EXPECT_EQ(target.transform().Position(), Vector3(7, 8, 9)) << d;
    }
    lerp.SizeToScale(target.transform(), {2, 3, 4}, 0);
    EXPECT_EQ(target.transform().LocalScale(), Vector3(2, 3, 4));
}

TEST_F(LerpTest, AFrameLongerThanTheDurationEndsAtTheDestination) {
    Step(1, 2.0f);
    lerp.SizeToScale(target.transform(), {3, 3, 3}, 1.0f);
    EXPECT_EQ(target.transform().LocalScale(), Vector3(1, 1, 1));
    // This 0.1 s step could not finish a 1 s scaling alone; the 2 s frame in which the call was
    // made has already used up the duration.
    Step(1, 0.1f);
    EXPECT_EQ(target.transform().LocalScale(), Vector3(3, 3, 3));
}

TEST_F(LerpTest, ASecondMoveStartsFromTheHalfWayValueAndWinsWithEqualDurations) {
    Step(1, 0.25f);
    lerp.MoveToPosition(target.transform(), {100, 0, 0}, 1.0f);
    Step(1, 0.25f);
    EXPECT_EQ(x(), 25.0f);
    // It starts 0.25 s later and lasts just as long, so it also ends later, and -100 is the last
    // value written.
    lerp.MoveToPosition(target.transform(), {-100, 0, 0}, 1.0f);
    StepSeconds(2.0, 0.25f);
    EXPECT_EQ(x(), -100.0f);
}

TEST_F(LerpTest, DestroyingTheOwnerHalfWayLeavesTheIntermediateValue) {
    Step(1, 0.25f);
    lerp.MoveToPosition(target.transform(), {100, 0, 0}, 1.0f);
    Step(2, 0.25f);
    EXPECT_EQ(x(), 50.0f);
    engine->Destroy(&lerp.gameObject());
    Step(1, 0.25f); // routines of the frame of the Destroy still write (75)
    const float left = x();
    Step(4, 0.25f);
    // One more frame of a running move would have reached 100, so an unchanged value over four
    // frames shows that the routine has ended.
    EXPECT_EQ(x(), left);
    EXPECT_GT(left, 0.0f);
    EXPECT_LT(left, 100.0f);
}

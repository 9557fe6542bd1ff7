/*
 * Steps a slider along its track and checks where it stands: at the ends, at the turn, on a track
 * of no length and after a stop. Init sets the track and speed, then frames advance the motion in
 * fixed slide steps that are independent of the frame length. The last test puts a Block on the
 * same object, so the block's calls act on the fixture's motion.
 */
#include "gameplay/blocks/PlaneMotion.hpp"
#include "gameplay/blocks/Block.hpp"
#include "support/EngineFixture.hpp"

#include <cmath>

using namespace vorlix;
using namespace vorlix::test;

namespace {

class PlaneMotionTest : public EngineFixture {
protected:
    // Must stay declared before motion, whose initialiser adds the component to this object.
    GameObject& object = CreateObject("slider");
    PlaneMotion& motion = object.AddComponent<PlaneMotion>();
    float x() const { return object.transform().Position().x; }
};

} // namespace

TEST_F(PlaneMotionTest, SlidesToTheEndInTwoSecondsTurnsThereAndIsBackAfterFour) {
    // The track is 600 long, so at 300 units/s one way takes 2 s, or 100 frames of 0.02 s.
    motion.Init({-300, 0, 0}, {300, 0, 0}, 300);
    EXPECT_EQ(object.transform().Position(), Vector3(-300, 0, 0));
    float furthest = 0;
    for (int frame = 1; frame <= 100; ++frame) {
        Step();
        furthest = std::max(furthest, std::abs(x()));
    }
    EXPECT_NEAR(x(), 300.0f, PlaneMotion::CLOSE_THRESHOLD) << "at the end after 2 s";
    Step();
    // One frame covers 300 x 0.02 = 6 units, so the block should be near 294.
    EXPECT_LT(x(), 300.0f - 5.0f) << "already on its way back in the next frame";
    // Starts at 102 because the single step above was frame 101.
    for (int frame = 102; frame <= 200; ++frame) {
        Step();
        furthest = std::max(furthest, std::abs(x()));
    }
    EXPECT_NEAR(x(), -300.0f, 2 * PlaneMotion::CLOSE_THRESHOLD) << "back at the start after 4 s";
    EXPECT_LE(furthest, 300.0f) << "never past an end";
    EXPECT_EQ(object.transform().Position().y, 0.0f);
}

TEST_F(PlaneMotionTest, AStepLongerThanTheRemainingDistanceLandsExactlyOnTheEnd) {
    // 0.6 units a step: the second step has only 0.3 left to the end.
    motion.Init({0, 0, 0}, {0.9f, 0, 0}, 300);
    Step(1, 2 * static_cast<float>(PlaneMotion::SLIDE_STEP));
    EXPECT_EQ(x(), 0.9f);
    // The 0.3 units cut off at the end are not carried into the way back: the next step is a full
    // 0.6, and 0.9 - 0.6 = 0.3.
    Step(1, static_cast<float>(PlaneMotion::SLIDE_STEP));
    EXPECT_FLOAT_EQ(x(), 0.3f) << "and turns back towards the start";
}

// Where the block stands depends on the steps it slid, not on how the frames cut the time.
TEST_F(PlaneMotionTest, TheSameStepsGiveTheSamePositionToTheBitWhateverTheFrames) {
    GameObject& other = CreateObject("other slider");
    PlaneMotion& second = other.AddComponent<PlaneMotion>();
    motion.Init({-300, 0, 40}, {300, 0, 40}, 347.5f);
    second.Init({-300, 0, 40}, {300, 0, 40}, 347.5f);
    // The two see the time cut differently: the second waits at step 500 for a while.
    motion.HoldAt(1234);
    second.HoldAt(500);
    Step(50, 1.0f / 60.0f);
    Step(30, 0.037f);
    EXPECT_EQ(second.Steps(), 500);
    second.HoldAt(1234);
    Step(40, 0.011f);
    // Both have had time for far more than 1234 steps by now, so the hold decides where they stop.
    // A step is 0.695 units here and one way takes about 864, so step 1234 lies on the way back
    // and the comparison includes a turn.
    Step(100, 0.029f);
    EXPECT_EQ(motion.Steps(), 1234);
    EXPECT_EQ(second.Steps(), 1234);
    EXPECT_EQ(object.transform().Position(), other.transform().Position());
    second.HoldAt(1235);
    Step(1, 0.02f);
    // Shows that the equality above can fail: the hold lets exactly one more step through, though
    // the frame has time for more.
    EXPECT_NE(object.transform().Position(), other.transform().Position()) << "one step further is elsewhere";
}

TEST_F(PlaneMotionTest, WithStartEqualToEndTheObjectStaysPut) {
    motion.Init({5, 6, 7}, {5, 6, 7}, 300);
    Step(10);
    // A zero-length track has no direction to normalise; a NaN from that would fail here, as NaN
    // equals nothing.
    EXPECT_EQ(object.transform().Position(), Vector3(5, 6, 7));
    EXPECT_TRUE(motion.IsActive());
}

TEST_F(PlaneMotionTest, StopThenSetSpeedDoesNotRestartTheBlock) {
    Block& block = object.AddComponent<Block>();
    block.Init({-300, 0, 0}, {300, 0, 0}, 300, {1, 1, 1});
    Step(10);
    block.Stop();
    const float stoppedAt = x();
    block.SetSpeed(600);
    Step(10);
    EXPECT_EQ(x(), stoppedAt);
    EXPECT_FLOAT_EQ(motion.Speed, 600.0f);

    motion.SetIsActive(true);
    Step(1);
    // One frame at the new speed covers 600 x 0.02 = 12 units.
    EXPECT_FLOAT_EQ(x(), stoppedAt + 600 * 0.02f) << "only IsActive restarts it, at the new speed";
}

/*
 * Checks how PlaneMotion slides an object back and forth between two points, frame by frame, and
 * how Block controls it. Init places the object at the start and sets it moving; each later Step
 * advances it by speed times frame time.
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
    GameObject& object = CreateObject("slider");
    PlaneMotion& motion = object.AddComponent<PlaneMotion>();
    float x() const { return object.transform().Position().x; }
};

} // namespace

// A default frame lasts 0.02 s, so at 300 units/s a step is 6 units and the 600 units from end to
// end take 100 frames.
TEST_F(PlaneMotionTest, SlidesToTheEndInTwoSecondsTurnsThereAndIsBackAfterFour) {
    motion.Init({-300, 0, 0}, {300, 0, 0}, 300);
    EXPECT_EQ(object.transform().Position(), Vector3(-300, 0, 0));
    float furthest = 0;
    for (int frame = 1; frame <= 100; ++frame) {
        Step();
        furthest = std::max(furthest, std::abs(x()));
    }
    EXPECT_NEAR(x(), 300.0f, PlaneMotion::CLOSE_THRESHOLD) << "at the end after 2 s";
    Step();
    // One step back from 300 gives 294, under the limit of 295; a frame spent waiting at the end
    // would fail.
    EXPECT_LT(x(), 300.0f - 5.0f) << "already on its way back in the next frame";
    for (int frame = 102; frame <= 200; ++frame) {
        Step();
        furthest = std::max(furthest, std::abs(x()));
    }
    EXPECT_NEAR(x(), -300.0f, 2 * PlaneMotion::CLOSE_THRESHOLD) << "back at the start after 4 s";
    EXPECT_LE(furthest, 300.0f) << "never past an end";
    EXPECT_EQ(object.transform().Position().y, 0.0f);
}

TEST_F(PlaneMotionTest, AStepLongerThanTheRemainingDistanceLandsExactlyOnTheEnd) {
    motion.Init({0, 0, 0}, {10, 0, 0}, 300);
    // 300 x 0.1 would be 30 units with 10 left, so the step is cut to 10. The next one, 300 x
    // 0.01, goes 3 back to 7.
    Step(1, 0.1f);
    EXPECT_EQ(x(), 10.0f);
    Step(1, 0.01f);
    EXPECT_FLOAT_EQ(x(), 7.0f) << "and turns back towards the start";
}

TEST_F(PlaneMotionTest, WithStartEqualToEndTheObjectStaysPut) {
    // A path of zero length has no direction, and normalising it would give NaN; the position must
    // survive that, with the slider still on.
    motion.Init({5, 6, 7}, {5, 6, 7}, 300);
    Step(10);
    EXPECT_EQ(object.transform().Position(), Vector3(5, 6, 7));
    EXPECT_TRUE(motion.IsActive());
}

TEST_F(PlaneMotionTest, StopThenSetSpeedDoesNotRestartTheBlock) {
    Block& block = object.AddComponent<Block>();
    // Block steers the PlaneMotion on its own object: ten frames take it from -300 to -240, and
    // after the restart one frame at 600 adds 12.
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
    EXPECT_FLOAT_EQ(x(), stoppedAt + 600 * 0.02f) << "only IsActive restarts it, at the new speed";
}

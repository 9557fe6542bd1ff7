/*
 * Checks the stacking arithmetic without an engine: StackingRules takes plain values and returns
 * plain values. JudgeStop runs over a table of stops on both tracks and must tell a match, a cut
 * and a miss apart, and for a cut give the size and place of the kept and the dropped part.
 * SlidingSpeed has its own table of counts and flags.
 */
#include "gameplay/tower/StackingRules.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>

namespace vorlix {
namespace {

using Track = StackingRules::Track;
using Kind = StackingRules::Kind;

// Width of an uncut block on x and z; a scale of 1 stands for this width, so 50 units are 0.25.
constexpr float FULL = 200;

// A full-size block on a full-size top at the origin, stopped at `position`.
StackingRules::Stop fullBlockAt(Track track, Vector3 position) {
    // Fields not set here keep their defaults, which stand for a top centred on the origin and
    // scales of 1.
    StackingRules::Stop stop;
    stop.track = track;
    stop.position = position;
    stop.size = Vector3(FULL, 20, FULL);
    return stop;
}

// One row of the table. The fields after kind are compared only for a cut, so rows for a match or
// a miss leave them at zero.
struct StopCase {
    const char* what;
    StackingRules::Stop stop;
    Kind kind;
    // For a cut:
    float overlap = 0;
    float centre = 0;
    Vector3 blockScale{0, 0, 0};
    Vector3 remainderScale{0, 0, 0};
    Vector3 remainderPosition{0, 0, 0};
};

// Googletest finds this function by argument type and prints the row's description instead of the
// raw bytes of the struct.
void PrintTo(const StopCase& c, std::ostream* out) { *out << c.what; }

// The rows sit on both sides of each limit. Up to and including a distance of 10 is a match, and
// height counts: 6 across and 8 up is exactly 10, while 8.1 up gives about 10.08 and a cut. The
// cut itself uses the distance along the track alone, so its overlap is 200 - 6 = 194. An offset
// of exactly 200 is still a cut, with zero overlap.
class JudgeStopTest : public testing::TestWithParam<StopCase> {};

bool near(const Vector3& a, const Vector3& b) { return glm::distance(a, b) < 1e-3f; }

// Example with an offset of 150 on the left track: the top spans -100 to 100 and the block 50 to
// 250. The part from 50 to 100 stays, so overlap is 50, centre 75 and scale 0.25; the part from
// 100 to 250 drops, with centre 175 and scale 0.75. The right track does the same on z. The
// remainder's y is 1 in every cut row, whatever the height of the stop.
TEST_P(JudgeStopTest, GivesTheKindAndWhatTheCutKeepsAndDrops) {
    const StopCase& c = GetParam();
    const StackingRules::Judgement judged = StackingRules::JudgeStop(c.stop);
    // A wrong kind ends the case here, since the cut's numbers would mean nothing.
    ASSERT_EQ(judged.kind, c.kind);
    if (c.kind != Kind::Cut) return;
    EXPECT_NEAR(judged.overlap, c.overlap, 1e-3f);
    EXPECT_NEAR(judged.centre, c.centre, 1e-3f);
    EXPECT_TRUE(near(judged.blockScale, c.blockScale))
        << judged.blockScale.x << " " << judged.blockScale.y << " " << judged.blockScale.z;
    EXPECT_TRUE(near(judged.remainderScale, c.remainderScale))
        << judged.remainderScale.x << " " << judged.remainderScale.y << " " << judged.remainderScale.z;
    EXPECT_TRUE(near(judged.remainderPosition, c.remainderPosition))
        << judged.remainderPosition.x << " " << judged.remainderPosition.y << " " << judged.remainderPosition.z;
}

StackingRules::Stop narrowTop() {
    // The top was cut to 50 wide around x 75; the block on the left track has its size.
    StackingRules::Stop stop = fullBlockAt(Track::Left, {100, 0, 0});
    stop.targetCenter = {75, 0, 0};
    stop.size = {50, 20, FULL};
    stop.modelScale = stop.blockScale = {0.25f, 1, 1};
    return stop;
}

StackingRules::Stop cutToNothing() {
    // The height of 20 matters: at height 0 the distance would be 0 and the stop a match, so the
    // cut would never be reached. With a size of 0, dividing the overlap by the size would be 0/0,
    // and a NaN fails the comparisons.
    StackingRules::Stop stop = fullBlockAt(Track::Left, {0, 20, 0});
    stop.size = {0, 20, FULL};
    stop.modelScale = stop.blockScale = {0, 1, 1};
    return stop;
}

// clang-format off: a table of cases, laid out by hand
INSTANTIATE_TEST_SUITE_P(
    StackingRules, JudgeStopTest,
    testing::Values(
        StopCase{"exactly 10 off matches", fullBlockAt(Track::Left, {10.0f, 0, 0}), Kind::Match},
        StopCase{"exactly 10 off on the right track matches", fullBlockAt(Track::Right, {0, 0, -10.0f}), Kind::Match},
        StopCase{"10.01 off is cut",
                 fullBlockAt(Track::Left, {10.01f, 0, 0}),
                 Kind::Cut,
                 189.99f,
                 5.005f,
                 {0.94995f, 1, 1},
                 {0.05005f, 1, 1},
                 {5.005f + 100, 1, 0}},
        StopCase{"the distance counts height: 6 across and 8 up matches", fullBlockAt(Track::Left, {6, 8, 0}),
                 Kind::Match},
        StopCase{"6 across and 8.1 up is cut",
                 fullBlockAt(Track::Left, {6, 8.1f, 0}),
                 Kind::Cut,
                 194,
                 3,
                 {0.97f, 1, 1},
                 {0.03f, 1, 1},
                 {103, 1, 0}},
        StopCase{"150 to the positive side on the left track",
                 fullBlockAt(Track::Left, {150, 0, 0}),
                 Kind::Cut,
                 50,
                 75,
                 {0.25f, 1, 1},
                 {0.75f, 1, 1},
                 {175, 1, 0}},
        StopCase{"60 to the negative side on the right track",
                 fullBlockAt(Track::Right, {0, 0, -60}),
                 Kind::Cut,
                 140,
                 -30,
                 {1, 1, 0.7f},
                 {1, 1, 0.3f},
                 {0, 1, -130}},
        StopCase{"150 off on the right track cuts z, not x",
                 fullBlockAt(Track::Right, {0, 0, 150}),
                 Kind::Cut,
                 50,
                 75,
                 {1, 1, 0.25f},
                 {1, 1, 0.75f},
                 {0, 1, 175}},
        StopCase{"exactly 200 off: an overlap of zero still lands",
                 fullBlockAt(Track::Left, {200, 0, 0}),
                 Kind::Cut,
                 0,
                 100,
                 {0, 1, 1},
                 {1, 1, 1},
                 {200, 1, 0}},
        StopCase{"200.01 off misses", fullBlockAt(Track::Left, {200.01f, 0, 0}), Kind::Miss},
        StopCase{"200.01 off on the right track misses", fullBlockAt(Track::Right, {0, 0, -200.01f}), Kind::Miss},
        StopCase{"a narrowed top: the remainder sits flush beside the kept part",
                 narrowTop(),
                 Kind::Cut,
                 25,
                 87.5f,
                 {0.125f, 1, 1},
                 {0.125f, 1, 1},
                 {112.5f, 1, 0}},
        StopCase{"a top cut to nothing leaves nothing, not 0/0",
                 cutToNothing(),
                 Kind::Cut,
                 0,
                 0,
                 {0, 1, 1},
                 {0, 1, 1},
                 {0, 1, 0}}));
// clang-format on

struct SpeedCase {
    // Matches in the current streak; it is 0 after a cut, while the count of landings below goes
    // on.
    int matchedCount;
    int speedModifierCount;
    bool isSlowed;
    float speed;
};

// The speed follows from the three arguments alone, with no state kept between calls. Ending a
// streak therefore slows the block at once: 330 with three matches and 20 landings, 302.1 after a
// cut on landing 21.
TEST(StackingRules, TheSpeedRampsWithLandingsAndFasterWithAStreak) {
    const SpeedCase cases[] = {
        {0, 0, false, 300.0f},  // the first block of a level
        {0, 20, false, 302.0f}, // 300 + 0.1 x 20
        {3, 20, false, 330.0f}, // 300 + 0.5 x 3 x 20
        {0, 21, false, 302.1f}, // a cut ends the streak
        {3, 20, true, 150.0f},  // slow speed wins over everything
        {0, 0, true, 150.0f},
    };
    for (const SpeedCase& c : cases) {
        EXPECT_FLOAT_EQ(StackingRules::SlidingSpeed(c.matchedCount, c.speedModifierCount, c.isSlowed), c.speed)
            << c.matchedCount << " matches, " << c.speedModifierCount << " landings" << (c.isSlowed ? ", slowed" : "");
    }
}

} // namespace
} // namespace vorlix

/*
 * Plays the stacking rules of BlockManager through the tower fixture: a test starts a level, stops
 * the sliding block at a chosen offset from the top block, and reads positions, model scales,
 * speed, counters, sounds and the fall count. Blocks come in turn from the left track, which
 * slides along x, and the right track, which slides along z, so the axis an offset applies to
 * depends on how many stops came before it. A stop ends as a match, a cut or a miss, and the first
 * two bring the next block. Lowering, regrowth, removal of objects and collider changes take
 * frames, so tests step before they check those.
 */
#include "TowerFixture.hpp"

#include "content/BlocksSetup.hpp"
#include "engine/render/MeshRenderer.hpp"
#include "engine/testing/LogCapture.hpp"
#include "platform/system/Debug.hpp"

#include <gmock/gmock.h>

#include <cmath>
#include <optional>
#include <utility>

using namespace vorlix;
using namespace vorlix::test;
using ::testing::ElementsAre;

namespace {

// Adds a comparison of physics and picture to the tower fixture, for the test that follows a block
// through every kind of resize.
class BlockManagerTest : public TowerFixture {
protected:
    /// The block's box in the physics world against its model as drawn, both in world units in
    /// the block's own frame (a falling piece turns), after the physics step that picks up a change.
    void ExpectColliderMatchesModel(const Block& block, const char* when) {
        SCOPED_TRACE(when);
        Step();
        const std::optional<Vector3> collider = physics->ColliderSize(block.gameObject());
        // A failed ASSERT leaves this helper but not the test that called it, so the trace above
        // is what tells which stage failed.
        ASSERT_TRUE(collider.has_value()) << block.gameObject().Name() << " has no body";
        // The mesh's local bounds times the model's local scale leave rotation out, which world
        // bounds would not. The absolute value makes a mirrored scale compare by its size.
        const Vector3 drawn = glm::abs(block.Model->transform().LocalScale() *
                                       block.Model->GetComponent<MeshRenderer>()->GetLocalBounds().size);
        EXPECT_LT(glm::distance(*collider, drawn), 0.01f)
            << "collider " << collider->x << " x " << collider->y << " x " << collider->z << ", model " << drawn.x
            << " x " << drawn.y << " x " << drawn.z;
    }
};

// Compares by straight-line distance, so the tolerance of 0.001 covers all three components
// together.
MATCHER_P(IsNear, expected, "") { return glm::distance(arg, expected) < 1e-3f; }

} // namespace

// The chime climbs the major scale one step per match and holds at the octave.
TEST(BlockManagerChime, EachMatchInARowRingsAStepHigherUpToTheOctaveAndNoFurther) {
    // Pairs of streak and semitones above the base pitch. Streaks 0 and 1 share the base pitch;
    // from 8 on the pitch stays at 12 semitones, with 40 standing in for a long run.
    const std::pair<int, int> semitones[] = {{0, 0}, {1, 0},  {2, 2},  {3, 4},  {4, 5},  {5, 7},
                                             {6, 9}, {7, 11}, {8, 12}, {9, 12}, {40, 12}};
    for (const auto& [streak, steps] : semitones) {
        // Each semitone multiplies the pitch by the twelfth root of 2, so streak 5 at 7 semitones
        // rings at 2^(7/12), about 1.498.
        EXPECT_FLOAT_EQ(BlockManager::MatchPitch(streak), std::exp2(static_cast<float>(steps) / 12.0f)) << streak;
    }
    EXPECT_FLOAT_EQ(BlockManager::MatchPitch(BlockManager::CHIME_STEPS), 2.0f) << "the octave";
}

TEST_F(BlockManagerTest, InitLowersTheFoundationAndTheFirstBlockStartsOnTheLeftTrack) {
    StartLevel();
    ASSERT_NE(top, nullptr) << "the foundation keeps its template's name";
    // Init puts the foundation one step below height 0, which leaves the first block sliding at
    // height 0 just as later blocks do.
    EXPECT_THAT(top->transform().Position(), IsNear(Vector3(0, -Tower::Y_ADJUSTMENT, 0)));

    Block* block = MovingBlock();
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(block->gameObject().Name(), "block0");
    EXPECT_EQ(block->gameObject().Parent(), towerObject);
    EXPECT_THAT(block->transform().Position(), IsNear(Vector3(-TRACK_REACH, 0, 0)));
    EXPECT_EQ(block->ModelScale(), Vector3(1, 1, 1));
    EXPECT_FLOAT_EQ(MovingSpeed(), BlockManager::BASE_SPEED);
    EXPECT_EQ(manager->Count(), 0);
    EXPECT_TRUE(sounds.empty());
}

// Where to stop relative to the centre of the top, and whether that has to count as a match.
struct StopCase {
    Vector3 offset;
    bool matched;
};

class MatchDistanceTest : public TowerFixture, public testing::WithParamInterface<StopCase> {};

TEST_P(MatchDistanceTest, AMatchIsJudgedByTheThreeDimensionalDistance) {
    const StopCase c = GetParam();
    StartLevel();
    // The limit of 10 is inclusive and measures all axes at once: {6, 8, 0} is exactly 10 away and
    // matches, while {6, 8.1, 0} is about 10.08 away and is cut, although its x offset is just 6.
    Block* block = StopAt(TopCentre() + c.offset);
    EXPECT_EQ(manager->Count(), 1) << "a match and a small cut both land";
    EXPECT_EQ(manager->MatchedCount(), c.matched ? 1 : 0);
    ASSERT_EQ(sounds.size(), 1u) << "every stop plays exactly one sound";
    EXPECT_EQ(sounds[0], c.matched ? SoundType::BLOCK_MATCHED : SoundType::BLOCK_OFFSET);
    if (c.matched) {
        EXPECT_EQ(block->transform().LocalPosition(), Vector3(0, 0, 0)) << "a match snaps onto the centre at height 0";
        EXPECT_EQ(block->ModelScale(), Vector3(1, 1, 1));
    } else {
        // Even the smallest miss of the limit costs width: stopping 10.01 away on x leaves about
        // 190 of 200, a scale near 0.95.
        EXPECT_LT(block->ModelScale().x, 1.0f);
    }
}

// The last two rows differ only in height: the track's height counts against the threshold.
INSTANTIATE_TEST_SUITE_P(BlockManager, MatchDistanceTest,
                         testing::Values(StopCase{{10.0f, 0, 0}, true}, StopCase{{10.01f, 0, 0}, false},
                                         StopCase{{6, 8, 0}, true}, StopCase{{6, 8.1f, 0}, false}));

TEST_F(BlockManagerTest, ACutKeepsTheOverlapCentredAndDropsTheOverhang) {
    StartLevel();
    // The top spans -100..100 and the block stops over 50..250. The overlap 50..100 stays, 50 wide
    // and centred at 75; the overhang 100..250 drops off, 150 wide and centred at 175.
    Block* block = StopAtOffset(150);

    EXPECT_THAT(sounds, ElementsAre(SoundType::BLOCK_OFFSET));
    EXPECT_EQ(manager->Count(), 1);
    EXPECT_THAT(block->ModelScale(), IsNear(Vector3(0.25f, 1, 1))) << "newSize 50 of 200";
    EXPECT_FLOAT_EQ(block->transform().LocalPosition().x, 75.0f) << "the middle of the overlap";
    EXPECT_TRUE(block->GetComponent<Rigidbody>()->IsKinematic) << "the kept part is frozen in the tower";

    GameObject* remainder = Remainder("block0");
    ASSERT_NE(remainder, nullptr) << "the cut-off piece is named after its block";
    EXPECT_THAT(ModelScaleOf(*remainder), IsNear(Vector3(0.75f, 1, 1)));
    EXPECT_THAT(remainder->transform().LocalPosition(), IsNear(Vector3(175, 1, 0)));
    const auto* rb = remainder->GetComponent<Rigidbody>();
    // The piece has to be free to move and turn on every axis, since it tumbles off the tower.
    EXPECT_EQ(rb->Constraints, static_cast<std::uint32_t>(FreezeNone));
    EXPECT_FALSE(remainder->GetComponent<PlaneMotion>()->IsActive()) << "a remainder never slides";

    Block* next = MovingBlock();
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(next->gameObject().Name(), "block1");
    EXPECT_THAT(next->transform().Position(), IsNear(Vector3(75, 0, -TRACK_REACH)))
        << "the right track is re-centred over the new top";
    EXPECT_THAT(next->ModelScale(), IsNear(Vector3(0.25f, 1, 1))) << "the next block inherits the new size";
}

TEST_F(BlockManagerTest, ACutOnTheNegativeSideDropsTheOverhangThere) {
    StartLevel();
    StopAtOffset(0); // a match, so the next block comes from the right track
    // On the right track this is a z offset. The block covers -160..40, so -100..40 is kept,
    // centred at -30, and the 60 units from -160 to -100 fall off, a scale of 0.3.
    Block* block = StopAtOffset(-60);
    EXPECT_FLOAT_EQ(block->transform().LocalPosition().z, -30.0f);
    GameObject* remainder = Remainder("block1");
    ASSERT_NE(remainder, nullptr);
    EXPECT_THAT(ModelScaleOf(*remainder), IsNear(Vector3(1, 1, 0.3f)));
    EXPECT_THAT(remainder->transform().LocalPosition(), IsNear(Vector3(0, 1, -30 - 100)));
    // The cut moves the centre for the axis the next block does not slide along, so that it passes
    // over the middle of the narrowed top.
    EXPECT_THAT(MovingBlock()->transform().Position(), IsNear(Vector3(-TRACK_REACH, 0, -30)))
        << "a z cut re-centres the left track";
}

TEST_F(BlockManagerTest, TheRemainderOfANarrowedBlockSitsFlushBesideTheKeptPart) {
    StartLevel();
    StopAtOffset(150); // top: x 75, 50 wide
    StopAtOffset(0);   // a match on the right track keeps it
    // The top covers 50..100 and this block 75..125. What is kept is 75..100 and the piece is
    // 100..125. Sizes must come from the narrowed width of 50, not the starting 200, or the two
    // parts would overlap or leave a gap.
    Block* block = StopAtOffset(25);
    const float keptHalf = block->ModelScale().x * Block::STARTING_SIZE * 0.5f;
    const float keptRightEdge = block->transform().LocalPosition().x + keptHalf;

    GameObject* remainder = Remainder("block2");
    ASSERT_NE(remainder, nullptr);
    const float remainderHalf = ModelScaleOf(*remainder).x * Block::STARTING_SIZE * 0.5f;
    const float remainderLeftEdge = remainder->transform().LocalPosition().x - remainderHalf;
    EXPECT_NEAR(keptRightEdge, 100.0f, 1e-3f) << "the kept part spans the old top's right half";
    EXPECT_NEAR(remainderLeftEdge, keptRightEdge, 1e-3f) << "neither overlapping the kept part nor leaving a gap";
    EXPECT_NEAR(remainder->transform().LocalPosition().x + remainderHalf, 125.0f, 1e-3f)
        << "together they span where the block stopped";
}

TEST_F(BlockManagerTest, AnOverlapOfExactlyZeroStillLands) {
    StartLevel();
    // The block's left edge sits exactly on the top's right edge. Zero overlap is still a landing,
    // and the next test but one shows that a hundredth more is a miss.
    Block* block = StopAtOffset(200);
    EXPECT_THAT(sounds, ElementsAre(SoundType::BLOCK_OFFSET));
    EXPECT_EQ(manager->Count(), 1);
    EXPECT_FLOAT_EQ(block->ModelScale().x, 0.0f);
    EXPECT_EQ(fellCount, 0);
    EXPECT_NE(MovingBlock(), nullptr);
}

TEST_F(BlockManagerTest, ATopCutToNothingLeavesFiniteScalesBehind) {
    StartLevel();
    StopAtOffset(200); // lands with no width on x
    StopAtOffset(0);
    // The third block is back on the left track, where the top has no width. Being 20 too high is
    // over the match limit of 10, which forces a cut along x whose share of the old width would be
    // 0 divided by 0.
    Block* block = StopAt(TopCentre() + Vector3(0, 20, 0)); // squarely above, but too high for a match
    EXPECT_EQ(manager->Count(), 3);
    EXPECT_EQ(block->ModelScale().x, 0.0f) << "nothing of nothing, not 0/0";
    GameObject* remainder = Remainder("block2");
    ASSERT_NE(remainder, nullptr);
    // A NaN here would spread to every later block, as each inherits its size and centre from the
    // top.
    EXPECT_TRUE(std::isfinite(ModelScaleOf(*remainder).x));
    EXPECT_TRUE(std::isfinite(remainder->transform().LocalPosition().x));
    EXPECT_TRUE(std::isfinite(MovingBlock()->ModelScale().x));
}

TEST_F(BlockManagerTest, ABlockThatMissesTheTopFallsAndEndsTheLevel) {
    StartLevel();
    Block* block = StopAtOffset(200.01f);
    EXPECT_THAT(sounds, ElementsAre(SoundType::BLOCK_FALL));
    EXPECT_EQ(manager->Count(), 0) << "a miss is no landing";
    EXPECT_EQ(fellCount, 1) << "OnBlockFell is raised";
    EXPECT_EQ(block->ModelScale(), Vector3(1, 1, 1)) << "a miss cuts nothing";
    EXPECT_TRUE(block->GetComponent<Rigidbody>()->UseGravity) << "the block falls";
    EXPECT_FALSE(block->GetComponent<Rigidbody>()->IsKinematic);
    EXPECT_EQ(MovingBlock(), nullptr) << "no next block after a miss";
    const float y = block->transform().Position().y;
    // Gravity needs a few physics steps before the drop shows in the position.
    Step(10);
    EXPECT_LT(block->transform().Position().y, y);
}

TEST_F(BlockManagerTest, MatchesLeaveSizeCentreAndTracksAloneWhileCutsBreakOnlyTheStreak) {
    StartLevel();
    // Both this offset and the -5 below are within the match limit, so the blocks snap to the
    // centre and nothing is cut or re-centred.
    StopAtOffset(3);
    EXPECT_THAT(MovingBlock()->transform().Position(), IsNear(Vector3(0, 0, -TRACK_REACH)));
    EXPECT_EQ(MovingBlock()->ModelScale(), Vector3(1, 1, 1));
    StopAtOffset(-5);
    EXPECT_THAT(MovingBlock()->transform().Position(), IsNear(Vector3(-TRACK_REACH, 0, 0)));
    EXPECT_THAT(TopCentre(), IsNear(Vector3(0, 0, 0)));
    EXPECT_EQ(manager->MatchedCount(), 2);
    // In a streak the bonus is 0.5 x streak x landings: two of each give 302.
    EXPECT_FLOAT_EQ(MovingSpeed(), 300.0f + 0.5f * 2 * 2) << "the streak ramps the speed";

    StopAtOffset(30);
    EXPECT_EQ(manager->MatchedCount(), 2) << "a cut keeps the level's total";
    // Without a streak the bonus is 0.1 x landings, here 300.3 after three of them.
    EXPECT_FLOAT_EQ(MovingSpeed(), 300.0f + 0.1f * 3) << "but ends the streak";
    // The fourth stop is on the right track. The cut before it was on x, so the depth is still 200
    // and an offset of 250 misses altogether.
    StopAtOffset(250);
    EXPECT_EQ(manager->MatchedCount(), 2) << "so does a miss";
    EXPECT_EQ(manager->Count(), 3) << "only landings count";
}

TEST_F(BlockManagerTest, TracksAlternateFromTheLeft) {
    StartLevel();
    std::vector<bool> left;
    for (int i = 0; i < 4; ++i) {
        // Read before the stop, because the stop replaces the moving block with the next one.
        const Vector3 start = MovingBlock()->transform().Position();
        left.push_back(std::abs(start.x + TRACK_REACH) < 1e-3f && std::abs(start.z) < 1e-3f);
        StopAtOffset(0);
    }
    EXPECT_THAT(left, ElementsAre(true, false, true, false));
}

TEST_F(BlockManagerTest, SpeedRampsWithLandingsAndFasterWithAStreak) {
    StartLevel();
    EXPECT_FLOAT_EQ(MovingSpeed(), 300.0f);
    // An offset of 11 is just outside the match limit, so each stop is a thin cut. Nine fall on x
    // and eight on z, which leaves 101 and 112 units, enough for the stops that follow.
    for (int i = 0; i < 17; ++i) StopAtOffset(11);
    EXPECT_FLOAT_EQ(MovingSpeed(), 300.0f + 0.1f * 17);
    for (int i = 0; i < 3; ++i) StopAtOffset(0);
    EXPECT_EQ(MovingBlock()->gameObject().Name(), "block20");
    EXPECT_FLOAT_EQ(MovingSpeed(), 330.0f) << "300 + 0.5 x 3 x 20";
    // One cut drops the speed from 330 to 302.1: the streak part vanishes, while the 21 landings
    // still count.
    StopAtOffset(11);
    EXPECT_FLOAT_EQ(MovingSpeed(), 302.1f) << "300 + 0.1 x 21";
}

TEST_F(BlockManagerTest, LandingLowersTheTowerOneStepOverAFractionOfASecond) {
    StartLevel();
    StopAtOffset(0);
    const float start = -Tower::Y_ADJUSTMENT;
    EXPECT_FLOAT_EQ(top->transform().Position().y, 0.0f) << "the landed block is lowered from where it stopped";
    // Few enough frames to catch the lowering midway; the two checks below bracket the foundation
    // strictly between its old and new heights.
    Step(3);
    const float halfway = LiveChild("stone-foundation")->transform().Position().y;
    EXPECT_LT(halfway, start);
    EXPECT_GT(halfway, start - Tower::Y_ADJUSTMENT);
    // A little longer than the lowering itself, so that frame rounding cannot leave it unfinished.
    StepSeconds(BlockManager::LERP_DURATION + 0.05);
    EXPECT_FLOAT_EQ(LiveChild("stone-foundation")->transform().Position().y, start - Tower::Y_ADJUSTMENT);
    EXPECT_FLOAT_EQ(top->transform().Position().y, -Tower::Y_ADJUSTMENT);
    EXPECT_FLOAT_EQ(MovingBlock()->transform().Position().y, 0.0f) << "the moving block stays on its track";
}

TEST_F(BlockManagerTest, SlowSpeedHoldsEveryBlockAt150UntilRestored) {
    StartLevel();
    StopAtOffset(0);
    StopAtOffset(0);
    manager->SlowSpeed();
    EXPECT_FLOAT_EQ(MovingSpeed(), BlockManager::SLOW_SPEED) << "the moving block slows at once";
    StopAtOffset(0);
    EXPECT_FLOAT_EQ(MovingSpeed(), BlockManager::SLOW_SPEED) << "a streak does not ramp it";
    StopAtOffset(20);
    EXPECT_FLOAT_EQ(MovingSpeed(), BlockManager::SLOW_SPEED);

    // The current block goes back to the base speed at once, with no ramp for the landings made
    // while slow.
    manager->RestoreSpeed();
    EXPECT_FLOAT_EQ(MovingSpeed(), BlockManager::BASE_SPEED);
    StopAtOffset(20);
    // Three landings came after SlowSpeed: the match, the cut at slow speed and this last cut.
    // Counting the two before it as well would give 300.5.
    EXPECT_FLOAT_EQ(MovingSpeed(), 300.0f + 0.1f * 3) << "counted from the landings since SlowSpeed";
}

TEST_F(BlockManagerTest, MatchesBeforeSlowSpeedAreNotReported) {
    StartLevel();
    StopAtOffset(0);
    StopAtOffset(0);
    EXPECT_EQ(manager->MatchedCount(), 2);
    manager->SlowSpeed();
    // SlowSpeed starts the match total afresh, so the two matches above are gone and the final 2
    // is one match while slow plus one after.
    EXPECT_EQ(manager->MatchedCount(), 0);
    StopAtOffset(0);
    manager->RestoreSpeed();
    StopAtOffset(0);
    EXPECT_EQ(manager->MatchedCount(), 2) << "matches during and after it count";
}

TEST_F(BlockManagerTest, IncreaseSizeLandsAFullBlockOnTheCentreOfAnOffCentreTower) {
    StartLevel();
    StopAtOffset(0);   // a match
    StopAtOffset(150); // z cut: the left track moves to z 75
    StopAtOffset(150); // x cut: the right track moves to x 75
    Block* block = MovingBlock();
    ASSERT_THAT(block->transform().Position(), IsNear(Vector3(75, 0, -TRACK_REACH)));
    // Emptied after the setup stops, so the check below concerns the power-up alone.
    sounds.clear();

    manager->IncreaseSize();
    EXPECT_EQ(block->ModelScale(), Vector3(1, 1, 1));
    EXPECT_THAT(block->transform().LocalPosition(), IsNear(Vector3(0, 0, 0))) << "not on the old top";
    EXPECT_TRUE(block->GetComponent<Rigidbody>()->IsKinematic);
    // The power-up lands the block as a stop would, which brings the count to 4, but it is not a
    // match and makes no sound.
    EXPECT_EQ(manager->Count(), 4);
    EXPECT_EQ(manager->MatchedCount(), 1);
    EXPECT_TRUE(sounds.empty());

    Block* next = MovingBlock();
    ASSERT_NE(next, block);
    // The left track had moved to z 75 with the earlier cut. With the tower back on its centre,
    // the tracks must return there too.
    EXPECT_THAT(next->transform().Position(), IsNear(Vector3(-TRACK_REACH, 0, 0))) << "over (0, 0) again";
    EXPECT_EQ(next->ModelScale(), Vector3(1, 1, 1));
    EXPECT_FLOAT_EQ(MovingSpeed(), 300.0f + 0.1f * 4) << "no streak";
    StepSeconds(BlockManager::LERP_DURATION + 0.05);
    EXPECT_FLOAT_EQ(block->transform().Position().y, -Tower::Y_ADJUSTMENT) << "the tower is lowered";
}

TEST_F(BlockManagerTest, PrecisionLandsOnTheCutCentreKeepingSizeAndStreak) {
    StartLevel();
    StopAtOffset(150); // top at x 75, a quarter wide
    StopAtOffset(0);   // a match: streak 1
    Block* block = MovingBlock();
    // Must exist before the power-up is used, as it can only report what is logged while it is
    // capturing.
    LogCapture capture;

    // The block sits on the left track and is put straight over the narrowed top at x 75, with no
    // cut and without adding to the matches.
    manager->UsePrecision();
    EXPECT_TRUE(capture.Contains("BlockManager/UsePrecision"));
    EXPECT_THAT(block->transform().Position(), IsNear(Vector3(75, 0, 0)));
    EXPECT_THAT(block->ModelScale(), IsNear(Vector3(0.25f, 1, 1)));
    EXPECT_EQ(manager->Count(), 3);
    EXPECT_EQ(manager->MatchedCount(), 1);

    Block* next = MovingBlock();
    EXPECT_THAT(next->ModelScale(), IsNear(Vector3(0.25f, 1, 1)));
    EXPECT_THAT(next->transform().Position(), IsNear(Vector3(75, 0, -TRACK_REACH)));
    // The streak of 1 from the earlier match is neither raised nor broken, so with three landings
    // the speed is 301.5. A broken streak would give 300.3.
    EXPECT_FLOAT_EQ(MovingSpeed(), 300.0f + 0.5f * 1 * 3) << "the streak goes on";
}

// A piece cut off (or a block that missed) tips over the edge it hangs out beyond: its top
// turns outwards, about the axis across the cut, whichever side and track it is on.
TEST_F(BlockManagerTest, AFallingPieceTipsOverTowardsTheSideItHangsOutOn) {
    // The flag picks the track and with it the axis of the offset; the last field is the direction
    // in which the piece hangs out.
    struct Case {
        const char* name;
        bool rightTrack;
        float offset;
        Vector3 outward;
    };
    const Case cases[] = {
        {"+x cut", false, 60, {1, 0, 0}},
        {"-x cut", false, -60, {-1, 0, 0}},
        {"+z cut", true, 50, {0, 0, 1}},
        {"-z cut", true, -50, {0, 0, -1}},
        {"miss on +x", false, TRACK_REACH, {1, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StartLevel();
        // A match on the left track brings the next block in on the right one without changing
        // size or centre.
        if (c.rightTrack) StopAtOffset(0);
        Block* stopped = StopAtOffset(c.offset);
        const bool missed = fellCount > 0;
        // After a miss the whole block falls and there is no remainder, so the block itself is the
        // piece to watch.
        GameObject* piece = missed ? &stopped->gameObject() : Remainder(stopped->gameObject().Name());
        ASSERT_NE(piece, nullptr);
        Step(5);
        // Up crossed with outward gives the axis about which a positive turn carries the top
        // outwards: for outward +x it is -z.
        const Vector3 axis = glm::cross(Vector3(0, 1, 0), c.outward);
        const Vector3 spin = piece->GetComponent<Rigidbody>()->AngularVelocity;
        EXPECT_GT(glm::dot(spin, axis), 1.0f) << "turning about the axis across the cut";
        // Taking the part along the axis out of the spin leaves what turns about other axes, which
        // should be next to nothing.
        EXPECT_NEAR(glm::length(spin - axis * glm::dot(spin, axis)), 0.0f, 0.05f) << "and about no other";
        const Vector3 up = piece->transform().Rotation() * Vector3(0, 1, 0);
        EXPECT_GT(glm::dot(up, c.outward), 0.05f) << "its top leans outwards";
        // The next case looks for a piece of the same name.
        engine->Destroy(piece);
        // The destroyed piece has to be gone before the next case starts its own level and looks
        // up a piece by name.
        Step();
        // The counter belongs to the fixture and survives a new level, so without this a miss
        // would make every case after it look like one.
        fellCount = 0;
    }
}

TEST_F(BlockManagerTest, EveryBlocksColliderHasTheSizeOfItsModelAsDrawn) {
    StartLevel();
    Block* first = StopAtOffset(60); // x cut
    ExpectColliderMatchesModel(*first, "after one cut");
    GameObject* piece = Remainder("block0");
    ASSERT_NE(piece, nullptr);
    // The piece's picture shrinks as it fades from its first contact on; its box keeps the cut.
    Step();
    EXPECT_THAT(*physics->ColliderSize(*piece), IsNear(Vector3(60, content::BLOCK_HEIGHT, 200))) << "the piece cut off";
    // The collider has to reflect both cuts now, 140 units on x from the first and 150 on z from
    // this one.
    Block* second = StopAtOffset(50); // z cut of a block that was already narrowed in x
    ExpectColliderMatchesModel(*second, "after two cuts");
    Block* third = StopAtOffset(-40);
    ExpectColliderMatchesModel(*third, "after three cuts");

    Block* precise = MovingBlock();
    // This block is still sliding: it has to get the right box when it is created, not just when
    // it stops.
    ExpectColliderMatchesModel(*precise, "a new block at the narrowed size");
    manager->UsePrecision();
    ExpectColliderMatchesModel(*precise, "after precision");

    Block* enlarged = MovingBlock();
    manager->IncreaseSize();
    ExpectColliderMatchesModel(*enlarged, "after increase size");

    // The restart after a continue grows the top back to full size: the collider grows with it.
    StopAtOffset(60);
    // Taken before it is stopped. It slides on the left track, so the stop at -70 narrows x from
    // 200 to 130, and it becomes the top that the restart grows back.
    Block* regrown = MovingBlock();
    StopAtOffset(-70);
    ExpectColliderMatchesModel(*regrown, "the narrowed top");
    const float narrowed = physics->ColliderSize(regrown->gameObject())->x;
    StopAtOffset(TRACK_REACH); // a miss
    ASSERT_EQ(fellCount, 1);
    manager->Restart();
    Step(4);
    // The physics step of a frame comes before the frame's growth: the box is one frame behind.
    const float growing = physics->ColliderSize(regrown->gameObject())->x;
    // Growth in x for one frame: the 70 units lost to the cut, times a frame of 0.02 over the
    // whole growth time.
    const float perFrame = (Block::STARTING_SIZE - narrowed) * 0.02f / PhysicsObjectWithModel::LERP_DURATION;
    EXPECT_GT(growing, narrowed + perFrame) << "the collider grows with the model";
    // One frame of lag is expected, so the tolerance is one and a half frames of growth: enough
    // for the lag, too little for a box that is two frames behind.
    EXPECT_NEAR(growing, regrown->Model->GetComponent<MeshRenderer>()->GetBounds().size.x, 1.5f * perFrame);
    StepSeconds(PhysicsObjectWithModel::LERP_DURATION + 0.05);
    ASSERT_EQ(regrown->ModelScale(), Vector3(1, 1, 1));
    ExpectColliderMatchesModel(*regrown, "the top at full size again");
}

TEST_F(BlockManagerTest, PowerUpsWithoutAMovingBlockDoNothing) {
    // Init builds the tower but starts no block, which is the state the power-ups and StopBlock
    // have to survive.
    manager->Init("stone");
    LogCapture capture;
    manager->UsePrecision();
    manager->IncreaseSize();
    EXPECT_FALSE(capture.Contains("BlockManager/UsePrecision"));
    EXPECT_EQ(manager->Count(), 0);
    EXPECT_EQ(towerObject->ChildCount(), 1u) << "only the foundation";
    manager->StopBlock();
    EXPECT_TRUE(sounds.empty());
}

TEST_F(BlockManagerTest, RestartAfterAMissOnTheFirstBlockStartsAFullBlockOnTheRightTrack) {
    StartLevel();
    StopAtOffset(250);
    ASSERT_EQ(fellCount, 1);

    manager->Restart();
    Block* next = MovingBlock();
    ASSERT_NE(next, nullptr);
    // The missed block came from the left, so the restart goes on with the other track instead of
    // repeating it.
    EXPECT_THAT(next->transform().Position(), IsNear(Vector3(0, 0, -TRACK_REACH)));
    EXPECT_EQ(next->ModelScale(), Vector3(1, 1, 1));
    // Names follow the number of landings. The miss did not count, so the number 0 is used again.
    EXPECT_EQ(next->gameObject().Name(), "block0");
    EXPECT_EQ(manager->Count(), 0);
    StepSeconds(PhysicsObjectWithModel::LERP_DURATION + 0.1);
    EXPECT_THAT(LiveChild("stone-foundation")->transform().Position(), IsNear(Vector3(0, -Tower::Y_ADJUSTMENT, 0)))
        << "a foundation without a Block does not move";
}

TEST_F(BlockManagerTest, RestartAfterALaterMissRestoresTheTopBlock) {
    StartLevel();
    // Leaves the top at x 75 and a quarter wide, so the restart has both a size and a position to
    // restore.
    Block* kept = StopAtOffset(150);
    StopAtOffset(-250); // right track, a miss
    StepSeconds(1.0);   // the continue takes its time; the fallen block is gone by then
    ASSERT_EQ(fellCount, 1);

    manager->Restart();
    Block* next = MovingBlock();
    ASSERT_NE(next, nullptr);
    EXPECT_THAT(next->transform().Position(), IsNear(Vector3(-TRACK_REACH, 0, 0))) << "the other track, centred";
    EXPECT_EQ(next->ModelScale(), Vector3(1, 1, 1));
    EXPECT_FLOAT_EQ(MovingSpeed(), 300.0f + 0.1f * 1) << "the streak is 0; the ramp goes on";

    const float y = kept->transform().Position().y;
    StepSeconds(PhysicsObjectWithModel::LERP_DURATION + 0.05);
    EXPECT_EQ(kept->ModelScale(), Vector3(1, 1, 1)) << "the top grows back to full size";
    // Only x changes, from 75 back to 0. A restart is no landing, so the tower is not lowered and
    // the height stays as it was.
    EXPECT_THAT(kept->transform().Position(), IsNear(Vector3(0, y, 0))) << "on the centre, at its height";
    EXPECT_EQ(manager->Count(), 1);
}

TEST_F(BlockManagerTest, StopAllLeavesTheSlidingBlockAlone) {
    StartLevel();
    StopAtOffset(0);
    Block* moving = MovingBlock();
    manager->StopAll();
    // The position is compared across one frame, so the check covers real movement as well as the
    // active flag.
    const Vector3 before = moving->transform().Position();
    Step();
    EXPECT_TRUE(moving->GetComponent<PlaneMotion>()->IsActive());
    EXPECT_NE(moving->transform().Position(), before);
}

TEST_F(BlockManagerTest, InitReplacesTheWholeTower) {
    StartLevel();
    StopAtOffset(0);
    StopAtOffset(0);
    // These references turn false once their objects are destroyed, whereas plain pointers could
    // not be tested after the frame below.
    Ref<GameObject> oldFoundation(LiveChild("stone-foundation"));
    Ref<GameObject> landed(top);
    manager->Init("stone");
    // The old tower goes at the end of a frame; until then both foundations exist under the same
    // name.
    Step();
    EXPECT_FALSE(landed) << "landed blocks are removed";
    EXPECT_FALSE(oldFoundation);
    EXPECT_NE(LiveChild("stone-foundation"), nullptr);
    EXPECT_EQ(manager->Count(), 0);
}

TEST_F(BlockManagerTest, LandedBlocksStayPutWhileCutPiecesFallAwayAndVanish) {
    StartLevel();
    std::vector<Ref<GameObject>> landed;
    std::vector<Vector3> placed;
    // The offsets fall on x and z in turn: four cuts on either side and one match, so the stack
    // has pieces falling off in every direction.
    for (float offset : {40.0f, -35.0f, 0.0f, 25.0f, -20.0f}) {
        landed.emplace_back(&StopAtOffset(offset)->gameObject());
        placed.push_back(landed.back()->transform().LocalPosition());
        Step(10); // past the lowering, so each landing lowers the tower by a whole step
    }
    StepSeconds(3.0);
    for (size_t i = 0; i < landed.size(); ++i) {
        ASSERT_TRUE(landed[i]) << i;
        const Vector3 p = landed[i]->transform().LocalPosition();
        EXPECT_FLOAT_EQ(p.x, placed[i].x) << i;
        EXPECT_FLOAT_EQ(p.z, placed[i].z) << i;
        // A block sinks one step for its own landing and one for each after it: of five blocks the
        // first is five steps down and the last one step.
        EXPECT_NEAR(p.y, -Tower::Y_ADJUSTMENT * static_cast<float>(landed.size() - i), 1e-3f) << i;
        EXPECT_EQ(landed[i]->transform().LocalRotation(), Quaternion(1, 0, 0, 0)) << i;
    }
    // "block2" is left out because it was the match at offset 0 and had nothing cut off.
    for (const char* name : {"block0", "block1", "block3", "block4"}) {
        EXPECT_EQ(Remainder(name), nullptr) << name << ": cut pieces remove themselves after their first contact";
    }
}

TEST_F(BlockManagerTest, LandingAtOnceBuildsTheTowerThatMatchesOneByOneWouldAfterTheirLowering) {
    const int count = 6;
    StartLevel();
    for (int i = 0; i < count; ++i) {
        StopAtOffset(0);
        Step(10); // each lowering finishes
    }
    // The reference: positions in child order after real play, each lowering finished. The tower
    // built at once must give the same list.
    std::vector<Vector3> played;
    for (size_t i = 0; i < towerObject->ChildCount(); ++i)
        played.push_back(towerObject->GetChild(i)->transform().Position());
    const bool leftAfterPlay = MovingOnLeft();
    GameObject* playedMoving = &MovingBlock()->gameObject(); // not part of a tower, so Init leaves it

    StartLevel(); // a new tower replaces this one at the end of the frame
    // Lets the old tower be removed, so that its children are not counted with the new ones.
    Step();
    // Taken right before the call, so that sounds from the stops played earlier do not matter.
    const size_t soundsBefore = sounds.size();
    manager->LandAtOnce(count);
    EXPECT_EQ(manager->Count(), count);
    EXPECT_EQ(MovingOnLeft(), leftAfterPlay) << "the next block slides on the track that follows";
    std::vector<Vector3> atOnce;
    for (size_t i = 0; i < towerObject->ChildCount(); ++i) {
        GameObject* child = towerObject->GetChild(i);
        // Skips the block left sliding from the first tower and anything waiting to be destroyed,
        // which leaves the new foundation, its six landed blocks and its own moving block.
        if (child != playedMoving && !child->IsDestroyRequested()) atOnce.push_back(child->transform().Position());
    }
    ASSERT_EQ(atOnce.size(), played.size());
    // The foundation and the landed blocks; the moving block last, which slid on meanwhile in play.
    for (size_t i = 0; i + 1 < played.size(); ++i) EXPECT_THAT(atOnce[i], IsNear(played[i])) << i;
    // The moving block's x and z depend on how long it has been sliding, so its height is all that
    // can be compared.
    EXPECT_FLOAT_EQ(atOnce.back().y, played.back().y);
    EXPECT_EQ(sounds.size(), soundsBefore) << "it plays no sounds";
}

TEST_F(BlockManagerTest, LandedBlocksBelowTheFloorLeaveThePhysicsWorldAndTheRestStay) {
    StartLevel();
    manager->LandAtOnce(30);
    Step();
    int outOfWorld = 0;
    for (size_t i = 0; i < towerObject->ChildCount(); ++i) {
        GameObject* block = towerObject->GetChild(i);
        if (block->IsDestroyRequested() || block == &MovingBlock()->gameObject()) continue;
        const auto* collider = block->GetComponent<BoxCollider>();
        // The top face in world height: the block's position plus the collider's centre offset
        // plus half its height.
        const float blockTop = block->transform().Position().y + collider->Center.Get().y +
                               collider->Size.Get().y * 0.5f;
        // The floor's top is at FLOOR_Y + 10.
        EXPECT_EQ(physics->HasBody(*block), blockTop >= FLOOR_Y + 10) << block->Name() << " top " << blockTop;
        outOfWorld += !physics->HasBody(*block);
    }
    // After 30 landings block15 is 15 steps down and out, while block16 is 14 steps down and still
    // in.
    EXPECT_EQ(outOfWorld, 17) << "the foundation and block0 to block15";
    ASSERT_TRUE(physics->HasBody(*LiveChild("block16")));
    // The 31st landing takes block16 to 15 steps, the depth at which block15 was already out, and
    // block17 to 14. The half second after it lets the lowering finish.
    StopAtOffset(0);
    StepSeconds(0.5);
    EXPECT_EQ(manager->Count(), 31) << "play goes on";
    EXPECT_FALSE(physics->HasBody(*LiveChild("block16"))) << "one more step down the tower";
    EXPECT_TRUE(physics->HasBody(*LiveChild("block17")));
}

/*
 * Drives blocks through the physics world that TowerFixture installs. Each test instantiates
 * blocks under the tower object, puts them in a state with calls such as Init, Fall, Stop or
 * Freeze, steps frames, then reads back the transform, collider and rigidbody. Contacts come from
 * the shared log, which a RecordingComponent fills for the object it sits on, so it must be
 * attached before the frames that matter. Removal is watched through a Ref, which tests false once
 * its object is gone.
 */
#include "TowerFixture.hpp"

#include "engine/render/MeshRenderer.hpp"
#include "gameplay/blocks/BlockShade.hpp"

#include <gmock/gmock.h>

using namespace vorlix;
using namespace vorlix::test;

namespace {

/// Loose blocks from the "stone" template in the tower arrangement (floor 300 below the origin).
class BlockTest : public TowerFixture {
protected:
    // The name matters beyond lookup: LoggedContact searches the log by it, and the shade test
    // relies on it. The returned reference is valid only while the block lives, so a test that
    // expects removal takes a Ref before stepping.
    Block& NewBlock(const std::string& name, const Vector3& position) {
        GameObject* object = engine->Instantiate("3d/blocks/stone", towerObject);
        object->SetName(name);
        object->transform().SetPosition(position);
        return *object->GetComponent<Block>();
    }

    /// Steps frames until `object` is gone; the seconds that took, or -1 after `limit` seconds.
    double SecondsUntilGone(const Ref<GameObject>& object, double limit) {
        // Counts from the call, not from the contact, so the caller adds the result to the time of
        // contact.
        const double start = Now();
        while (object && Now() - start < limit) Step();
        // On a timeout the -1 lies far from any expected delay, so a comparison with the delay
        // fails without a separate check.
        return object ? -1 : Now() - start;
    }

    /// Steps frames until `object` has logged a contact; the time it came.
    double StepUntilContact(const std::string& object, double limit) {
        // The limit is relative to this moment. The return value looks the same after a contact
        // and after a timeout, so callers must still check LoggedContact.
        const double start = Now();
        while (!LoggedContact(object) && Now() - start < limit) Step();
        return Now();
    }

    float ColliderX(const Block& block) const { return block.GetComponent<BoxCollider>()->Size.Get().x; }
};

} // namespace

TEST_F(BlockTest, SetScaleSizesTheColliderToTheModelEveryTime) {
    Block& block = NewBlock("piece", {0, 500, 0});
    block.SetScale({0.5f, 1, 1});
    EXPECT_EQ(block.ModelScale(), Vector3(0.5f, 1, 1));
    // The template's collider is 200 wide, and 200 x 0.5 = 100.
    EXPECT_FLOAT_EQ(ColliderX(block), 100.0f);
    // A second call with the same scale leaves both where they are: nothing compounds.
    block.SetScale({0.5f, 1, 1});
    EXPECT_EQ(block.ModelScale(), Vector3(0.5f, 1, 1));
    EXPECT_FLOAT_EQ(ColliderX(block), 100.0f);
    EXPECT_FLOAT_EQ(block.GetComponent<BoxCollider>()->Size.Get().z, 200.0f);
    block.SetScale({1, 1, 0.25f});
    // The x size is back at 200 although the scale before was 0.5, so each scale applies to the
    // full model, not to the last result; z is 200 x 0.25 = 50.
    EXPECT_EQ(block.GetComponent<BoxCollider>()->Size, Vector3(200, 21, 50));
}

TEST_F(BlockTest, InitMeasuresTheModelOnceAtItsStartingScale) {
    Block& block = NewBlock("piece", {0, 500, 0});
    block.Init({-300, 500, 0}, {300, 500, 0}, 300, {0.5f, 1, 0.25f});
    // The 200 x 21 x 200 model times (0.5, 1, 0.25) gives 100 x 21 x 50.
    EXPECT_EQ(block.Size(), Vector3(100, 21, 50));
    EXPECT_EQ(block.transform().Position(), Vector3(-300, 500, 0)) << "Init puts the block at its start";
    // With z back at 1, a fresh measurement would give a depth of 200, which makes a second
    // measuring visible.
    block.SetScale({0.5f, 1, 1});
    EXPECT_EQ(block.Size(), Vector3(100, 21, 50)) << "not measured again";
}

TEST_F(BlockTest, AFallingPieceTouchingTheFloorIsRemovedAtOnce) {
    // The floor box is 20 thick, so its top is 10 above FLOOR_Y; half the block's height is 10.5,
    // and 30 is the gap left to fall through.
    Block& piece = NewBlock("piece", {0, FLOOR_Y + 10 + 10.5f + 30, 0});
    // The recorder sits on the floor because the piece itself does not outlast the contact.
    engine->Find("floor")->AddComponent<RecordingComponent>(log);
    piece.Fall();
    Ref<GameObject> ref(&piece.gameObject());
    while (ref && !LoggedContact("floor") && Now() < 2.0) Step();
    ASSERT_TRUE(LoggedContact("floor")) << "the floor reports the contact";
    // The loop stops after the first frame that logs the contact, so an empty Ref here means
    // contact and removal fell in the same frame.
    EXPECT_FALSE(ref) << "gone at the end of the frame of the contact";
}

TEST_F(BlockTest, AFallingPieceTouchingAnythingElseGoesHalfASecondLaterAndFrozenBlocksIgnoreIt) {
    Block& landed = NewBlock("landed", {0, 0, 0});
    // The two resting blocks cover both ways of standing still: one is frozen, the other had a
    // slider that was stopped.
    landed.Freeze();
    Block& stopped = NewBlock("stopped", {300, 0, 0});
    stopped.Init({300, 0, 0}, {300, 0, 0}, 300, {1, 1, 1});
    stopped.Stop();
    landed.gameObject().AddComponent<RecordingComponent>(log);
    stopped.gameObject().AddComponent<RecordingComponent>(log);

    // Both pieces start 60 above their block's centre, a gap of 39 between faces 21 apart at rest,
    // so they land together and one wait serves both.
    Block& onLanded = NewBlock("onLanded", {0, 60, 0});
    Block& onStopped = NewBlock("onStopped", {300, 60, 0});
    onLanded.Fall();
    onStopped.Fall();
    Ref<GameObject> pieceA(&onLanded.gameObject());
    Ref<GameObject> pieceB(&onStopped.gameObject());

    const double touched = StepUntilContact("landed", 2.0);
    ASSERT_TRUE(LoggedContact("landed"));
    EXPECT_TRUE(pieceA) << "not removed at the contact itself";
    const double gone = touched + SecondsUntilGone(pieceA, 2.0);
    // The tolerance is one 0.02 s frame plus a little rounding, since times are only sampled
    // between frames.
    EXPECT_NEAR(gone - touched, 0.5, 0.021) << "removed DESTROY_DELAY timer steps after the first contact";
    EXPECT_FALSE(pieceB) << "the piece on the stopped block went the same way";
    EXPECT_TRUE(LoggedContact("stopped"));

    Ref<GameObject> landedRef(&landed.gameObject());
    Ref<GameObject> stoppedRef(&stopped.gameObject());
    // Another second is twice the removal delay, so a resting block that had also begun its
    // removal would be gone by the checks below.
    StepSeconds(1.0);
    EXPECT_TRUE(landedRef) << "a frozen block ignores the pieces that hit it";
    EXPECT_TRUE(stoppedRef) << "so does a stopped one";
    EXPECT_EQ(landed.transform().Position(), Vector3(0, 0, 0)) << "and nothing moves it";
}

TEST_F(BlockTest, AFallingPieceTumblesOffAnEdgeUnderGravity) {
    Block& landed = NewBlock("landed", {0, 0, 0});
    landed.Freeze();
    // Most of the piece overhangs: it tips over the edge instead of sliding straight down.
    Block& piece = NewBlock("piece", {130, 22, 0});
    // At half scale the piece is 100 wide and spans x 80 to 180, while the landed block ends at
    // 100. Only 20 units overlap, and the centre at 130 lies beyond the edge, so gravity turns it
    // over.
    piece.SetScale({0.5f, 1, 1});
    piece.Fall();
    StepSeconds(0.5);
    const Vector3 p = piece.transform().Position();
    EXPECT_LT(p.y, 0.0f) << "it fell";
    EXPECT_GT(p.x, 130.0f) << "away from the tower";
    // This is the total rotation about whatever axis the piece turned, so the check does not
    // depend on the tumbling direction; p.x covers that.
    const float tilt = glm::degrees(glm::angle(piece.transform().Rotation()));
    EXPECT_GT(tilt, 10.0f) << "and turned over the edge on the way";
}

TEST_F(BlockTest, FallFreesTheBodyAndFreezeLocksItKinematic) {
    Block& block = NewBlock("piece", {0, 500, 0});
    const auto* rb = block.GetComponent<Rigidbody>();
    EXPECT_EQ(rb->Constraints, static_cast<std::uint32_t>(FreezeAll)) << "held by the template";
    EXPECT_FALSE(rb->UseGravity);
    StepSeconds(0.5);
    EXPECT_EQ(block.transform().Position(), Vector3(0, 500, 0)) << "a held block does not fall";

    block.Fall();
    EXPECT_EQ(rb->Constraints, static_cast<std::uint32_t>(FreezeNone));
    EXPECT_TRUE(rb->UseGravity);
    EXPECT_FALSE(rb->IsKinematic);
    StepSeconds(0.2);
    EXPECT_LT(block.transform().Position().y, 500.0f);

    block.Freeze();
    EXPECT_EQ(rb->Constraints, static_cast<std::uint32_t>(FreezeAll));
    EXPECT_EQ(rb->DetectionMode, CollisionDetectionMode::ContinuousSpeculative);
    EXPECT_TRUE(rb->IsKinematic);
    // Taken after Freeze because the block has already fallen some way; any later difference must
    // come from the frozen state.
    const Vector3 frozenAt = block.transform().Position();
    StepSeconds(0.2);
    EXPECT_EQ(block.transform().Position(), frozenAt);
}

TEST_F(BlockTest, AnimateScaleAndMoveTakeLerpDuration) {
    Block& block = NewBlock("piece", {0, 500, 0});
    block.Freeze();
    block.SetScale({0.25f, 1, 1});
    block.AnimateScale({1, 1, 1});
    block.AnimateMove({40, 480, -40});
    // Three frames land inside the animation, where the scale must lie strictly between its two
    // ends.
    Step(3);
    EXPECT_GT(block.ModelScale().x, 0.25f);
    EXPECT_LT(block.ModelScale().x, 1.0f);
    // Compared with the current model scale rather than a fixed number, so the check holds
    // whatever curve the animation follows.
    EXPECT_FLOAT_EQ(ColliderX(block), 200.0f * block.ModelScale().x) << "the collider grows with the model";
    // With the three frames before, this runs past the full duration, so the end values are
    // expected exactly.
    StepSeconds(PhysicsObjectWithModel::LERP_DURATION);
    EXPECT_EQ(block.ModelScale(), Vector3(1, 1, 1));
    EXPECT_FLOAT_EQ(ColliderX(block), 200.0f);
    EXPECT_EQ(block.transform().Position(), Vector3(40, 480, -40));
}

TEST_F(BlockTest, ACutPieceKeepsTheShadeOfItsBlockWhileTheTowerShowsAGradient) {
    Block& block = NewBlock("block3", {0, 500, 0});
    // Shares the name "block3" with the first block but not its position, while the third block
    // differs in name. Equal colours therefore cannot come from the place.
    Block& piece = NewBlock("block3", {300, 500, 0});
    Block& higher = NewBlock("block9", {600, 500, 0});
    Step();
    const auto colour = [](const Block& b) { return b.Model->GetComponent<MeshRenderer>()->material.color; };
    EXPECT_EQ(colour(block), colour(piece));
    EXPECT_NE(colour(block), colour(higher));
    const auto* shade = block.GetComponent<BlockShade>();
    ASSERT_NE(shade, nullptr);
    for (const Color c : {colour(block), colour(higher)}) {
        EXPECT_NEAR(c.r, shade->BaseColor.r, shade->Amplitude) << "a gentle shift, not a new colour";
        EXPECT_NEAR(c.g, shade->BaseColor.g, shade->Amplitude);
    }
}

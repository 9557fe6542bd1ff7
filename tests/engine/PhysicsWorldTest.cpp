/*
 * Drives PhysicsWorld through a running engine: a test places objects with colliders and rigid
 * bodies, advances the engine by steps or seconds, then reads back transforms, velocities and
 * recorded messages. Changes made to the scene reach the simulation at the next step, so a test
 * steps between a change and the check of its effect. Lengths are game units, with 981 units per
 * second squared as gravity, and a step lasts 0.02 seconds. Expected heights follow from half
 * sizes added to the surface below, with tolerances for contact and integration.
 */
#include "engine/physics/PhysicsWorld.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "support/EngineFixture.hpp"

#include <gmock/gmock.h>

#include <algorithm>
#include <string>
#include <vector>

using namespace vorlix;
using namespace vorlix::test;
using ::testing::ElementsAre;

namespace {

/// A floor 20 thick whose top face is at height 0, and boxes dropped onto it.
class PhysicsWorldTest : public EngineFixture {
protected:
    PhysicsWorldTest() : physics(PhysicsWorld::Install(*engine)) {}
    // Members of this class are destroyed before those of the base, so without this reset the log
    // would be gone while the engine and its components still exist.
    ~PhysicsWorldTest() override { engine.reset(); } // before `log`, which components write to

    // Has a collider but no Rigidbody, which makes it static. Its centre sits at -10 and half its
    // thickness is 10, hence the top at 0.
    GameObject& Floor(const std::string& name = "floor") {
        GameObject& floor = CreateObject(name);
        floor.transform().SetPosition({0, -10, 0});
        floor.AddComponent<BoxCollider>().Size = {2000, 20, 2000};
        return floor;
    }

    // With the default height of 21, a box at rest on the floor has its centre at 10.5; many
    // expected heights below start from that.
    GameObject& Box(const std::string& name, const Vector3& position, const Vector3& size = {200, 21, 200}) {
        GameObject& box = CreateObject(name);
        box.transform().SetPosition(position);
        box.AddComponent<Rigidbody>();
        box.AddComponent<BoxCollider>().Size = size;
        return box;
    }

    // Dereferences without a check, so it is only for objects that have a Rigidbody, such as those
    // made by Box, and not for a floor.
    static Rigidbody& Body(GameObject& o) { return *o.GetComponent<Rigidbody>(); }
    static float Y(const GameObject& o) { return o.transform().Position().y; }

    PhysicsWorld& physics;
    std::vector<std::string> log;
};

} // namespace

TEST_F(PhysicsWorldTest, InstallIsIdempotentAndPicksUpObjectsThatAlreadyExist) {
    // The fixture installed the world before any object; a second world would step everything twice.
    EXPECT_EQ(&PhysicsWorld::Install(*engine), &physics);

    // A second fixture built by hand, because PhysicsWorldTest's constructor has already installed
    // a world. The empty TestBody is there since gtest's base class leaves it abstract. Its box
    // exists and has been stepped once before Install is called, so HasBody holds only if the
    // world takes in objects made earlier, here one with a collider and no Rigidbody.
    struct Late : EngineFixture {
        void TestBody() override {}
        void Run() {
            GameObject& box = CreateObject("box");
            box.AddComponent<BoxCollider>();
            Step();
            PhysicsWorld& world = PhysicsWorld::Install(*engine);
            Step();
            EXPECT_TRUE(world.HasBody(box));
        }
    };
    // Ends the outer engine early, after which the reference physics must not be used in this
    // test. The destructor's own reset then has nothing left to do.
    engine.reset();
    Late late;
    late.Run();
}

TEST_F(PhysicsWorldTest, AFreeBodyFallsAtEarthGravityInGameUnits) {
    GameObject& box = Box("box", {0, 1000, 0});
    // The exact fall is 981 / 2 = 490.5. Adding up 50 steps that each update the velocity first
    // gives 981 * 0.02 * 0.02 * (1 + ... + 50) = 500.3, about 10 further, which the tolerance of
    // 12 allows.
    StepSeconds(1.0);
    // Earth gravity in metres is 490 units in one second; a stepped integration lands a little further.
    EXPECT_NEAR(1000 - Y(box), 490.5f, 12.0f);
    EXPECT_NEAR(Body(box).Velocity.y, -981.0f, 1.0f) << "velocity is read back in units per second";
}

TEST_F(PhysicsWorldTest, ABodyDroppedOnTheFloorComesToRestOnIt) {
    Floor();
    GameObject& box = Box("box", {0, 100, 0});
    StepSeconds(2.0);
    EXPECT_NEAR(Y(box), 10.5f, 0.5f) << "half its height above the floor's top";
    EXPECT_NEAR(box.transform().Position().x, 0.0f, 0.1f);
    EXPECT_NEAR(glm::length(Body(box).Velocity), 0.0f, 1.0f);
}

TEST_F(PhysicsWorldTest, TheObjectsScaleSizesTheCollider) {
    Floor();
    GameObject& box = Box("box", {0, 100, 0}, {1, 1, 1});
    // The collider's size of 1 is multiplied by the scale, giving a box 40 high that rests with
    // its centre at 20.
    box.transform().SetLocalScale({200, 40, 200});
    StepSeconds(2.0);
    EXPECT_NEAR(Y(box), 20.0f, 0.5f);
}

TEST_F(PhysicsWorldTest, ANewColliderSizeTakesEffectAtTheNextStepForWhatLandsOnIt) {
    // A landed, kinematic slab made narrower: a box dropped beside its new edge falls past it.
    GameObject& slab = Box("slab", {0, 0, 0}, {200, 20, 200});
    Body(slab).IsKinematic = true;
    Step();
    // An object without a body gives -1, a width no collider has, so a missing body cannot pass
    // for a narrow one.
    auto widthOf = [this](const GameObject& o) { return physics.ColliderSize(o).value_or(Vector3(-1)).x; };
    EXPECT_NEAR(widthOf(slab), 200.0f, 1e-3f);
    slab.GetComponent<BoxCollider>()->Size = {50, 20, 200};
    EXPECT_NEAR(widthOf(slab), 200.0f, 1e-3f) << "not before the step";
    Step();
    EXPECT_NEAR(widthOf(slab), 50.0f, 1e-3f);
    // This box spans x from 60 to 80. The slab reached to 100 at its old width and reaches only to
    // 25 now, so the box lands if the old shape is still in use.
    GameObject& box = Box("box", {70, 100, 0}, {20, 20, 20});
    StepSeconds(1.0);
    EXPECT_LT(Y(box), -50.0f) << "nothing left of the slab under it";
    EXPECT_FALSE(physics.ColliderSize(CreateObject("no collider")).has_value());
}

TEST_F(PhysicsWorldTest, AColliderCentreOffsetsTheBody) {
    Floor();
    GameObject& box = Box("box", {0, 100, 0}, {200, 20, 200});
    // The collider's middle is 30 below the object's origin and its half height is 10, so its
    // underside is 40 below the origin; resting on the floor therefore puts the object at 40.
    box.GetComponent<BoxCollider>()->Center = {0, -30, 0};
    StepSeconds(2.0);
    EXPECT_NEAR(Y(box), 40.0f, 0.5f) << "the box below the origin rests on the floor";
}

TEST_F(PhysicsWorldTest, ContactBeginsReachBothObjectsOncePerPairAfterTheStep) {
    GameObject& floor = Floor();
    GameObject& box = Box("box", {0, 40, 0});
    floor.AddComponent<RecordingComponent>(log);
    box.AddComponent<RecordingComponent>(log);
    StepSeconds(1.5);

    std::vector<std::string> collisions;
    std::copy_if(log.begin(), log.end(), std::back_inserter(collisions),
                 [](const std::string& l) { return l.find("Collision") != std::string::npos; });
    // Stops the test here if there are too few messages, since the next check takes the first two
    // by iterator.
    ASSERT_GE(collisions.size(), 2u);
    EXPECT_THAT(std::vector<std::string>(collisions.begin(), collisions.begin() + 2),
                ElementsAre("floor:Collision:box", "box:Collision:floor"));
    // Each contact begin sends two messages, one to each object, so four means a landing and one
    // further touch after a bounce.
    EXPECT_LE(collisions.size(), 4u) << "a resting pair is not reported again (one bounce at most)";
    const auto first = std::find(log.begin(), log.end(), "floor:Collision:box");
    // Needed before looking at the entry in front of it, which does not exist if the message comes
    // first in the log.
    ASSERT_NE(first, log.begin());
    EXPECT_EQ(*(first - 1), "box:FixedUpdate") << "after the physics-step callbacks of that step";
    EXPECT_EQ(physics.TouchingPairCount(), 1u);
}

TEST_F(PhysicsWorldTest, GravityOffFloatsAndConstraintsHoldAxes) {
    GameObject& floating = Box("floating", {0, 500, 0});
    Body(floating).UseGravity = false;
    GameObject& rail = Box("rail", {1000, 500, 0});
    Body(rail).UseGravity = false;
    Body(rail).Constraints = FreezePositionX | FreezeRotation;
    // Sets a velocity along the frozen axis as well: the 300 in x must have no effect, while 200
    // in z gives about 200 units in one second.
    Body(rail).Velocity = {300, 0, 200};
    StepSeconds(1.0);
    EXPECT_EQ(floating.transform().Position(), Vector3(0, 500, 0));
    const Vector3 p = rail.transform().Position();
    EXPECT_FLOAT_EQ(p.x, 1000.0f) << "x is frozen";
    EXPECT_NEAR(p.z, 200.0f, 5.0f) << "z follows the velocity the game set";
    EXPECT_EQ(rail.transform().LocalRotation(), Quaternion(1, 0, 0, 0));
}

TEST_F(PhysicsWorldTest, FullyFrozenAndKinematicBodiesFollowTheSceneAndPushDynamicOnes) {
    GameObject& held = Box("held", {0, 300, 0});
    Body(held).Constraints = FreezeAll; // gravity on, but every axis held
    GameObject& paddle = Box("paddle", {-400, 0, 0});
    Body(paddle).IsKinematic = true;
    GameObject& ball = Box("ball", {0, 0, 0}, {50, 50, 50});
    Body(ball).UseGravity = false;
    paddle.AddComponent<RecordingComponent>(log);

    StepSeconds(0.5);
    EXPECT_EQ(held.transform().Position(), Vector3(0, 300, 0)) << "a fully frozen body keeps its place";
    held.transform().SetPosition({50, 320, 0});
    // Fifty moves of 10 take the paddle from -400 to 100. Its front face starts at -300 and the
    // ball's near side is at -25, so they meet after about 28 steps and the ball is carried for
    // the rest.
    for (int i = 0; i < 50; ++i) {
        paddle.transform().SetPosition(paddle.transform().Position() + Vector3(10, 0, 0));
        Step();
    }
    EXPECT_EQ(held.transform().Position(), Vector3(50, 320, 0)) << "and follows where the scene puts it";
    EXPECT_EQ(paddle.transform().Position().x, 100.0f) << "nothing pushes a kinematic body";
    EXPECT_GT(ball.transform().Position().x, 125.0f) << "the kinematic paddle pushed the ball along";
    EXPECT_THAT(log, testing::Contains("paddle:Collision:ball"));
}

TEST_F(PhysicsWorldTest, AKinematicBodyLongAtRestStillCatchesAndLiftsWhatLandsOnIt) {
    GameObject& lift = Box("lift", {0, 0, 0});
    Body(lift).IsKinematic = true;
    StepSeconds(1.0); // asleep long before anything arrives
    GameObject& box = Box("box", {0, 200, 0});
    StepSeconds(2.0);
    // The lift's top is at 10.5 and the box's half height is another 10.5, which makes 21.
    EXPECT_NEAR(Y(box), 21.0f, 1.5f) << "the box rests on the sleeping lift";
    StepSeconds(1.0); // the box settles and the lift sleeps again
    // Thirty moves of 5 raise the lift to 150. A box still riding on it would be near 171, so a
    // height above 150 shows it was not left behind.
    for (int i = 0; i < 30; ++i) {
        lift.transform().SetPosition(lift.transform().Position() + Vector3(0, 5, 0));
        Step();
    }
    EXPECT_FLOAT_EQ(Y(lift), 150.0f) << "the body follows the scene again once moved";
    EXPECT_GT(Y(box), 150.0f) << "and pushes what rests on it";
}

TEST_F(PhysicsWorldTest, KinematicAndStaticBodiesPassThroughEachOtherSilently) {
    GameObject& floor = Floor();
    GameObject& lift = Box("lift", {0, 100, 0});
    Body(lift).IsKinematic = true;
    floor.AddComponent<RecordingComponent>(log);
    lift.AddComponent<RecordingComponent>(log);
    // Goes from 100 down to -200 and so passes right through the floor, which fills 0 to -20.
    // Neither body is dynamic, so nothing may stop the lift or send a message.
    for (int i = 0; i < 30; ++i) {
        lift.transform().SetPosition(lift.transform().Position() - Vector3(0, 10, 0));
        Step();
    }
    EXPECT_FLOAT_EQ(Y(lift), -200.0f);
    EXPECT_THAT(log, testing::Not(testing::Contains(testing::HasSubstr("Collision"))));
}

TEST_F(PhysicsWorldTest, ContinuousDetectionStopsAFastThinBodyAtAThinFloor) {
    GameObject& floor = CreateObject("floor");
    floor.AddComponent<BoxCollider>().Size = {2000, 5, 2000};
    GameObject& slab = Box("slab", {0, 200, 0});
    Body(slab).DetectionMode = CollisionDetectionMode::Continuous;
    // Checked step by step, the slab's centre would go from about 80 to about -40, and its 21
    // units of height would never overlap the floor, which spans -2.5 to 2.5.
    Body(slab).Velocity = {0, -6000, 0}; // 120 units a step against a floor 5 thick
    StepSeconds(1.0);
    EXPECT_GT(Y(slab), 0.0f) << "it did not tunnel through";
}

TEST_F(PhysicsWorldTest, DestroyedAndInactiveObjectsLeaveTheSimulation) {
    GameObject& a = Box("a", {0, 0, 0});
    GameObject& b = Box("b", {500, 0, 0});
    Step();
    EXPECT_EQ(physics.BodyCount(), 2u);
    engine->Destroy(&a);
    b.SetActive(false);
    // Both removals are counted after this step, not straight after the calls.
    Step();
    EXPECT_EQ(physics.BodyCount(), 0u);
    const float y = Y(b);
    Step(10);
    EXPECT_EQ(Y(b), y) << "an inactive body does not fall";
    b.SetActive(true);
    Step(10);
    EXPECT_TRUE(physics.HasBody(b));
    EXPECT_LT(Y(b), y);
}

// A landed block is looked at only when something about it changes: each kind of change must
// still reach its body after it has slept for a long time.
TEST_F(PhysicsWorldTest, ASleepingKinematicBodyTakesUpEveryChangeOfItsColliderParentAndActivity) {
    GameObject& tower = CreateObject("tower");
    GameObject& block = Box("block", {0, 0, 0});
    block.SetParent(&tower);
    Body(block).IsKinematic = true;
    StepSeconds(1.0);
    // Probes the block's present surface by dropping a small piece at x. The fall of about 280
    // units takes some 0.75 seconds, so 1.5 leaves time to settle. The piece is then destroyed,
    // with a step for its body to leave, so the next probe meets only the block.
    const auto landsAt = [&](float x) {
        GameObject& piece = Box("piece", {x, 300, 0}, {40, 21, 40});
        StepSeconds(1.5);
        const float y = Y(piece);
        engine->Destroy(&piece);
        Step();
        return y;
    };
    EXPECT_NEAR(landsAt(0), 21.0f, 1.5f);

    // The top rises from 10.5 to 50.5, and the piece's half height brings its centre to 61. The
    // second of stepping after each change lets the block fall asleep again before the next one.
    block.GetComponent<BoxCollider>()->Size = {200, 101, 200}; // grows 40 up and down
    StepSeconds(1.0);
    EXPECT_NEAR(landsAt(0), 61.0f, 1.5f) << "the new collider size";
    // The block now ends at x = 20 while the piece at 60 covers 40 to 80. At the old width of 200
    // it would have been caught.
    block.GetComponent<BoxCollider>()->Size *= Vector3(0.2f, 1, 1); // 40 wide: a piece 60 off misses
    StepSeconds(1.0);
    EXPECT_LT(landsAt(60), -100.0f) << "a compound assignment too";

    block.GetComponent<BoxCollider>()->Size = {200, 21, 200};
    StepSeconds(1.0);
    // Moves only the parent; the block's own local position stays the same, so the change has to
    // be noticed through the hierarchy.
    tower.transform().SetPosition({0, 100, 0});
    StepSeconds(1.0);
    EXPECT_NEAR(landsAt(0), 121.0f, 1.5f) << "the parent's move";

    // Turning off the Rigidbody takes the body out of the world even though the collider is still
    // on the object.
    Body(block).SetEnabled(false);
    StepSeconds(0.5);
    EXPECT_FALSE(physics.HasBody(block));
    tower.transform().SetPosition({0, 0, 0}); // moved while out of the world
    Body(block).SetEnabled(true);
    StepSeconds(1.0);
    EXPECT_TRUE(physics.HasBody(block));
    EXPECT_NEAR(landsAt(0), 21.0f, 1.5f) << "back where its object is now";
}

TEST_F(PhysicsWorldTest, TheSameDropRunsTheSameTwice) {
    // Each run has an engine of its own, apart from the fixture's. The boxes are 100 wide but only
    // 37 apart, at different heights and tilts, so they can hit each other as well as the floor,
    // and a varying order of contacts would change the result. Positions are copied out as plain
    // floats because the objects go with the engine when the run ends.
    auto run = [] {
        Engine engineRun;
        engineRun.RegisterScene("PhysicsRun", [](Scene&) {});
        engineRun.LoadMainScene("PhysicsRun");
        PhysicsWorld::Install(engineRun);
        Scene& scene = *engineRun.MainScene();
        GameObject& floor = scene.CreateObject("floor");
        floor.AddComponent<BoxCollider>().Size = {2000, 20, 2000};
        std::vector<GameObject*> boxes;
        for (int i = 0; i < 5; ++i) {
            GameObject& box = scene.CreateObject("box");
            box.transform().SetPosition({static_cast<float>(i) * 37.0f, 60.0f + 30.0f * static_cast<float>(i), 0});
            box.transform().SetEulerAngles({0, 0, static_cast<float>(i) * 11.0f});
            box.AddComponent<Rigidbody>();
            box.AddComponent<BoxCollider>().Size = {100, 21, 100};
            boxes.push_back(&box);
        }
        engineRun.RunFor(2.0, 0.02f);
        std::vector<float> state;
        for (GameObject* box : boxes) {
            const Vector3 p = box->transform().Position();
            state.insert(state.end(), {p.x, p.y, p.z});
        }
        return state;
    };
    // Compares the floats exactly, with no tolerance: even a difference in the last bit counts as
    // a different run.
    EXPECT_EQ(run(), run());
}

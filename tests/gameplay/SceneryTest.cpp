/*
 * Exercises the scenery components and the level camera on bare objects: each test sets a
 * transform or a flag, steps frames and reads back the texture scale, angles or position. Starting
 * values are set before the first step and changed only afterwards, because the tiling and camera
 * checks compare against that initial state.
 */
#include "engine/render/MeshRenderer.hpp"
#include "gameplay/camera/LevelCamera.hpp"
#include "gameplay/scenery/RotateAround.hpp"
#include "gameplay/scenery/Rotator.hpp"
#include "gameplay/scenery/TextureTilingController.hpp"
#include "support/EngineFixture.hpp"

#include <glm/geometric.hpp>

using namespace vorlix;
using namespace vorlix::test;

namespace {

class TilingTest : public EngineFixture {
protected:
    // Runs after the members declared below are initialised, so the renderer and controller
    // already exist. The start scales must be set before the first frame, and the material slots
    // must be there for the controller to write to.
    TilingTest() {
        renderer.Materials.resize(MeshRenderer::FACE_GROUPS);
        tiling.XStartScale = {2, 3};
        tiling.YStartScale = {4, 5};
        Step(); // Start
    }
    // The step is needed because the controller reacts to a new scale during a frame, not when the
    // scale is set.
    void Scale(const Vector3& s) {
        object.transform().SetLocalScale(s);
        Step();
    }
    Vector2 XTiling() const { return renderer.Materials[2].textureScale; }
    Vector2 YTiling() const { return renderer.Materials[1].textureScale; }

    // These three depend on their order: both components are added to this object as the members
    // initialise.
    GameObject& object = CreateObject("wall");
    MeshRenderer& renderer = object.AddComponent<MeshRenderer>();
    TextureTilingController& tiling = object.AddComponent<TextureTilingController>();
};

} // namespace

TEST_F(TilingTest, TheXMaterialFollowsTheXScaleAndARatioOfOneWritesNothing) {
    EXPECT_EQ(XTiling(), Vector2(1, 1)) << "untouched at the starting scale";
    Scale({0.5f, 1, 1});
    // The x ratio is 0.5 / 1, and XStartScale (2, 3) x 0.5 = (1, 1.5); both texture axes take the
    // same ratio.
    EXPECT_EQ(XTiling(), Vector2(1, 1.5f));
    EXPECT_EQ(YTiling(), Vector2(1, 1)) << "the y ratio is exactly 1";
    Scale({1, 1, 1});
    EXPECT_EQ(XTiling(), Vector2(1, 1.5f)) << "back at the start the ratio is 1 and nothing is written";
    Scale({1, 2, 7});
    // The y ratio is 2, so YStartScale (4, 5) becomes (8, 10).
    EXPECT_EQ(YTiling(), Vector2(8, 10));
    EXPECT_EQ(renderer.Materials[0].textureScale, Vector2(1, 1)) << "slot 0 and the z scale play no part";
}

TEST_F(TilingTest, ChangesBelowTheToleranceNeverUpdateHoweverFarTheyDrift) {
    // Each frame changes the scale by only 5e-6, yet the total reaches 0.0025. A comparison with
    // the last applied scale would notice that sum; one with the previous frame does not.
    for (int i = 1; i <= 500; ++i) Scale({1 + 5e-6f * static_cast<float>(i), 1, 1});
    EXPECT_EQ(XTiling(), Vector2(1, 1));
    Scale({1.5f, 1, 1});
    // The ratio is still taken from the original scale of 1: (2, 3) x 1.5 = (3, 4.5). Measured
    // from the drifted 1.0025 it would come out smaller.
    EXPECT_EQ(XTiling(), Vector2(3, 4.5f));
}

class SceneryTest : public EngineFixture {};

TEST_F(SceneryTest, TilingLeavesARendererWithFewerThanThreeSlotsAlone) {
    GameObject& object = CreateObject("box");
    auto& renderer = object.AddComponent<MeshRenderer>();
    renderer.Materials.resize(2);
    object.AddComponent<TextureTilingController>().XStartScale = {2, 2};
    Step();
    object.transform().SetLocalScale({3, 3, 3});
    Step();
    // Slot 1 exists and the y scale changed, but without slot 2 the controller writes neither.
    EXPECT_EQ(renderer.Materials[1].textureScale, Vector2(1, 1));
    EXPECT_EQ(renderer.material.textureScale, Vector2(1, 1));
}

TEST_F(SceneryTest, RotatorTurnsPerPhysicsStepAndResetsOnlyItsVerticalAngle) {
    GameObject& object = CreateObject("wheel");
    object.transform().SetEulerAngles({0, 30, 0});
    auto& rotator = object.AddComponent<Rotator>();
    rotator.Speed = 90;
    rotator.IsActive = true;
    Step(1);
    EXPECT_NEAR(object.transform().EulerAngles().y, 31.8f, 1e-3f) << "90 degrees/s x 0.02 s";
    Step(9);
    // Ten steps of 1.8 degrees from 30 give 48.
    EXPECT_NEAR(object.transform().EulerAngles().y, 48.0f, 1e-3f);

    // Tilts x and z as well, so the reset shows that it puts back y alone.
    object.transform().SetEulerAngles({15, 48, 5});
    rotator.StopAndReset();
    EXPECT_FALSE(rotator.IsActive);
    EXPECT_EQ(object.transform().EulerAngles(), Vector3(15, 30, 5));
    Step(5);
    EXPECT_EQ(object.transform().EulerAngles(), Vector3(15, 30, 5));
}

TEST_F(SceneryTest, RotateAroundFacesItsTargetAndStepsSideways) {
    GameObject& target = CreateObject("target");
    GameObject& object = CreateObject("orbiter");
    object.transform().SetPosition({0, 0, -100});
    auto& orbit = object.AddComponent<RotateAround>();
    orbit.IsActive = true;
    orbit.Target = &target.transform();
    Step(1);
    EXPECT_LT(glm::distance(object.transform().Forward(), Vector3(0, 0, 1)), 1e-5f) << "looks at the target";
    // The move runs along x, at right angles to the view of the target. Forward above still points
    // straight along z, so the object turns first and then steps; the other order would leave it
    // about 0.002 off.
    EXPECT_LT(glm::distance(object.transform().Position(), Vector3(0.2f, 0, -100)), 1e-4f) << "10 units/s x 0.02 s";

    const float before = glm::length(object.transform().Position());
    Step(200);
    const Vector3 p = object.transform().Position();
    EXPECT_GT(glm::length(p), before) << "each straight step takes it a little further out";
    // 201 steps of 0.2 make an arc of about 40 units at radius 100, or 0.4 radians, which puts x
    // near 39.
    EXPECT_GT(p.x, 30.0f) << "it has come round";
    // The target was left at the origin, so the way to it is simply -p.
    const Vector3 toTarget = glm::normalize(-p);
    // Not exactly 1, because the facing was set before the last sideways step and lags by that
    // much.
    EXPECT_GT(glm::dot(object.transform().Forward(), toTarget), 0.999f);
}

TEST_F(SceneryTest, RotateAroundWithoutTargetDoesNothing) {
    GameObject& object = CreateObject("orbiter");
    object.transform().SetPosition({1, 2, 3});
    // Active but with no Target set, so only the missing target can keep it still.
    object.AddComponent<RotateAround>().IsActive = true;
    Step(10);
    EXPECT_EQ(object.transform().Position(), Vector3(1, 2, 3));
}

TEST_F(SceneryTest, LevelCameraResetRestoresItsStartingPose) {
    GameObject& camera = CreateObject("camera");
    camera.transform().SetPosition({10, 400, -600});
    camera.transform().SetEulerAngles({30, 45, 0});
    auto& levelCamera = camera.AddComponent<LevelCamera>();
    // The camera needs this frame at its starting pose before the test moves it away.
    Step(1);
    camera.transform().SetPosition({0, 900, 0});
    camera.transform().SetEulerAngles({80, 0, 10});
    // Takes effect at once: the pose is checked without another step.
    levelCamera.Reset();
    EXPECT_EQ(camera.transform().Position(), Vector3(10, 400, -600));
    EXPECT_EQ(camera.transform().EulerAngles(), Vector3(30, 45, 0));
}

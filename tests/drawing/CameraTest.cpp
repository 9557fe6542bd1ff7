/*
 * Checks how a camera maps points between viewport and world, orthographic and perspective, and
 * how a sprite's size and bounds follow from its picture and its object. Viewport x and y run from
 * 0 to 1 starting at the bottom left, and z is the distance ahead of the camera in world units.
 * The tests call these conversions directly and draw no frame.
 */
#include "engine/render/Camera.hpp"
#include "engine/render/SpriteRenderer.hpp"
#include "support/EngineFixture.hpp"

#include <gmock/gmock.h>

namespace vorlix {
namespace {

using ::testing::FloatNear;

void ExpectNear(const Vector3& a, const Vector3& b, float tolerance) {
    EXPECT_THAT(a.x, FloatNear(b.x, tolerance));
    EXPECT_THAT(a.y, FloatNear(b.y, tolerance));
    EXPECT_THAT(a.z, FloatNear(b.z, tolerance));
}

class CameraTest : public test::EngineFixture {
protected:
    // Bound while the fixture is constructed, so the base class must have its engine by then,
    // before SetUp runs.
    Screen& screen = engine->GetScreen();
};

TEST_F(CameraTest, AnOrthographicViewSpansTwiceItsSizeUpAndTheScreensShapeAcross) {
    screen.SetSize(540, 960);
    GameObject& o = CreateObject("Camera");
    o.transform().SetPosition({100, 50, -10});
    Camera& camera = o.AddComponent<Camera>();
    camera.Orthographic = true;
    camera.OrthographicSize = 8;
    ExpectNear(camera.ViewportToWorldPoint({0.5f, 0.5f, 10}), {100, 50, 0}, 1e-4f);
    // Half the height is 8 and half the width 8 * 540 / 960 = 4.5, so the top right corner is
    // (104.5, 58).
    ExpectNear(camera.ViewportToWorldPoint({1, 1, 0}), {100 + 8 * 540.0f / 960.0f, 58, -10}, 1e-4f);
    ExpectNear(camera.ViewportToWorldPoint({0, 0, 0}), {100 - 8 * 540.0f / 960.0f, 42, -10}, 1e-4f);
    ExpectNear(camera.WorldToViewportPoint({100, 58, 5}), {0.5f, 1, 15}, 1e-4f);
}

TEST_F(CameraTest, ViewportAndWorldPointsMapBothWaysInATurnedPerspectiveView) {
    GameObject& o = CreateObject("Camera");
    o.transform().SetPosition({3, 40, -200});
    o.transform().SetLocalEulerAngles({20, 30, 0});
    Camera& camera = o.AddComponent<Camera>();
    for (const Vector3 viewport : {Vector3(0.5f, 0.5f, 100), Vector3(0.1f, 0.9f, 50), Vector3(1, 0, 300)}) {
        const Vector3 world = camera.ViewportToWorldPoint(viewport);
        ExpectNear(camera.WorldToViewportPoint(world), viewport, 1e-3f);
    }
    // The middle of the view lies straight ahead.
    ExpectNear(camera.ViewportToWorldPoint({0.5f, 0.5f, 100}),
               o.transform().Position() + o.transform().Forward() * 100.0f, 1e-3f);
}

TEST_F(CameraTest, ASpritesSizeIsItsPictureOverPixelsPerUnitScaledByItsObject) {
    GameObject& o = CreateObject("Sprite");
    o.transform().SetPosition({10, 20, 0});
    o.transform().SetLocalScale({2, 3, 1});
    SpriteRenderer& sprite = o.AddComponent<SpriteRenderer>();
    EXPECT_EQ(sprite.SpriteSize(), Vector3(0, 0, 0));
    sprite.Sprite = Picture::FromPixels("test/sprite", 200, 100, std::vector<std::uint8_t>(200 * 100 * 4, 255));
    // 200 x 100 pixels make 2 x 1 units, so 100 pixels per unit; the scale enters only in the
    // bounds: 2 * 2 by 1 * 3.
    EXPECT_EQ(sprite.SpriteSize(), Vector3(2, 1, 0));
    const Bounds bounds = sprite.GetBounds();
    ExpectNear(bounds.center, {10, 20, 0}, 1e-5f);
    ExpectNear(bounds.size, {4, 3, 0}, 1e-5f);
}

} // namespace
} // namespace vorlix

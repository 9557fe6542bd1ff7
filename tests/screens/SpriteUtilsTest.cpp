/*
 * Checks how SpriteUtils scales a sprite to fill the view and moves it to a named place on the
 * screen. The fixture builds a portrait screen and an orthographic camera, and the tests make
 * sprites of known pixel sizes, so every expected scale can be worked out by hand. The scaling
 * tests set view size against sprite size. The placement tests go from a fraction of the view to a
 * world position that also depends on where the camera stands.
 */
#include "screens/animation/SpriteUtils.hpp"
#include "engine/pictures/Picture.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/SpriteRenderer.hpp"
#include "screens/animation/ScreenPositioning.hpp"
#include "support/EngineFixture.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace vorlix {
namespace {

// A 1080 x 1920 screen under an orthographic camera of size 5: the view is 5.625 x 10 units.
class SpriteUtilsTest : public test::EngineFixture {
protected:
    SpriteUtilsTest() {
        engine->GetScreen().SetSize(1080, 1920);
        GameObject& cameraObject = CreateObject("Camera");
        camera = &cameraObject.AddComponent<Camera>();
        camera->Orthographic = true;
        // Half the height of the view: 2 * 5 = 10 units tall, and 10 * 1080 / 1920 = 5.625 units
        // wide.
        camera->OrthographicSize = 5;
        cameraObject.transform().SetPosition({0, 0, -10});
    }

    /// A sprite object of `width` x `height` pixels at 100 pixels per unit.
    GameObject& sprite(int width, int height) {
        GameObject& object = CreateObject("Sprite");
        auto& renderer = object.AddComponent<SpriteRenderer>();
        // Four bytes a pixel, each 255: a 100 x 400 sprite takes 160000 bytes.
        renderer.Sprite = Picture::FromPixels("test/sprite", width, height,
                                              std::vector<std::uint8_t>(static_cast<size_t>(width * height * 4), 255));
        return object;
    }

    // Set by the constructor and not owned here; the component belongs to the "Camera" object.
    Camera* camera = nullptr;
};

TEST_F(SpriteUtilsTest, ScaledSizeFillsTheViewAlongEachAxis) {
    GameObject& object = sprite(100, 400); // 1 x 4 units
    // A scale left over from before must not count. Measured at scale 3 the sprite would be 3 x 12
    // units and the results 1.875 and 0.833; at unit scale they are 5.625 / 1 and 10 / 4 = 2.5.
    object.transform().SetLocalScale({3, 3, 3});

    const Vector2 scale = SpriteUtils::GetScaledSize(object, *camera, false, 1, 1);
    EXPECT_FLOAT_EQ(scale.x, 5.625f);
    EXPECT_FLOAT_EQ(scale.y, 2.5f);
    EXPECT_EQ(object.transform().LocalScale(), Vector3(1, 1, 1)) << "the object keeps the unit scale";

    // The two factors ask for a share of the view on their own axis, so 0.5 halves the result:
    // 2.8125 and 1.25.
    const Vector2 half = SpriteUtils::GetScaledSize(object, *camera, false, 0.5f, 0.5f);
    EXPECT_FLOAT_EQ(half.x, 5.625f / 2);
    EXPECT_FLOAT_EQ(half.y, 1.25f);
}

TEST_F(SpriteUtilsTest, PreservedAspectOfANarrowSpriteTakesTheWidthFillingScale) {
    GameObject& object = sprite(100, 400); // narrower than the view's 0.5625
    const Vector2 scale = SpriteUtils::GetScaledSize(object, *camera, true, 1, 1);
    EXPECT_FLOAT_EQ(scale.x, 5.625f);
    EXPECT_FLOAT_EQ(scale.y, 5.625f);

    // 8 x 1 units, wider than the view: filling the height needs 10, filling the width only 5.625
    // / 8 = 0.703, so the height decides.
    GameObject& wide = sprite(800, 100);
    const Vector2 wideScale = SpriteUtils::GetScaledSize(wide, *camera, true, 1, 1);
    EXPECT_FLOAT_EQ(wideScale.x, 10.0f);
    EXPECT_FLOAT_EQ(wideScale.y, 10.0f);
}

// GetScaledSize yields two numbers; Resize writes them to the object and puts 0 in z, not the 1 of
// a unit scale.
TEST_F(SpriteUtilsTest, ResizeSetsTheScaleWithZeroDepth) {
    GameObject& object = sprite(100, 400);
    SpriteUtils::ResizeSpriteToScreen(object, *camera, false, 1, 1);
    EXPECT_EQ(object.transform().LocalScale(), Vector3(5.625f, 2.5f, 0));
}

TEST_F(SpriteUtilsTest, PositionsUseTheNineFractionsPlusTheCameraPosition) {
    // Off the origin, so that the camera's part in the result shows: its x and y are added to the
    // viewport fraction and also shift the centre of the view. For TOP_LEFT, x is 0.25 + (0 + 0.25
    // - 0.5) * 5.625 = -1.15625 and y is 0.5 + (0 + 0.5 - 0.5) * 10 = 0.5.
    camera->transform().SetPosition({0.25f, 0.5f, -10});
    struct Case {
        ScreenPositioning position;
        float x, y;
    };
    const Case cases[] = {
        {ScreenPositioning::TOP_LEFT, 0, 0},     {ScreenPositioning::TOP_CENTER, 0.5f, 0},
        {ScreenPositioning::TOP_RIGHT, 1, 0},    {ScreenPositioning::CENTER_LEFT, 0, 0.5f},
        {ScreenPositioning::CENTER, 0.5f, 0.5f}, {ScreenPositioning::CENTRE_RIGHT, 1, 0.5f},
        {ScreenPositioning::BOTTOM_LEFT, 0, 1},  {ScreenPositioning::BOTTOM_CENTER, 0.5f, 1},
        {ScreenPositioning::BOTTOM_RIGHT, 1, 1},
    };
    GameObject& object = sprite(10, 10);
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.position));
        SpriteUtils::PositionSpriteToScreen(object, *camera, c.position);
        // Viewport (x + 0.25, y + 0.5) of a view 5.625 x 10 around the camera.
        const Vector3 expected{0.25f + (c.x + 0.25f - 0.5f) * 5.625f, 0.5f + (c.y + 0.5f - 0.5f) * 10.0f, -10};
        const Vector3 actual = object.transform().Position();
        EXPECT_NEAR(actual.x, expected.x, 1e-4f);
        EXPECT_NEAR(actual.y, expected.y, 1e-4f);
        EXPECT_NEAR(actual.z, expected.z, 1e-4f);
    }
}

TEST_F(SpriteUtilsTest, AValueOutsideTheNinePlacesAsTopLeft) {
    GameObject& object = sprite(10, 10);
    SpriteUtils::PositionSpriteToScreen(object, *camera, ScreenPositioning::TOP_LEFT);
    const Vector3 topLeft = object.transform().Position();
    for (int value : {-1, 9, 42}) {
        // Moved away before every call: an object left untouched for an unknown value would
        // otherwise still sit at the top left and pass.
        object.transform().SetPosition({7, 7, 7});
        SpriteUtils::PositionSpriteToScreen(object, *camera, static_cast<ScreenPositioning>(value));
        EXPECT_EQ(object.transform().Position(), topLeft) << value;
    }
}

} // namespace
} // namespace vorlix

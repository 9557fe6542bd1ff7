// Each block material under the level's light, drawn by the real renderer: the top is the
// lightest face and the two sides the view shows are clearly darker than it and than each
// other.

#include "content/BlocksSetup.hpp"
#include "content/Setups.hpp"
#include "drawing/DrawingFixture.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/MeshRenderer.hpp"
#include "gameplay/blocks/Block.hpp"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace vorlix::test {
namespace {

class BlockLooksTest : public DrawingTest {
protected:
    BlockLooksTest() { content::RegisterBlocks(*engine); }

    /// The level's view: pitch 30, yaw -45, orthographic, close enough for the thin sides.
    Camera& LevelView(Color background) {
        GameObject& object = CreateObject("Camera");
        object.transform().SetLocalEulerAngles({30, -45, 0});
        object.transform().SetPosition(-object.transform().Forward() * 2000.0f);
        Camera& camera = object.AddComponent<Camera>();
        camera.Orthographic = true;
        camera.OrthographicSize = 140;
        camera.NearClip = 10;
        camera.FarClip = 5000;
        camera.BackgroundColor = background;
        auto& light = CreateObject("Light").AddComponent<DirectionalLight>();
        light.Direction = content::BLOCK_LIGHT_DIRECTION;
        light.Intensity = content::BLOCK_LIGHT_INTENSITY;
        light.Ambient = content::BLOCK_LIGHT_AMBIENT;
        return camera;
    }

    /// The mean luma of the pixels around where a world point lands (the grain averaged out).
    static double Luma(const Frame& frame, const Camera& camera, Vector3 world, int radius) {
        const Vector3 v = camera.WorldToViewportPoint(world);
        const Screen& screen = camera.GetEngine().GetScreen();
        const int cx = static_cast<int>(v.x * static_cast<float>(screen.Width()));
        const int cy = static_cast<int>((1 - v.y) * static_cast<float>(screen.Height()));
        double sum = 0;
        int n = 0;
        for (int y = cy - radius / 3; y <= cy + radius / 3; ++y) {
            for (int x = cx - radius; x <= cx + radius; ++x) {
                sum += frame.At(x, y).Luma();
                ++n;
            }
        }
        return sum / n;
    }
};

TEST_F(BlockLooksTest, TheTopIsLightestAndTheTwoSidesAreClearlyDarkerThanItAndThanEachOther) {
    // The see-through materials let the sky through their faces: behind them a light sky (the
    // mountains') and a dark one (the night's).
    Camera& camera = LevelView({0.75f, 0.8f, 0.85f, 1});
    struct Case {
        const char* type;
        Color sky;
    };
    const Color light{0.75f, 0.8f, 0.85f, 1};
    const Color dark{0.1f, 0.12f, 0.3f, 1};
    for (const Case c :
         {Case{"stone", light}, Case{"sandstone", light}, Case{"wood", light}, Case{"moss", light}, Case{"ice", light},
          Case{"ice", dark}, Case{"coral", light}, Case{"glass", light}, Case{"glass", dark}}) {
        const char* type = c.type;
        SCOPED_TRACE(type);
        camera.BackgroundColor = c.sky;
        GameObject* block = engine->Instantiate(std::string(Block::TEMPLATE_PATH_PREFIX) + type, MainScene());
        ASSERT_NE(block, nullptr);
        block->transform().SetPosition({0, 0, 0});
        Draw(); // the grain decodes in the first frame it is asked for
        const Frame frame = Draw();
        engine->Destroy(block);
        // The camera looks from +x, -z and above: the top, the face towards -z on the left of
        // the picture and the face towards +x on the right.
        const double top = Luma(frame, camera, {0, content::BLOCK_HEIGHT / 2, 0}, 12);
        const double left = Luma(frame, camera, {0, 0, -content::BLOCK_WIDTH / 2}, 12);
        const double right = Luma(frame, camera, {content::BLOCK_WIDTH / 2, 0, 0}, 12);
        std::printf("face luminance %-9s over a %s sky: top %5.1f  left %5.1f  right %5.1f\n", type,
                    c.sky == light ? "light" : "dark", top, left, right);
        EXPECT_LE(left, top * 0.85) << "left side at least 15 % darker than the top";
        EXPECT_LE(right, left * 0.85) << "right side at least 15 % darker than the left";
    }
}

// The shadow shader darkens what lies under it, most in its middle and not at all at its edge.
TEST_F(BlockLooksTest, AShadowDarkensTheTopUnderItAndFadesOutToItsEdges) {
    const Camera& camera = LevelView({0.75f, 0.8f, 0.85f, 1});
    MeshRenderer& top = CreateObject("Top").AddComponent<MeshRenderer>();
    top.Size = {200, 21, 200};
    top.material.color = {0.9f, 0.7f, 0.5f, 1};
    GameObject& shadowObject = CreateObject("Shadow");
    shadowObject.transform().SetPosition({-30, 10.5f + 0.4f, -30});
    MeshRenderer& shadow = shadowObject.AddComponent<MeshRenderer>();
    shadow.Size = {120, 0.5f, 120};
    shadow.material.surface = Material::Surface::Shadow;
    shadow.material.color = {0, 0, 0, 0.5f};
    const Frame frame = Draw();
    const double middle = Luma(frame, camera, {-30, 10.5f, -30}, 3);
    const double edge = Luma(frame, camera, {-30 + 59, 10.5f, -30}, 1);
    const double clear = Luma(frame, camera, {60, 10.5f, 60}, 3);
    EXPECT_NEAR(middle, clear * 0.5, clear * 0.05) << "half dark in its middle";
    EXPECT_GT(edge, clear * 0.9) << "faded out at its edge";
}

} // namespace
} // namespace vorlix::test

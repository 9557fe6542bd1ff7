#include "drawing/DrawingFixture.hpp"

#include "engine/render/Camera.hpp"
#include "engine/render/MeshRenderer.hpp"
#include "engine/render/RenderSystem.hpp"

#include <gtest/gtest.h>

#include <cstdlib>

namespace vorlix {
namespace {

using test::DrawingTest;
using Pixel = test::Frame::Pixel;

TEST_F(DrawingTest, AScaledSceneIsDrawnSmallerAndScaledUpUnderAHudAtFullResolution) {
    GameObject& sky = MakeCanvas("Sky", -100, true);
    MakeImage(sky, "Colour", {0, 0, 1080, 1920}, {0.2f, 0.4f, 0.9f, 1});
    // One unit a pixel: the box's left edge is at x = 130, which a scene drawn at 0.75 of the
    // screen's size has inside one of its pixels.
    GameObject& cameraObject = CreateObject("Camera");
    cameraObject.transform().SetPosition({0, 0, -1000});
    Camera& camera = cameraObject.AddComponent<Camera>();
    camera.Orthographic = true;
    camera.OrthographicSize = HEIGHT / 2.0f;
    MeshRenderer& box = CreateObject("Box").AddComponent<MeshRenderer>();
    box.Size = {100, 100, 100};
    box.material.color = {0.9f, 0.1f, 0.1f, 1};
    box.material.emission = 1;
    GameObject& hud = MakeCanvas("Hud", 10);
    MakeImage(hud, "Button", {0, 0, 300, 300}, {1, 1, 1, 1});
    const Pixel red{230, 26, 26}, blue{51, 102, 230}, white{255, 255, 255};

    for (const float scale : {1.0f, 0.75f}) {
        engine->GetSubsystem<RenderSystem>()->SceneScale().Hold(scale);
        const test::Frame frame = Draw();
        EXPECT_EQ(frame.At(WIDTH / 2, HEIGHT / 2), red) << scale;
        const auto near = [](Pixel a, Pixel b) {
            return std::abs(a.r - b.r) <= 1 && std::abs(a.g - b.g) <= 1 && std::abs(a.b - b.b) <= 1;
        };
        EXPECT_TRUE(near(frame.At(WIDTH - 5, 5), blue)) << scale;
        // The HUD's edge is as sharp at either scale: the button ends at 100 pixels.
        EXPECT_EQ(frame.At(99, HEIGHT - 5), white) << scale;
        EXPECT_TRUE(near(frame.At(100, HEIGHT - 5), blue)) << scale;
        // The box's edge: exact at full resolution, a blend of the two when scaled up.
        const Pixel edge = frame.At(129, HEIGHT / 2);
        if (scale == 1.0f) {
            EXPECT_TRUE(near(edge, blue));
            EXPECT_EQ(frame.At(130, HEIGHT / 2), red);
        } else {
            EXPECT_GT(edge.r, blue.r + 20);
            EXPECT_LT(edge.r, red.r - 20);
        }
    }
}

} // namespace
} // namespace vorlix

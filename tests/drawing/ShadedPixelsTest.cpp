#include "drawing/DrawingFixture.hpp"

#include "engine/render/Camera.hpp"
#include "engine/render/MeshRenderer.hpp"

#include <gtest/gtest.h>

namespace vorlix {
namespace {

using test::DrawingTest;

size_t of(PixelPass pass) { return static_cast<size_t>(pass); }

TEST_F(DrawingTest, CountedPixelsAreWhatEachPassShadedAfterTheDepthTest) {
    // A sky over the whole screen, behind the world: once composed, it is copied to the whole
    // screen before the box is drawn, and counted as written there.
    GameObject& sky = MakeCanvas("Sky", -100, true);
    MakeImage(sky, "Colour", {0, 0, 1080, 1920}, {0.2f, 0.4f, 0.9f, 1});
    // An orthographic view one unit a pixel, face on to a 100-unit box in the middle.
    GameObject& cameraObject = CreateObject("Camera");
    cameraObject.transform().SetPosition({0, 0, -1000});
    Camera& camera = cameraObject.AddComponent<Camera>();
    camera.Orthographic = true;
    camera.OrthographicSize = HEIGHT / 2.0f;
    MeshRenderer& box = CreateObject("Box").AddComponent<MeshRenderer>();
    box.Size = {100, 100, 100};
    box.material.color = {0.9f, 0.1f, 0.1f, 1};
    box.material.emission = 1;
    // A button of 300 x 300 canvas units: 100 x 100 pixels at a third of the canvas's size.
    GameObject& hud = MakeCanvas("Hud", 10);
    MakeImage(hud, "Button", {0, 0, 300, 300}, {1, 1, 1, 1});
    for (int i = 0; i < 5; ++i) Draw(); // the sky is composed once it holds still

    RenderDevice& device = backend->Device();
    device.CountPixels(true);
    Step();
    const RenderDevice::DrawStats counted = device.LastDrawStats();
    device.CountPixels(false);
    const double screen = double(WIDTH) * HEIGHT;
    const double boxPixels = 100.0 * 100.0;
    EXPECT_NEAR(counted.pixels[of(PixelPass::Opaque)], boxPixels, 200);
    EXPECT_NEAR(counted.pixels[of(PixelPass::Backdrop)], screen, 1);
    EXPECT_NEAR(counted.pixels[of(PixelPass::Hud)], 100.0 * 100.0, 200);
    EXPECT_EQ(counted.pixels[of(PixelPass::Glass)] + counted.pixels[of(PixelPass::Effects)], 0);
    // The geometry alone covers the whole screen with the sky.
    EXPECT_NEAR(counted.covered[of(PixelPass::Backdrop)], screen, 1);
    EXPECT_NEAR(counted.covered[of(PixelPass::Opaque)], boxPixels, 200);

    // Counting over, the same picture is on the screen again.
    const test::Frame frame = Draw();
    EXPECT_EQ(frame.At(WIDTH / 2, HEIGHT / 2), (test::Frame::Pixel{230, 26, 26}));
    EXPECT_EQ(frame.At(WIDTH - 5, 5), (test::Frame::Pixel{51, 102, 230}));
    EXPECT_EQ(frame.At(5, HEIGHT - 5), (test::Frame::Pixel{255, 255, 255}));
    EXPECT_EQ(device.LastDrawStats().pixels[of(PixelPass::Backdrop)], 0);
}

} // namespace
} // namespace vorlix

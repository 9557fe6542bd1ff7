#include "engine/render/Coverage.hpp"
#include "engine/ui/RectTransform.hpp"

#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vorlix {
namespace {

constexpr int W = 540;
constexpr int H = 960;

TEST(Coverage, ARectangleCoversItsPixelsInsideTheScreenOnly) {
    const Matrix4 screen = glm::ortho(0.0f, static_cast<float>(W), 0.0f, static_cast<float>(H));
    const Matrix4 turned = screen * glm::translate(Matrix4(1.0f), Vector3(270, 480, 0)) *
                           glm::rotate(Matrix4(1.0f), glm::radians(45.0f), Vector3(0, 0, 1));
    struct Case {
        std::string what;
        Matrix4 toClip;
        Rect rect;
        double pixels;
    };
    const std::vector<Case> cases = {
        {"the whole screen", screen, {0, 0, W, H}, double(W) * H},
        {"a button", screen, {100, 200, 300, 120}, 300.0 * 120},
        {"half off the left edge", screen, {-50, 0, 100, 100}, 50.0 * 100},
        {"bigger than the screen", screen, {-1000, -1000, 3000, 4000}, double(W) * H},
        {"wholly off the screen", screen, {W + 10, 0, 100, 100}, 0},
        {"mirrored", screen * glm::scale(Matrix4(1.0f), Vector3(-1, 1, 1)), {-300, 0, 100, 100}, 100.0 * 100},
        {"turned a quarter about its middle", turned, {-50, -50, 100, 100}, 100.0 * 100},
        {"a line", screen, {10, 10, 0, 500}, 0},
    };
    for (const Case& c : cases) EXPECT_NEAR(coverage::OfRect(c.toClip, c.rect, W, H), c.pixels, 1.0) << c.what;
}

TEST(Coverage, ABoxCoversItsOutlineAndNothingBehindTheEye) {
    // An orthographic view 540 x 960 units wide and tall: a unit is a pixel.
    const Matrix4 projection = glm::ortho(-270.0f, 270.0f, -480.0f, 480.0f, 1.0f, 5000.0f);
    const Matrix4 view = glm::lookAt(Vector3(0, 0, 1000), Vector3(0), Vector3(0, 1, 0));
    const Matrix4 vp = projection * view;
    const Matrix4 box = glm::scale(Matrix4(1.0f), Vector3(200, 21, 100));
    // Face on: only the face across z shows; its pair's back face and the others add nothing.
    EXPECT_NEAR(coverage::OfBox(vp, box, -1, W, H), 200.0 * 21, 1.0);
    EXPECT_NEAR(coverage::OfBox(vp, box, 2, W, H), 200.0 * 21, 1.0);
    EXPECT_NEAR(coverage::OfBox(vp, box, 0, W, H), 0, 1.0);
    // A mirrored box is drawn with its winding turned: the same outline.
    const Matrix4 mirrored = glm::scale(box, Vector3(-1, 1, 1));
    EXPECT_NEAR(coverage::OfBox(vp, mirrored, -1, W, H), 200.0 * 21, 1.0);
    // From above and to the side the top shows too: the outline is the two faces' sum.
    const Matrix4 above = projection * glm::lookAt(Vector3(0, 1000, 1000), Vector3(0), Vector3(0, 1, 0));
    const double top = coverage::OfBox(above, box, 0, W, H);
    const double front = coverage::OfBox(above, box, 2, W, H);
    EXPECT_GT(top, 0);
    EXPECT_GT(front, 0);
    EXPECT_NEAR(coverage::OfBox(above, box, -1, W, H), top + front, 1.0);
    // In perspective, a box behind the eye covers nothing, one reaching past it only its part in front.
    const Matrix4 perspective = glm::perspective(glm::radians(60.0f), float(W) / H, 0.3f, 10000.0f);
    const Matrix4 eye = glm::lookAt(Vector3(0, 0, 0), Vector3(0, 0, -1), Vector3(0, 1, 0));
    const Matrix4 behind = glm::translate(Matrix4(1.0f), Vector3(0, 0, 500)) * box;
    EXPECT_EQ(coverage::OfBox(perspective * eye, behind, -1, W, H), 0);
    const Matrix4 around = glm::translate(Matrix4(1.0f), Vector3(100, 0, 0)) *
                           glm::scale(Matrix4(1.0f), Vector3(50, 50, 5000));
    const double straddling = coverage::OfBox(perspective * eye, around, -1, W, H);
    EXPECT_GT(straddling, 0);
    EXPECT_LE(straddling, double(W) * H + 1);
}

} // namespace
} // namespace vorlix

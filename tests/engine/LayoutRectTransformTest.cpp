/*
 * Checks how UI rectangles are placed from anchors, pivots and the window size, against numbers
 * worked out by hand. Each test hangs elements under one canvas, sets their layout fields and then
 * compares local positions, rectangles or corners. Placement is in canvas units, not pixels, so
 * the canvas size has to be known first. Most checks follow a Step that runs the layout, while one
 * asks for a rectangle before any frame has run.
 */
#include "engine/backend/Presentation.hpp"
#include "engine/render/Camera.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/internal/UiLayout.hpp"
#include "support/EngineFixture.hpp"

#include <gmock/gmock.h>

namespace vorlix {
namespace {

using ::testing::FloatNear;

// A canvas whose placement can be checked at any window size.
class LayoutTest : public test::EngineFixture {
protected:
    LayoutTest() {
        Presentation::InstallHeadless(*engine);
        canvas = &CreateObject("Canvas");
        canvas->AddComponent<Canvas>();
        canvas->AddComponent<RectTransform>();
    }
    Screen& screen() { return engine->GetScreen(); }

    RectTransform& Element(GameObject& parent, const std::string& name) {
        return parent.CreateChild(name).AddComponent<RectTransform>();
    }

    GameObject* canvas = nullptr;
};

// Takes the lower left corner and the size. The small tolerance allows for rounding in float
// arithmetic.
void ExpectRect(const Rect& r, float x, float y, float w, float h) {
    EXPECT_THAT(r.x, FloatNear(x, 1e-3f));
    EXPECT_THAT(r.y, FloatNear(y, 1e-3f));
    EXPECT_THAT(r.width, FloatNear(w, 1e-3f));
    EXPECT_THAT(r.height, FloatNear(h, 1e-3f));
}

TEST_F(LayoutTest, TheCanvasKeepsTheWholeReferenceVisibleAtAnyWindowShape) {
    struct Case {
        int width, height;
        float canvasW, canvasH, scale;
    };
    const Case cases[] = {
        {540, 960, 1080, 1920, 0.5f},           // exactly 9:16
        {1080, 2400, 1080, 2400, 1.0f},         // a tall phone: more height
        {1920, 1080, 3413.333f, 1920, 0.5625f}, // landscape: more width
    };
    // The scale is the smaller of width / 1080 and height / 1920. For 1920 x 1080 that is
    // min(1.778, 0.5625) = 0.5625, so the canvas is 1920 / 0.5625 = 3413.333 wide and 1080 /
    // 0.5625 = 1920 tall.
    for (const Case& c : cases) {
        screen().SetSize(c.width, c.height);
        EXPECT_THAT(Canvas::Size(screen()).x, FloatNear(c.canvasW, 0.01f)) << c.width << "x" << c.height;
        EXPECT_THAT(Canvas::Size(screen()).y, FloatNear(c.canvasH, 0.01f)) << c.width << "x" << c.height;
        EXPECT_THAT(Canvas::ScaleFactor(screen()), FloatNear(c.scale, 1e-4f)) << c.width << "x" << c.height;
    }
}

TEST_F(LayoutTest, AnchoredRectsFollowTheirCornersAtTwoWindowSizes) {
    RectTransform& topLeft = Element(*canvas, "Close");
    // The anchor serves as the pivot too: the element's upper left corner lies 48 in and 48 down,
    // so its bottom edge is at the canvas height - 48 - 120.
    topLeft.Place({0, 1}, {48, -48}, {120, 120});
    RectTransform& bottom = Element(*canvas, "Strip");
    bottom.Place({0.5f, 0}, {0, 48}, {900, 300});
    RectTransform& band = Element(*canvas, "Band");
    band.Stretch(48, 0, 48, 0);
    band.AnchorMin = {0, 0.5f};
    band.AnchorMax = {1, 0.5f};
    // SizeDelta is added to the span between the anchors. Across, that is the canvas width less
    // 96; upwards the anchors coincide, so 200 is the height itself.
    band.SizeDelta = {-96, 200};

    // The canvas is 1080 wide at both sizes, and 1920 or 2400 tall. Only the height tells them
    // apart: the first element's bottom edge goes from 1752 to 2232.
    for (const auto& [w, h] : {std::pair{540, 960}, std::pair{720, 1600}}) {
        screen().SetSize(w, h);
        Step();
        const Vector2 size = Canvas::Size(screen());
        ExpectRect(topLeft.WorldRect(), 48, size.y - 168, 120, 120);
        ExpectRect(bottom.WorldRect(), size.x / 2 - 450, 48, 900, 300);
        ExpectRect(band.WorldRect(), 48, size.y / 2 - 100, size.x - 96, 200);
    }
}

TEST_F(LayoutTest, LayoutWritesTheLocalPositionAsThePivotFromTheParentsPivot) {
    RectTransform& panel = Element(*canvas, "Panel");
    panel.Place({0, 0}, {100, 200}, {400, 300}); // pivot at its lower left
    RectTransform& child = Element(panel.gameObject(), "Child");
    // The anchor is the panel's upper right corner, (400, 300) from its lower left pivot. Adding
    // (-50, -50) gives the (350, 250) expected below.
    child.AnchorMin = child.AnchorMax = {1, 1};
    child.Pivot = {0.5f, 0.5f};
    child.AnchoredPosition = {-50, -50};
    child.SizeDelta = {60, 40};
    Step();
    // The canvas sits at its centre, so UI world positions are canvas units from the lower left.
    EXPECT_EQ(canvas->transform().LocalPosition(), Vector3(540, 960, 0));
    EXPECT_EQ(panel.transform().LocalPosition(), Vector3(100 - 540, 200 - 960, 0));
    EXPECT_EQ(child.transform().LocalPosition(), Vector3(350, 250, 0));
    // This rectangle is relative to the element's own pivot, here its middle, so it starts at
    // minus half the size.
    ExpectRect(child.GetRect(), -30, -20, 60, 40);
    Vector3 corners[4];
    // The child's middle is at (100 + 350, 200 + 250) = (450, 450) in the world, and half of 60 x
    // 40 lies on each side.
    child.GetWorldCorners(corners);
    EXPECT_EQ(corners[0], Vector3(420, 430, 0)); // lower left
    EXPECT_EQ(corners[1], Vector3(420, 470, 0)); // upper left
    EXPECT_EQ(corners[2], Vector3(480, 470, 0)); // upper right
    EXPECT_EQ(corners[3], Vector3(480, 430, 0)); // lower right
}

TEST_F(LayoutTest, SettingTheLocalPositionMovesTheElementAndLayoutKeepsIt) {
    RectTransform& content = Element(*canvas, "Content");
    content.Place({0.5f, 0.5f}, {0, 0}, {2000, 200});
    Step();
    // Anchor and pivot are both in the middle, so the local position and AnchoredPosition hold the
    // same numbers. The move must be carried over to AnchoredPosition, or the next layout would
    // put the element back.
    content.transform().SetLocalPosition({-300, 40, 0});
    content.ForceUpdateRectTransforms();
    EXPECT_EQ(content.AnchoredPosition, Vector2(-300, 40));
    Step(3);
    EXPECT_EQ(content.transform().LocalPosition(), Vector3(-300, 40, 0));
}

TEST_F(LayoutTest, AnElementMadeThisFrameHasItsRectangleBeforeAnyLayoutPass) {
    RectTransform& parent = Element(*canvas, "Parent");
    parent.Stretch(100, 100, 100, 100);
    RectTransform& fresh = Element(parent.gameObject(), "Fresh");
    fresh.Stretch(10, 20, 30, 40);
    // The parent is 1080 - 200 = 880 by 1920 - 200 = 1720. The insets run left, bottom, right,
    // top, taking 10 + 30 from the width and 20 + 40 from the height.
    ExpectRect(fresh.GetRect(), -(880 - 40) / 2.0f, -(1720 - 60) / 2.0f, 880 - 40, 1720 - 60);
    ExpectRect(fresh.WorldRect(), 110, 120, 840, 1660);
}

TEST_F(LayoutTest, ScaledElementsReportScaledWorldCorners) {
    RectTransform& button = Element(*canvas, "Button");
    button.Place({0.5f, 0.5f}, {0, 0}, {200, 100});
    button.transform().SetLocalScale({0.5f, 2, 1});
    Step();
    // Scaling works about the pivot in the middle, (540, 960): 200 x 100 becomes 100 x 200,
    // reaching 50 sideways and 100 up and down.
    ExpectRect(button.WorldRect(), 540 - 50, 960 - 100, 100, 200);
    // An object without a rect transform takes its parent's rectangle.
    GameObject& plain = button.gameObject().CreateChild("Plain");
    EXPECT_EQ(UiLayout::OwnRect(plain), button.GetRect());
}

} // namespace
} // namespace vorlix

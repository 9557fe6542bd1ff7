/*
 * Checks where scrolling a child into view leaves the content of a scroll view, and how a
 * rectangle is carried from one transform's space into another's. The constructor builds canvas,
 * scroller, viewport and content, and fill() then sizes the content and adds the children. The
 * scroll tests move the content and read its local position or its rectangle as seen from the
 * viewport. No frame is stepped, so layout is forced by hand.
 */
#include "engine/ui/Canvas.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/ScrollRect.hpp"
#include "screens/map/ScrollRectUtils.hpp"
#include "support/EngineFixture.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace vorlix {
namespace {

// A canvas with a scroll view 1000 wide and 400 high in its middle; the content is a row of
// `count` children 200 wide, 100 apart from edge to edge... (placed by hand per test).
class ScrollGeometryTest : public test::EngineFixture {
protected:
    ScrollGeometryTest() {
        GameObject& canvasObject = CreateObject("Canvas");
        canvasObject.AddComponent<Canvas>();
        canvasObject.AddComponent<RectTransform>().Stretch();
        GameObject& scroller = canvasObject.CreateChild("Scroller");
        scroller.AddComponent<RectTransform>().Place({0.5f, 0.5f}, {0, 0}, {1000, 400});
        view = &scroller.AddComponent<ScrollRect>();
        GameObject& viewportObject = scroller.CreateChild("Viewport");
        viewport = &viewportObject.AddComponent<RectTransform>();
        // Stretched over the scroller, the viewport spans -500 to 500 horizontally, which the
        // expected numbers below rely on.
        viewport->Stretch();
        GameObject& contentObject = viewportObject.CreateChild("Content");
        content = &contentObject.AddComponent<RectTransform>();
        view->Viewport = viewport;
        view->Content = content;
    }

    /// Content `width` wide with children of 200 whose centres are at `xs` from its centre.
    void fill(float width, const std::vector<float>& xs) {
        content->Place({0.5f, 0.5f}, {0, 0}, {width, 400});
        for (float x : xs) {
            GameObject& child = content->gameObject().CreateChild("Child");
            auto& rect = child.AddComponent<RectTransform>();
            rect.Place({0.5f, 0.5f}, {x, 0}, {200, 300});
            // These pointers only refer to components of the scene's objects; the index follows
            // the order of `xs`.
            children.push_back(&rect);
        }
        content->ForceUpdateRectTransforms();
    }

    Rect contentInViewport() const {
        return ScrollRectUtils::TransformRectFromTo(content->transform(), viewport->transform());
    }

    ScrollRect* view = nullptr;
    RectTransform* viewport = nullptr;
    RectTransform* content = nullptr;
    std::vector<RectTransform*> children;
};

TEST_F(ScrollGeometryTest, AMiddleChildIsCentredInTheViewport) {
    fill(2400, {-1100, -500, 0, 500, 1100});
    ScrollRectUtils::ScrollRectChildIntoView(*view, *children[3]);
    // Centring the child at +500 moves the content to -500, where it spans -1700 to 700. That
    // overlaps both viewport edges, so no correction applies.
    EXPECT_FLOAT_EQ(content->transform().LocalPosition().x, -500);
    const Rect r = contentInViewport();
    EXPECT_FLOAT_EQ(r.x, -1200 - 500);
}

TEST_F(ScrollGeometryTest, EdgeChildrenPullTheContentFlushWithTheViewportEdges) {
    fill(2400, {-1100, -500, 0, 500, 1100});
    const Rect v = viewport->GetRect();

    ScrollRectUtils::ScrollRectChildIntoView(*view, *children[0]);
    // Centring the child at -1100 would put the content's left edge at -100, a gap of 400. Pulling
    // it back leaves the content at 700 and its edge at -500.
    EXPECT_FLOAT_EQ(contentInViewport().x, v.x) << "no gap on the left";

    ScrollRectUtils::ScrollRectChildIntoView(*view, *children[4]);
    EXPECT_FLOAT_EQ(contentInViewport().xMax(), v.xMax()) << "no gap on the right";
}

TEST_F(ScrollGeometryTest, ANarrowContentGetsBothHorizontalCorrectionsFromOneMeasurement) {
    // 400 wide in a viewport of 1000; the child at +100 first puts the content at -100
    // (spanning -300..100): the left gap of 200 and the right gap of 400 both apply.
    fill(400, {100});
    ScrollRectUtils::ScrollRectChildIntoView(*view, *children[0]);
    // The sum is 100, so the content spans -100 to 300 and touches neither edge. Measuring again
    // after the left correction would find a right gap of 600 and end at 300 instead.
    EXPECT_FLOAT_EQ(content->transform().LocalPosition().x, -100 - 200 + 400);
    EXPECT_FLOAT_EQ(contentInViewport().x, 100 - 200);
}

TEST_F(ScrollGeometryTest, ThePlacementSurvivesTheNextLayoutPass) {
    fill(2400, {-1100, -500, 0, 500, 1100});
    ScrollRectUtils::ScrollRectChildIntoView(*view, *children[3]);
    // A scroll that moved the transform but left the anchored position behind could be undone
    // here, when layout places the content again.
    content->ForceUpdateRectTransforms();
    viewport->ForceUpdateRectTransforms();
    EXPECT_FLOAT_EQ(content->transform().LocalPosition().x, -500);
}

TEST_F(ScrollGeometryTest, RectangleIsExpressedInTheTargetsLocalSpace) {
    fill(2400, {-1100});
    content->transform().SetLocalPosition({50, 20, 0});
    const Rect r = ScrollRectUtils::TransformRectFromTo(children[0]->transform(), viewport->transform());
    // The child's centre is at 50 - 1100 = -1050 and half its width is 100, so the left edge is
    // -1150. The rectangle is given by its minimum corner, hence also 20 - 150 = -130 for y.
    EXPECT_FLOAT_EQ(r.x, 50 - 1100 - 100);
    EXPECT_FLOAT_EQ(r.y, 20 - 150);
    EXPECT_FLOAT_EQ(r.width, 200);
    EXPECT_FLOAT_EQ(r.height, 300);
}

TEST_F(ScrollGeometryTest, AnObjectWithoutARectangleGivesTheZeroRectangle) {
    GameObject& plain = CreateObject("Plain");
    // A position away from the origin tells the zero rectangle apart from one merely placed at the
    // object.
    plain.transform().SetPosition({30, 40, 0});
    const Rect zero{0, 0, 0, 0};
    EXPECT_EQ(ScrollRectUtils::TransformRectFromTo(plain.transform(), viewport->transform()), zero);
    EXPECT_EQ(ScrollRectUtils::TransformRectFromTo(viewport->transform(), plain.transform()), zero);
}

} // namespace
} // namespace vorlix

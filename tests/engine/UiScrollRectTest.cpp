#include "engine/backend/Presentation.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/Graphic.hpp"
#include "engine/ui/ScrollRect.hpp"
#include "support/EngineFixture.hpp"

#include <gmock/gmock.h>

namespace vorlix {
namespace {

using ::testing::FloatNear;

// A horizontal strip: a 600 x 300 viewport at (240, 200) showing the left end of content
// 2000 wide, with a card button every 250 units.
class UiScrollRectTest : public test::EngineFixture {
protected:
    UiScrollRectTest() {
        systems = Presentation::InstallHeadless(*engine);
        GameObject& canvas = CreateObject("Canvas");
        canvas.AddComponent<Canvas>();
        canvas.AddComponent<RectTransform>();
        GameObject& strip = canvas.CreateChild("Strip");
        strip.AddComponent<RectTransform>().Place({0, 0}, {240, 200}, {600, 300});
        scroll = &strip.AddComponent<ScrollRect>();
        GameObject& viewport = strip.CreateChild("Viewport");
        RectTransform& viewportRect = viewport.AddComponent<RectTransform>();
        viewportRect.Stretch();
        viewport.AddComponent<Image>();
        GameObject& content = viewport.CreateChild("Content");
        RectTransform& contentRect = content.AddComponent<RectTransform>();
        contentRect.AnchorMin = {0, 0};
        contentRect.AnchorMax = {0, 1};
        contentRect.Pivot = {0, 0.5f};
        contentRect.SizeDelta = {2000, 0};
        scroll->Content = &contentRect;
        scroll->Viewport = &viewportRect;
        for (int i = 0; i < 8; ++i) {
            GameObject& card = content.CreateChild("Card" + std::to_string(i));
            card.AddComponent<RectTransform>().Place({0, 0.5f}, {25.0f + 250.0f * static_cast<float>(i), 0},
                                                     {200, 250});
            card.AddComponent<Image>();
            card.AddComponent<Button>().AddOnClick([this, i] { clicks.push_back(i); });
        }
        Step();
    }

    // Left edge of the content in canvas units.
    float ContentLeft() { return scroll->Content->WorldRect().x; }
    void Send(const InputEvent& e) { systems.input->Push(e); }
    Vector2 Px(Vector2 p) const { return UiSystem::CanvasToScreen(engine->GetScreen(), p); }

    PresentationSystems systems;
    ScrollRect* scroll = nullptr;
    std::vector<int> clicks;
};

TEST_F(UiScrollRectTest, ADragMovesTheContentAndCancelsThePressItStartedOn) {
    scroll->Inertia = false; // no glide after the release: the content stays under the finger
    Send(InputEvent::Down(Px({400, 350})));
    Step();
    Send(InputEvent::Move(Px({300, 352})));
    Step();
    Send(InputEvent::Move(Px({200, 352})));
    Send(InputEvent::Up(Px({200, 352})));
    Step();
    EXPECT_THAT(ContentLeft(), FloatNear(240 - 200, 1.0f));
    EXPECT_TRUE(clicks.empty());
}

TEST_F(UiScrollRectTest, ASmallWobbleIsStillATapOnTheCard) {
    Send(InputEvent::Down(Px({400, 350})));
    Send(InputEvent::Move(Px({405, 347})));
    Send(InputEvent::Up(Px({405, 347})));
    Step();
    EXPECT_EQ(clicks, std::vector<int>{0});
    EXPECT_THAT(ContentLeft(), FloatNear(240, 1e-3f));
}

TEST_F(UiScrollRectTest, AFlingGlidesOnAndSlowsDownAfterTheRelease) {
    Send(InputEvent::Down(Px({800, 350})));
    Step(1, 0.016f);
    for (int i = 1; i <= 4; ++i) {
        Send(InputEvent::Move(Px({800.0f - 40.0f * static_cast<float>(i), 350})));
        Step(1, 0.016f);
    }
    Send(InputEvent::Up(Px({640, 350})));
    Step(1, 0.016f);
    const float released = ContentLeft();
    const float speedAtRelease = -scroll->Velocity.x;
    ASSERT_GT(speedAtRelease, 100);
    Step(10, 0.016f);
    const float later = ContentLeft();
    EXPECT_LT(later, released - 10);
    EXPECT_LT(-scroll->Velocity.x, speedAtRelease);
    // Without inertia it stops where it was let go.
    scroll->Inertia = false;
    Step(1, 0.016f);
    const float stopped = ContentLeft();
    Step(10, 0.016f);
    EXPECT_EQ(ContentLeft(), stopped);
}

TEST_F(UiScrollRectTest, TheContentNeverLeavesAGapAtEitherEnd) {
    Send(InputEvent::Down(Px({400, 350})));
    Send(InputEvent::Move(Px({900, 350}))); // dragging right at the left end
    Send(InputEvent::Up(Px({900, 350})));
    Step();
    EXPECT_THAT(ContentLeft(), FloatNear(240, 1e-3f));
    EXPECT_EQ(scroll->NormalizedPosition().x, 0);

    scroll->SetNormalizedPosition({1, 0});
    EXPECT_THAT(ContentLeft(), FloatNear(240 + 600 - 2000, 1e-2f));
    Send(InputEvent::Down(Px({400, 350})));
    Send(InputEvent::Move(Px({0, 350})));
    Send(InputEvent::Up(Px({0, 350})));
    Step();
    EXPECT_THAT(ContentLeft(), FloatNear(240 + 600 - 2000, 1e-2f));
    EXPECT_THAT(scroll->NormalizedPosition().x, FloatNear(1, 1e-4f));

    scroll->SetNormalizedPosition({0.5f, 0});
    EXPECT_THAT(ContentLeft(), FloatNear(240 - 700, 1e-2f));
}

TEST_F(UiScrollRectTest, TheWheelScrollsTheViewUnderThePointer) {
    // Down and a tilt to the right both move on along the strip.
    Send(InputEvent::Scroll(Px({400, 350}), {0, -2}));
    Step();
    EXPECT_THAT(ContentLeft(), FloatNear(240 - 2 * scroll->ScrollSensitivity, 1e-2f));
    Send(InputEvent::Scroll(Px({400, 350}), {1, 0}));
    Step();
    EXPECT_THAT(ContentLeft(), FloatNear(240 - 3 * scroll->ScrollSensitivity, 1e-2f));
    Send(InputEvent::Scroll(Px({400, 350}), {0, 3}));
    Step();
    EXPECT_THAT(ContentLeft(), FloatNear(240, 1e-2f));
    // Away from the view, nothing moves.
    Send(InputEvent::Scroll(Px({400, 1500}), {0, -2}));
    Step();
    EXPECT_THAT(ContentLeft(), FloatNear(240, 1e-2f));
}

TEST_F(UiScrollRectTest, CardsOutsideTheViewportAreClippedAndCannotBeTapped) {
    const FrameRecorder* recorder = Presentation::Recorder(*engine);
    // Card 2 spans 765..965: partly in the view (it ends at 840), drawn clipped.
    const DrawnItem* partly = recorder->Find("Card2", DrawnItem::Kind::Image);
    ASSERT_NE(partly, nullptr);
    EXPECT_TRUE(partly->clipped);
    EXPECT_THAT(partly->clip.xMax(), FloatNear(840, 0.01f));
    // Card 4 (1265..1465) lies wholly outside the view: not drawn at all, and a tap on it reaches nothing.
    EXPECT_EQ(recorder->Find("Card4", DrawnItem::Kind::Image), nullptr);
    Send(InputEvent::Down(Px({1300, 350})));
    Send(InputEvent::Up(Px({1300, 350})));
    Step();
    EXPECT_TRUE(clicks.empty());
}

TEST_F(UiScrollRectTest, PlacingTheContentByItsLocalPositionScrollsIt) {
    // The map brings a card into view this way: local position, then an immediate placement.
    Transform& content = scroll->Content->transform();
    const Vector3 start = content.LocalPosition();
    content.SetLocalPosition(start + Vector3(-500, 0, 0));
    scroll->Content->ForceUpdateRectTransforms();
    EXPECT_THAT(ContentLeft(), FloatNear(240 - 500, 1e-2f));
    Step(2);
    EXPECT_THAT(ContentLeft(), FloatNear(240 - 500, 1e-2f));
    // And a drag goes on from there.
    scroll->Inertia = false;
    Send(InputEvent::Down(Px({400, 350})));
    Send(InputEvent::Move(Px({300, 350})));
    Send(InputEvent::Up(Px({300, 350})));
    Step();
    EXPECT_THAT(ContentLeft(), FloatNear(240 - 600, 1.0f));
}

} // namespace
} // namespace vorlix

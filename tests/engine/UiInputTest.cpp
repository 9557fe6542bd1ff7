/*
 * Feeds synthetic touch, move and key events to a headless UI and checks which button or tap area
 * answers. A test builds overlapping widgets on a canvas, runs a frame with Step, pushes events
 * and steps again before it reads the outcome. Each widget's callback appends a name to one shared
 * list, so that list shows both who took a tap and in what order. Because the list grows through a
 * test, later checks look at its last entry, its full contents or an unchanged size.
 */
#include "engine/backend/Presentation.hpp"
#include "engine/render/Camera.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/Graphic.hpp"
#include "engine/ui/ScrollRect.hpp"
#include "support/EngineFixture.hpp"

#include <vector>

namespace vorlix {
namespace {

// A headless UI with helpers to place buttons in canvas units and touch them as a finger would.
class UiInputTest : public test::EngineFixture {
protected:
    UiInputTest() {
        systems = Presentation::InstallHeadless(*engine);
        canvas = &MakeCanvas("Canvas", 0);
    }

    GameObject& MakeCanvas(const std::string& name, int sortOrder) {
        GameObject& c = CreateObject(name);
        c.AddComponent<Canvas>().SortOrder = sortOrder;
        c.AddComponent<RectTransform>();
        return c;
    }

    // A button with an image face whose rectangle is centred at `at` (canvas units).
    Button& MakeButton(GameObject& parent, const std::string& name, Vector2 at, Vector2 size = {200, 100}) {
        GameObject& o = parent.CreateChild(name);
        // Place takes the corner, so half the size is subtracted from the centre: {300, 500} at
        // the default size gives the corner {200, 450} and a rectangle reaching to {400, 550}.
        o.AddComponent<RectTransform>().Place({0, 0}, at - size * 0.5f, size);
        o.AddComponent<Image>();
        Button& b = o.AddComponent<Button>();
        // The name is captured by value because the parameter is a reference that may not outlive
        // this call, while the callback runs in a later frame.
        b.AddOnClick([this, name] { clicks.push_back(name); });
        return b;
    }

    // Covers its whole parent and reports itself as "tap". The tests create it before their
    // buttons, so the buttons are later siblings and lie on top of it.
    TapArea& MakeTapArea(GameObject& parent) {
        GameObject& o = parent.CreateChild("TapArea");
        o.AddComponent<RectTransform>().Stretch();
        TapArea& t = o.AddComponent<TapArea>();
        t.OnTap = [this] { clicks.push_back("tap"); };
        return t;
    }

    void Send(const InputEvent& e) { systems.input->Push(e); }
    // Events carry screen positions while the tests think in canvas units, so every point goes
    // through this conversion first.
    Vector2 Px(Vector2 canvasPoint) const { return UiSystem::CanvasToScreen(engine->GetScreen(), canvasPoint); }
    // Press and release are pushed before a single Step, so this also covers a touch that begins
    // and ends within one frame.
    void Tap(Vector2 at) {
        Send(InputEvent::Down(Px(at)));
        Send(InputEvent::Up(Px(at)));
        Step();
    }

    PresentationSystems systems;
    GameObject* canvas = nullptr;
    // Filled by the callbacks in the order they run and not emptied between steps, unless a test
    // clears it.
    std::vector<std::string> clicks;
};

TEST_F(UiInputTest, AButtonIsPressedWhenTheReleaseIsOverTheSameButton) {
    MakeButton(*canvas, "A", {300, 500});
    MakeButton(*canvas, "B", {700, 500});
    Step();
    Tap({300, 500});
    EXPECT_EQ(clicks, std::vector<std::string>{"A"});

    // Down on A, up on B: neither is pressed.
    Send(InputEvent::Down(Px({300, 500})));
    // The two rectangles span x 200..400 and 600..800, so the release is clearly off A. The size
    // staying at 1 is the click from the first tap.
    Send(InputEvent::Up(Px({700, 500})));
    Step();
    EXPECT_EQ(clicks.size(), 1u);
}

TEST_F(UiInputTest, ThePressedLookFollowsTheFingerInAndOut) {
    Button& a = MakeButton(*canvas, "A", {300, 500});
    Step();
    Send(InputEvent::Down(Px({300, 500})));
    Step();
    EXPECT_TRUE(a.pressedLook);
    Send(InputEvent::Move(Px({900, 1500})));
    Step();
    EXPECT_FALSE(a.pressedLook);
    // Slightly off the first touch point but still inside A's rectangle. Having left and come back
    // does not cancel the press, so the release below still clicks.
    Send(InputEvent::Move(Px({310, 505})));
    Step();
    EXPECT_TRUE(a.pressedLook);
    Send(InputEvent::Up(Px({310, 505})));
    Step();
    EXPECT_FALSE(a.pressedLook);
    EXPECT_EQ(clicks, std::vector<std::string>{"A"});
}

TEST_F(UiInputTest, TheTopMostTargetTakesTheTap) {
    // Later siblings are on top; a higher sort order is on top of a lower one; overlays on top of all.
    MakeButton(*canvas, "Under", {540, 960});
    // Same centre and size as "Under", which leaves the sibling order as the sole thing that can
    // decide.
    MakeButton(*canvas, "Over", {540, 960});
    Step();
    Tap({540, 960});
    EXPECT_EQ(clicks.back(), "Over");

    GameObject& high = MakeCanvas("High", 5);
    MakeButton(high, "HighButton", {540, 960});
    // Made after "High", so if creation order counted between canvases this one would win; its
    // lower sort order must keep it underneath.
    GameObject& low = MakeCanvas("Low", -5);
    MakeButton(low, "LowButton", {540, 960});
    Step();
    Tap({540, 960});
    EXPECT_EQ(clicks.back(), "HighButton");

    // The lowest sort order of all the canvases here, so only the overlay flag can bring its
    // button to the top.
    GameObject& overlay = MakeCanvas("Overlay", -100);
    overlay.GetComponent<Canvas>()->Overlay = true;
    MakeButton(overlay, "OverlayButton", {540, 960});
    Step();
    Tap({540, 960});
    EXPECT_EQ(clicks.back(), "OverlayButton");
}

TEST_F(UiInputTest, DisabledAndInactiveButtonsAreNotPressed) {
    Button& under = MakeButton(*canvas, "Under", {540, 960});
    Button& disabled = MakeButton(*canvas, "Disabled", {540, 960});
    disabled.SetInteractable(false);
    Step();
    // A button that is not interactable still covers what is under it.
    Tap({540, 960});
    EXPECT_TRUE(clicks.empty());

    // Unlike a disabled button, an inactive one no longer covers anything, and the same tap now
    // reaches "Under".
    disabled.gameObject().SetActive(false);
    Step();
    Tap({540, 960});
    EXPECT_EQ(clicks, std::vector<std::string>{"Under"});

    under.gameObject().SetActive(false);
    Step();
    Tap({540, 960});
    // Still the one click from the tap before: with both buttons inactive nothing is left to
    // press.
    EXPECT_EQ(clicks.size(), 1u);
}

TEST_F(UiInputTest, ACanvasGroupAtAlphaZeroHidesAndBlocksNothing) {
    MakeButton(*canvas, "Under", {540, 960});
    GameObject& panel = canvas->CreateChild("Panel");
    panel.AddComponent<RectTransform>().Stretch();
    CanvasGroup& group = panel.AddComponent<CanvasGroup>();
    MakeButton(panel, "InPanel", {540, 960});
    Step();
    Tap({540, 960});
    EXPECT_EQ(clicks.back(), "InPanel");

    group.Alpha = 0;
    Step();
    Tap({540, 960});
    EXPECT_EQ(clicks.back(), "Under");
    // The group's alpha reaches the button through its parent panel; nothing was changed on the
    // button itself.
    EXPECT_FALSE(panel.GetComponentInChildren<Button>()->IsPressable());

    // Visible but letting taps through.
    group.Alpha = 1;
    group.BlocksRaycasts = false;
    Step();
    Tap({540, 960});
    EXPECT_EQ(clicks.back(), "Under");

    // Visible and covering, but its buttons refuse presses.
    group.BlocksRaycasts = true;
    group.Interactable = false;
    // Emptied so that the check below proves that neither "InPanel" nor the button under it was
    // clicked.
    clicks.clear();
    Step();
    Tap({540, 960});
    EXPECT_TRUE(clicks.empty());
}

TEST_F(UiInputTest, DecorationWithoutRaycastTargetLetsTapsThrough) {
    MakeButton(*canvas, "Under", {540, 960});
    GameObject& label = canvas->CreateChild("Label");
    // The corner {440, 910} with this size is exactly the rectangle of "Under", centred at {540,
    // 960}.
    label.AddComponent<RectTransform>().Place({0, 0}, {440, 910}, {200, 100});
    Text& text = label.AddComponent<Text>();
    text.SetText("Score");
    Step();
    Tap({540, 960});
    // A text takes taps unless told otherwise. It has no callback, so the tap is swallowed without
    // a trace.
    EXPECT_TRUE(clicks.empty());
    text.RaycastTarget = false;
    Step();
    Tap({540, 960});
    EXPECT_EQ(clicks, std::vector<std::string>{"Under"});
}

TEST_F(UiInputTest, ATapOutsideEveryButtonReachesTheTapAreaAtOnce) {
    MakeTapArea(*canvas);
    MakeButton(*canvas, "Button", {540, 300});
    Step();
    Send(InputEvent::Down(Px({540, 1500})));
    Step();
    // On the press, not the release: the game answers within the frame of the touch.
    EXPECT_EQ(clicks, std::vector<std::string>{"tap"});
    Send(InputEvent::Up(Px({540, 1500})));
    Tap({540, 300});
    EXPECT_EQ(clicks, (std::vector<std::string>{"tap", "Button"}));

    // A second finger while the first is held still taps.
    Send(InputEvent::Down(Px({100, 1000}), 1));
    // Different pointer ids, and neither finger is lifted, so each press has to count on its own.
    Send(InputEvent::Down(Px({900, 1000}), 2));
    Step();
    EXPECT_EQ(clicks, (std::vector<std::string>{"tap", "Button", "tap", "tap"}));
}

TEST_F(UiInputTest, SpaceAndEnterTapAndEscapePressesTheShownCloseButton) {
    MakeTapArea(*canvas);
    Button& close = MakeButton(*canvas, "CloseButton", {100, 1800});
    Step();
    // Three keys in one frame: the expected list also fixes that they are handled in the order
    // they were pushed.
    Send(InputEvent::Press(Key::Space));
    Send(InputEvent::Press(Key::Enter));
    Send(InputEvent::Press(Key::Escape));
    Step();
    EXPECT_EQ(clicks, (std::vector<std::string>{"tap", "tap", "CloseButton"}));

    // Two ways for the close button to be unavailable: first shown but disabled, then enabled but
    // inactive. Neither Escape nor Back may add a fourth click.
    close.SetInteractable(false);
    Step();
    Send(InputEvent::Press(Key::Escape));
    Step();
    close.SetInteractable(true);
    close.gameObject().SetActive(false);
    Step();
    Send(InputEvent::Press(Key::Back));
    Step();
    EXPECT_EQ(clicks.size(), 3u);
}

TEST_F(UiInputTest, AButtonWithoutAGraphicTakesTapsInItsRectangle) {
    GameObject& o = canvas->CreateChild("Bare");
    // Spans 0..300 on both axes, so the tap at x 150 hits and the one at x 450 misses.
    o.AddComponent<RectTransform>().Place({0, 0}, {0, 0}, {300, 300});
    o.AddComponent<Button>().AddOnClick([this] { clicks.push_back("Bare"); });
    Step();
    Tap({150, 150});
    Tap({450, 150});
    EXPECT_EQ(clicks, std::vector<std::string>{"Bare"});
}

TEST_F(UiInputTest, PressingAButtonByNameChecksWhatAPlayerCouldDo) {
    Button& start = MakeButton(*canvas, "StartButton", {540, 960});
    Step();
    // No Step follows: the click has to be recorded by the time PressButton returns.
    EXPECT_TRUE(systems.input->PressButton(*engine, start).Ok());
    EXPECT_EQ(clicks, std::vector<std::string>{"StartButton"});

    start.SetInteractable(false);
    Status pressed = systems.input->PressButton(*engine, start);
    ASSERT_FALSE(pressed.Ok());
    EXPECT_EQ(pressed.Error(), "it is not interactable");

    start.SetInteractable(true);
    MakeButton(*canvas, "Cover", {540, 960});
    Step();
    pressed = systems.input->PressButton(*engine, start);
    ASSERT_FALSE(pressed.Ok());
    // The refusal names the object on top, so the exact text matters. Neither refused press may
    // reach the callback, which keeps the size at 1.
    EXPECT_EQ(pressed.Error(), "it is covered by 'Cover'");
    EXPECT_EQ(clicks.size(), 1u);
}

} // namespace
} // namespace vorlix

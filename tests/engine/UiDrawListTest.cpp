/*
 * Checks what the interface and the world put on the screen, in which order and with which colours
 * and rectangles. Small helpers build canvases, images, boxes and cameras; a Step then runs a
 * frame, and the headless recorder holds that frame's items for the test to read. Items are listed
 * in drawing order, so an index is a place in that order. A change to an object is read back after
 * another Step, with the items looked up anew.
 */
#include "engine/backend/Presentation.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/MeshRenderer.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/Graphic.hpp"
#include "support/EngineFixture.hpp"

#include <gmock/gmock.h>

namespace vorlix {
namespace {

using ::testing::FloatNear;

// What a frame would draw, read from the headless recorder.
class UiDrawListTest : public test::EngineFixture {
protected:
    UiDrawListTest() {
        Presentation::InstallHeadless(*engine);
        recorder = Presentation::Recorder(*engine);
    }

    GameObject& MakeCanvas(const std::string& name, int sortOrder = 0) {
        GameObject& c = CreateObject(name);
        c.AddComponent<Canvas>().SortOrder = sortOrder;
        c.AddComponent<RectTransform>();
        return c;
    }
    // The image covers 100 to 300 on both axes, measured from the parent's lower left corner. A
    // caller that needs another place calls Place again.
    Image& MakeImage(GameObject& parent, const std::string& name, Color color = Color::White()) {
        GameObject& o = parent.CreateChild(name);
        o.AddComponent<RectTransform>().Place({0, 0}, {100, 100}, {200, 200});
        Image& i = o.AddComponent<Image>();
        i.SetColor(color);
        return i;
    }
    MeshRenderer& MakeBox(const std::string& name, Vector3 at) {
        GameObject& o = CreateObject(name);
        o.transform().SetPosition(at);
        MeshRenderer& m = o.AddComponent<MeshRenderer>();
        m.Size = {200, 40, 200};
        return m;
    }
    // Looks from z = -1000 at boxes around the origin. OrthographicSize is half the view's height,
    // so the view runs from -500 to 500 unless a test changes it.
    Camera& MakeCamera(const std::string& name, float depth = 0) {
        GameObject& o = CreateObject(name);
        o.transform().SetPosition({0, 0, -1000});
        Camera& c = o.AddComponent<Camera>();
        c.Orthographic = true;
        c.OrthographicSize = 500;
        c.Depth = depth;
        return c;
    }

    FrameRecorder* recorder = nullptr;
};

TEST_F(UiDrawListTest, AFrameDrawsTheBackdropThenTheWorldThenTheCanvasesThenTheOverlays) {
    // The canvases are made in the reverse of their drawing order, and Fade has the lowest sort
    // order yet comes last. Neither creation order nor the number alone gives the expected list:
    // the Overlay and Background flags outrank both.
    GameObject& overlay = MakeCanvas("Fade", -50);
    overlay.GetComponent<Canvas>()->Overlay = true;
    MakeImage(overlay, "Black");
    GameObject& high = MakeCanvas("Hud", 10);
    MakeImage(high, "HudImage");
    GameObject& low = MakeCanvas("Screen", 0);
    MakeImage(low, "ScreenImage");
    GameObject& backdrop = MakeCanvas("Backdrop", 0);
    backdrop.GetComponent<Canvas>()->Background = true;
    MakeImage(backdrop, "Sky");
    MakeCamera("Camera");
    MakeBox("Box", {0, 0, 0});
    Step();
    const std::vector<std::string> order = {"Sky", "Box", "ScreenImage", "HudImage", "Black"};
    ASSERT_EQ(recorder->Items().size(), order.size());
    for (size_t i = 0; i < order.size(); ++i) EXPECT_EQ(recorder->Items()[i].object, order[i]) << i;
    EXPECT_TRUE(recorder->WorldDrawn());
}

TEST_F(UiDrawListTest, CanvasGroupAlphaMultipliesThroughItsSubtree) {
    GameObject& canvas = MakeCanvas("Canvas");
    GameObject& outer = canvas.CreateChild("Outer");
    outer.AddComponent<CanvasGroup>().Alpha = 0.5f;
    GameObject& inner = outer.CreateChild("Inner");
    CanvasGroup& innerGroup = inner.AddComponent<CanvasGroup>();
    innerGroup.Alpha = 0.5f;
    MakeImage(inner, "Tinted", {1, 0, 0, 0.8f});
    Step();
    const DrawnItem* tinted = recorder->Find("Tinted", DrawnItem::Kind::Image);
    ASSERT_NE(tinted, nullptr);
    // Both groups apply: 0.5 * 0.5 = 0.25, and 0.8 * 0.25 = 0.2. Only alpha is scaled; red stays
    // at 1.
    EXPECT_THAT(tinted->color.a, FloatNear(0.8f * 0.25f, 1e-6f));
    EXPECT_EQ(tinted->color.r, 1);

    innerGroup.Alpha = 0;
    Step();
    EXPECT_EQ(recorder->Find("Tinted", DrawnItem::Kind::Image), nullptr);
}

TEST_F(UiDrawListTest, InactiveObjectsAndDisabledComponentsDrawNothing) {
    GameObject& canvas = MakeCanvas("Canvas");
    Image& image = MakeImage(canvas, "Image");
    MakeCamera("Camera");
    MeshRenderer& box = MakeBox("Box", {0, 0, 0});
    Step();
    EXPECT_EQ(recorder->Items().size(), 2u);

    image.gameObject().SetActive(false);
    box.SetEnabled(false);
    Step();
    EXPECT_TRUE(recorder->Items().empty());

    // The switches trade levels: the image is active under an inactive canvas, and the box is
    // enabled on an inactive object. Either level being off is enough.
    image.gameObject().SetActive(true);
    canvas.SetActive(false);
    box.SetEnabled(true);
    box.gameObject().SetActive(false);
    Step();
    EXPECT_TRUE(recorder->Items().empty());
}

TEST_F(UiDrawListTest, ButtonsLookPressedAndDisabled) {
    GameObject& canvas = MakeCanvas("Canvas");
    Image& face = MakeImage(canvas, "Face", {0.5f, 0.5f, 0.5f, 1});
    Button& button = face.gameObject().AddComponent<Button>();
    Image& icon = MakeImage(face.gameObject(), "Icon");
    icon.gameObject().GetComponent<RectTransform>()->Place({0.5f, 0.5f}, {0, 0}, {100, 100});
    Step();
    // A copy, not a pointer into the recorder, because the next Step records a new frame and the
    // pressed rectangle is compared with this one.
    const Rect rest = recorder->Find("Icon", DrawnItem::Kind::Image)->rect;

    button.pressedLook = true;
    Step();
    const DrawnItem* pressedFace = recorder->Find("Face", DrawnItem::Kind::Image);
    EXPECT_LT(pressedFace->color.r, 0.5f);
    // The whole button shrinks about its centre, its icon with it.
    const Rect pressed = recorder->Find("Icon", DrawnItem::Kind::Image)->rect;
    EXPECT_THAT(pressed.width, FloatNear(rest.width * UiSystem::PRESSED_SCALE, 1e-3f));
    EXPECT_THAT(pressed.center().x, FloatNear(rest.center().x, 1e-3f));

    // Reset first, so that the next frame shows the disabled look alone.
    button.pressedLook = false;
    button.SetInteractable(false);
    Step();
    EXPECT_THAT(recorder->Find("Face", DrawnItem::Kind::Image)->color.a, FloatNear(UiSystem::DISABLED_ALPHA, 1e-6f));
    // Disabling fades the button's own image and leaves its child at full alpha, unlike pressing,
    // which shrinks the child too.
    EXPECT_EQ(recorder->Find("Icon", DrawnItem::Kind::Image)->color.a, 1);
}

TEST_F(UiDrawListTest, LabelsAreDrawnWithTheirTextInTheirRectangle) {
    GameObject& canvas = MakeCanvas("Canvas");
    GameObject& o = canvas.CreateChild("BlockCount");
    o.AddComponent<RectTransform>().Place({0.5f, 1}, {0, -100}, {600, 200});
    Text& text = o.AddComponent<Text>();
    text.SetText("12");
    Step();
    const DrawnItem* label = recorder->FindLabel("BlockCount");
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text, "12");
    // On a canvas 1080 wide and 1920 high the anchor lies at 540, 1920. The rectangle hangs from
    // the middle of its top edge, so its left is 540 - 300 = 240 and its top 1920 - 100 = 1820.
    EXPECT_THAT(label->rect.x, FloatNear(240, 1e-3f));
    EXPECT_THAT(label->rect.yMax(), FloatNear(1820, 1e-3f));
    text.SetText("");
    Step();
    EXPECT_EQ(recorder->FindLabel("BlockCount"), nullptr);
}

TEST_F(UiDrawListTest, OnlyTheCameraWithTheHighestDepthDrawsAndATallTowerCostsWhatIsInView) {
    Camera& low = MakeCamera("Low", 0);
    Camera& high = MakeCamera("High", 1);
    // A box reaches 20 from its centre. The one at 480 starts at 460 and is in view; the next, at
    // 520, starts at 500, which is outside 490 but would lie exactly on the edge of a view of 500.
    high.OrthographicSize = 490;
    EXPECT_EQ(Camera::Main(*engine), &high);
    // A tower of 200 boxes, 40 high each; the view is 980 high around y = 0.
    for (int i = 0; i < 200; ++i) MakeBox("Block" + std::to_string(i), {0, 40.0f * static_cast<float>(i), 0});
    Step();
    EXPECT_EQ(recorder->Count(DrawnItem::Kind::Mesh), 13u); // centres 0..480 reach into -490..490
    EXPECT_EQ(recorder->MeshesCulled(), 187);

    high.gameObject().SetActive(false);
    EXPECT_EQ(Camera::Main(*engine), &low);
    // Disabling the component takes a camera out of the choice just as deactivating its object
    // did. With none left the world is not drawn, though the boxes are still there.
    low.SetEnabled(false);
    Step();
    EXPECT_EQ(Camera::Main(*engine), nullptr);
    EXPECT_FALSE(recorder->WorldDrawn());
    EXPECT_EQ(recorder->Count(DrawnItem::Kind::Mesh), 0u);
}

TEST_F(UiDrawListTest, CanvasesOfEqualSortOrderDrawInTreeOrderWhateverOrderTheyWereEnabledIn) {
    GameObject& first = MakeCanvas("First");
    MakeImage(first, "A");
    GameObject& holder = CreateObject("Holder");
    GameObject& second = holder.CreateChild("Second");
    second.AddComponent<Canvas>();
    second.AddComponent<RectTransform>();
    MakeImage(second, "B");
    GameObject& inner = second.CreateChild("Inner"); // a canvas inside another is part of it
    // This sort order counts for nothing while the canvas around it is enabled, so C follows B
    // despite the -5.
    inner.AddComponent<Canvas>().SortOrder = -5;
    inner.AddComponent<RectTransform>();
    MakeImage(inner, "C");
    GameObject& third = MakeCanvas("Third");
    MakeImage(third, "D");
    const auto drawn = [&] {
        Step();
        std::vector<std::string> names;
        for (const auto& item : recorder->Items()) names.push_back(item.object);
        return names;
    };
    using Names = std::vector<std::string>;
    EXPECT_EQ(drawn(), (Names{"A", "B", "C", "D"}));
    first.SetActive(false);
    EXPECT_EQ(drawn(), (Names{"B", "C", "D"}));
    // First is now the canvas enabled last, yet it still comes before Third below, by its place in
    // the tree.
    first.SetActive(true);
    second.GetComponent<Canvas>()->SetEnabled(false);
    EXPECT_EQ(drawn(), (Names{"C", "A", "D"})) << "the inner canvas on its own, by its sort order";
    second.GetComponent<Canvas>()->SetEnabled(true);
    third.SetParent(&holder, false); // now before "Second" is no longer true: after it
    EXPECT_EQ(drawn(), (Names{"A", "B", "C", "D"}));
    // First joins Holder as its last child, after Second and Third, so A moves to the end.
    first.SetParent(&holder, false);
    EXPECT_EQ(drawn(), (Names{"B", "C", "D", "A"}));
    // All the canvases now hang under Holder, so destroying it empties the list.
    engine->Destroy(&holder);
    EXPECT_EQ(drawn(), (Names{}));
}

TEST_F(UiDrawListTest, ABoxIsDrawnWhereItsParentSizeAndCentreNowPutIt) {
    MakeCamera("Camera");
    GameObject& tower = CreateObject("Tower");
    MeshRenderer& box = MakeBox("Box", {0, 0, 0});
    box.gameObject().SetParent(&tower);
    Step();
    ASSERT_EQ(recorder->Count(DrawnItem::Kind::Mesh), 1u);
    tower.transform().SetLocalPosition({0, 2000, 0}); // out of view
    Step();
    EXPECT_EQ(recorder->Count(DrawnItem::Kind::Mesh), 0u);
    EXPECT_EQ(recorder->MeshesCulled(), 1);
    // Center is added to the object's position: 2000 - 2000 = 0, the middle of the view.
    box.Center = {0, -2000, 0};
    Step();
    EXPECT_EQ(recorder->Count(DrawnItem::Kind::Mesh), 1u) << "its centre brings it back";
    box.Center = {0, -4000, 0};
    Step();
    EXPECT_EQ(recorder->Count(DrawnItem::Kind::Mesh), 0u);
    // Now 4000 high around y = -2000, the box spans -4000 to 0 and overlaps the view, though its
    // centre stays outside.
    box.Size = {200, 4000, 200};
    Step();
    EXPECT_EQ(recorder->Count(DrawnItem::Kind::Mesh), 1u) << "so does its size, reaching into the view";
    box.SetEnabled(false);
    Step();
    EXPECT_EQ(recorder->Count(DrawnItem::Kind::Mesh), 0u);
    EXPECT_EQ(recorder->MeshesCulled(), 0) << "a disabled box is not even looked at";
}

TEST_F(UiDrawListTest, ABoxWithThreeMaterialSlotsDrawsEachFaceGroupWithItsOwn) {
    MakeCamera("Camera");
    MeshRenderer& box = MakeBox("Box", {0, 0, 0});
    box.Materials = {Material{}, Material{}, Material{}};
    box.Materials[1].color = {1, 0, 0, 1};
    box.Materials[2].color = {0, 0, 1, 1};
    Step();
    // One item for each slot, in slot order. No canvas is made here, so the list holds only these
    // three and the index is the slot.
    ASSERT_EQ(recorder->Count(DrawnItem::Kind::Mesh), 3u);
    EXPECT_EQ(recorder->Items()[1].color, (Color{1, 0, 0, 1}));
    EXPECT_EQ(recorder->Items()[2].color, (Color{0, 0, 1, 1}));
}

} // namespace
} // namespace vorlix

/*
 * Checks that a frame is drawn only when it would differ from the last one. The fixture installs a
 * recording presentation, builds a small scene and counts drawn frames while stepping the engine.
 * The tests of changes let the scene come to rest, alter one thing and expect just the frames it
 * needs, followed by none; the last test turns the skipping off.
 */
#include "engine/backend/Presentation.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/MeshRenderer.hpp"
#include "engine/render/RenderSystem.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/Graphic.hpp"
#include "support/EngineFixture.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace vorlix {
namespace {

// Slides its object up for a number of frames, as a screen's intro would, then holds still.
class Slide : public Component {
public:
    int framesLeft = 0;

protected:
    void Update() override {
        if (framesLeft <= 0) return;
        --framesLeft;
        Vector3 p = transform().LocalPosition();
        p.y += 1;
        transform().SetLocalPosition(p);
    }
};

// A screen of a button, a label and a box in the world: frames that would draw what the last
// one drew are not drawn; any change draws again.
class StillFramesTest : public test::EngineFixture {
protected:
    StillFramesTest() {
        systems = Presentation::InstallHeadless(*engine);
        recorder = Presentation::Recorder(*engine);
        GameObject& canvas = CreateObject("Canvas");
        canvas.AddComponent<Canvas>();
        canvas.AddComponent<RectTransform>();
        GameObject& face = canvas.CreateChild("Start");
        face.AddComponent<RectTransform>().Place({0, 0}, {400, 900}, {280, 120});
        image = &face.AddComponent<Image>();
        face.AddComponent<Button>();
        GameObject& name = canvas.CreateChild("Name");
        name.AddComponent<RectTransform>().Place({0, 0}, {200, 1400}, {680, 200});
        label = &name.AddComponent<Text>();
        label->SetText("BEST 12");
        GameObject& cam = CreateObject("Camera");
        cam.transform().SetPosition({0, 0, -1000});
        Camera& c = cam.AddComponent<Camera>();
        c.Orthographic = true;
        // Half the view's height: the camera sees from -500 to 500, so the box stays in view at
        // each height used here, 0 to 30.
        c.OrthographicSize = 500;
        GameObject& boxObject = CreateObject("Box");
        box = &boxObject.AddComponent<MeshRenderer>();
        box->Size = {200, 40, 200};
        slide = &boxObject.AddComponent<Slide>();
    }

    // How many of the next `frames` frames were drawn.
    int Drawn(int frames = 1) {
        int drawn = 0;
        for (int i = 0; i < frames; ++i) {
            const std::uint64_t before = recorder->FramesDrawn();
            Step();
            EXPECT_EQ(systems.render->DrewLastFrame(), recorder->FramesDrawn() != before);
            if (systems.render->DrewLastFrame()) ++drawn;
        }
        return drawn;
    }

    PresentationSystems systems;
    FrameRecorder* recorder = nullptr;
    Image* image = nullptr;
    Text* label = nullptr;
    MeshRenderer* box = nullptr;
    Slide* slide = nullptr;
};

TEST_F(StillFramesTest, AStillScreenIsDrawnOnceAndEachChangeDrawsItOnceMore) {
    // The first frame has nothing before it to match, so one of the ten is drawn.
    EXPECT_EQ(Drawn(10), 1);
    // The changes run in this order on the same scene and are not undone, so each must differ from
    // what the earlier ones left. The alpha case, for example, repeats the colour set before it
    // and changes only the last value.
    const std::vector<std::pair<std::string, std::function<void()>>> changes = {
        {"a label's text", [this] { label->SetText("BEST 13"); }},
        {"a label's size", [this] { label->FontSize = 60; }},
        {"a picture's colour",
         [this] {
             image->SetColor({1, 0.5f, 0, 1});
         }},
        {"a picture's alpha",
         [this] {
             image->SetColor({1, 0.5f, 0, 0.5f});
         }},
        {"a rectangle moved",
         [this] {
             image->gameObject().GetComponent<RectTransform>()->Place({0, 0}, {410, 900}, {280, 120});
         }},
        {"a box moved",
         [this] {
             box->transform().SetPosition({0, 30, 0});
         }},
        {"a box's size",
         [this] {
             box->Size = {200, 60, 200};
         }},
        {"a box's material",
         [this] {
             box->material.color = {0.2f, 0.4f, 0.9f, 1};
         }},
        {"a box turned see-through", [this] { box->material.surface = Material::Surface::Glass; }},
        {"a new object", [this] { CreateObject("Other").AddComponent<MeshRenderer>(); }},
        {"the window's contents lost", [this] { systems.render->Invalidate(); }},
        {"the screen resized", [this] { engine->GetScreen().SetSize(720, 1280); }},
    };
    for (const auto& [what, change] : changes) {
        change();
        EXPECT_EQ(Drawn(), 1) << what;
        EXPECT_EQ(Drawn(5), 0) << "after " << what;
    }
}

TEST_F(StillFramesTest, ARunningAnimationDrawsEveryFrameUntilItStops) {
    Drawn(3);
    // The box rises by 1 a frame, from 0 to 8, so each of the eight frames differs from the one
    // before, and the ninth matches the eighth.
    slide->framesLeft = 8;
    EXPECT_EQ(Drawn(8), 8);
    EXPECT_EQ(Drawn(5), 0);
}

TEST_F(StillFramesTest, APressDrawsThePressedLookAndTheReleaseTheButtonAgain) {
    Drawn(3);
    // The middle of the button, 400 + 280 / 2 and 900 + 120 / 2 on the canvas, turned into the
    // screen position that the input events carry.
    const Vector2 at = UiSystem::CanvasToScreen(engine->GetScreen(), {540, 960});
    systems.input->Push(InputEvent::Down(at));
    EXPECT_EQ(Drawn(), 1);
    EXPECT_TRUE(image->gameObject().GetComponent<Button>()->pressedLook);
    // Holding the press changes nothing more, so no frame is drawn until the release.
    EXPECT_EQ(Drawn(3), 0);
    systems.input->Push(InputEvent::Up(at));
    EXPECT_EQ(Drawn(), 1);
    EXPECT_EQ(Drawn(3), 0);
}

TEST_F(StillFramesTest, EveryFrameIsDrawnWhenUnchangedFramesAreNotSkipped) {
    systems.render->SkipsUnchangedFrames = false;
    EXPECT_EQ(Drawn(6), 6);
}

} // namespace
} // namespace vorlix

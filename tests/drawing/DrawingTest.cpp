/*
 * Checks what the renderer puts on the screen by building small scenes, drawing them and comparing
 * single pixels or measured areas. World points reach the frame through the camera's projection,
 * canvas points through the UI's own conversion, so the tests hardly need pixel positions of their
 * own. Text has no predictable single pixel, so it is judged by the count and bounding box of its
 * bright pixels. Several tests draw, change the scene and draw again, which makes the first frame
 * the proof that the second one's difference means something.
 */
#include "bench/support/AllocationCounter.hpp"
#include "content/Content.hpp"
#include "drawing/DrawingFixture.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/MeshRenderer.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/ScrollRect.hpp"
#include "support/ResultAssertions.hpp"

#include <SDL.h>
#include <SDL_image.h>

#include <gmock/gmock.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>

namespace vorlix::test {
namespace {

namespace fs = std::filesystem;

// Sixteen opaque pixels of four bytes each, the 64 bytes a 4 x 4 picture needs.
PicturePtr solidPicture(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    std::vector<std::uint8_t> px;
    for (int i = 0; i < 16; ++i) px.insert(px.end(), {r, g, b, 255});
    return Picture::FromPixels("test/solid", 4, 4, std::move(px));
}

// Where a world point lands on the drawable (origin top left).
Vector2 onScreen(const Camera& camera, Vector3 world) {
    const Vector3 v = camera.WorldToViewportPoint(world);
    const Screen& screen = camera.GetEngine().GetScreen();
    // Viewport y grows upwards and drawable y downwards, hence the flip: a viewport y of 0.75 on
    // 640 rows gives row 160.
    return {v.x * static_cast<float>(screen.Width()), (1 - v.y) * static_cast<float>(screen.Height())};
}

Camera& cornerCamera(GameObject& object) {
    Camera& camera = object.AddComponent<Camera>();
    camera.Orthographic = true;
    camera.OrthographicSize = 300;
    camera.NearClip = 10;
    camera.FarClip = 5000;
    object.transform().SetLocalEulerAngles({30, 45, 0});
    // The rotation must be set before this line, which reads Forward from it. Backing off 1000
    // units along the view direction keeps the origin in the middle of the picture. A 200-unit box
    // there reaches at most about 173 units from the origin, well between the clip planes at 10
    // and 5000.
    object.transform().SetPosition(-object.transform().Forward() * 1000.0f);
    return camera;
}

TEST_F(DrawingTest, ARedBoxInTheMiddleIsRedAndItsLitFacesDifferInShade) {
    GameObject& cameraObject = CreateObject("Camera");
    const Camera& camera = cornerCamera(cameraObject);
    MeshRenderer& box = CreateObject("Box").AddComponent<MeshRenderer>();
    box.Size = {200, 200, 200};
    box.material.color = {0.9f, 0.1f, 0.1f, 1};
    const Frame frame = Draw();

    // The camera looks from -x, -z and above: the top and the faces towards -x and -z show.
    const Vector2 topAt = onScreen(camera, {0, 100, 0});
    // The box is 200 wide around the origin, so its faces lie 100 units out and these points are
    // the centres of two of them.
    const Vector2 leftAt = onScreen(camera, {-100, 0, 0});
    const Vector2 rightAt = onScreen(camera, {0, 0, -100});
    EXPECT_NEAR(onScreen(camera, {0, 0, 0}).x, WIDTH / 2.0f, 1.0f);
    const Frame::Pixel top = frame.At(static_cast<int>(topAt.x), static_cast<int>(topAt.y));
    const Frame::Pixel left = frame.At(static_cast<int>(leftAt.x), static_cast<int>(leftAt.y));
    const Frame::Pixel right = frame.At(static_cast<int>(rightAt.x), static_cast<int>(rightAt.y));
    // Shading changes how bright a face is but should leave it clearly red. The material's red is
    // nine times its green and blue, so a factor of three leaves ample room.
    for (const Frame::Pixel& p : {top, left, right}) {
        EXPECT_GT(p.r, 80);
        EXPECT_GT(p.r, 3 * p.g);
        EXPECT_GT(p.r, 3 * p.b);
    }
    // The top is the lightest; the two sides are clearly darker than it and than each other.
    EXPECT_GT(top.r, right.r + 25);
    EXPECT_GT(right.r, left.r + 25);
    // Around the box: the clear colour.
    EXPECT_EQ(frame.At(5, 5), (Frame::Pixel{0, 0, 0}));
}

TEST_F(DrawingTest, AHalfTransparentTintedImageBlendsWithWhatIsUnderIt) {
    GameObject& backdrop = MakeCanvas("Backdrop", 0, true);
    MakeImage(backdrop, "Blue", {0, 0, 1080, 1920}, {0, 0, 1, 1});
    GameObject& canvas = MakeCanvas("Canvas");
    Image& tinted = MakeImage(canvas, "Tinted", {300, 600, 480, 480}, {1, 0, 0, 0.5f});
    // A white picture leaves the tint as it is, so the blend below depends on the image's colour
    // alone.
    tinted.SetSprite(solidPicture(255, 255, 255));
    const Frame frame = Draw();
    const Frame::Pixel mixed = frame.AtCanvas({540, 840});
    // Half of full red over half of full blue: 255 * 0.5 = 127.5 in each channel, with two steps
    // of tolerance for rounding.
    EXPECT_NEAR(mixed.r, 128, 2);
    EXPECT_EQ(mixed.g, 0);
    EXPECT_NEAR(mixed.b, 128, 2);
    EXPECT_EQ(frame.AtCanvas({100, 100}), (Frame::Pixel{0, 0, 255}));
}

// The backdrop's layers are composed once and copied each frame: the copy must follow every
// change of a layer, and a layer created after the composition.
TEST_F(DrawingTest, TheComposedBackdropFollowsItsLayersPicturesColoursAndNewLayers) {
    GameObject& backdrop = MakeCanvas("Backdrop", 0, true);
    Image& sky = MakeImage(backdrop, "Sky", {0, 0, 1080, 1920}, Color::White());
    sky.SetSprite(solidPicture(200, 0, 0));
    // The veil covers x from 0 to 540 only. Samples at x = 800 therefore see the sky alone, and
    // samples at x = 200 see the sky through the veil.
    Image& veil = MakeImage(backdrop, "Veil", {0, 0, 540, 1920}, {0, 0, 1, 0.5f});
    EXPECT_EQ(Draw().AtCanvas({800, 900}), (Frame::Pixel{200, 0, 0})) << "drawn as it is at first";
    // Composed once it held still, and copied from then on: every frame must show the change.
    Step(4);
    EXPECT_EQ(Draw().AtCanvas({800, 900}), (Frame::Pixel{200, 0, 0})) << "the copy of the same layers";
    // Kept from before the sky changes: half of the sky's red 200 should remain under the veil,
    // which the check for 100 below confirms.
    const Frame::Pixel veiled = Draw().AtCanvas({200, 900});

    sky.SetSprite(solidPicture(0, 160, 0));
    Frame frame = Draw();
    EXPECT_EQ(frame.AtCanvas({800, 900}), (Frame::Pixel{0, 160, 0}));
    EXPECT_NEAR(frame.AtCanvas({200, 900}).b, 128, 2) << "the veil still covers the left half";
    // Half of the new sky's green: 160 * 0.5 = 80.
    EXPECT_NEAR(frame.AtCanvas({200, 900}).g, 80, 2);
    EXPECT_NEAR(veiled.r, 100, 2);

    veil.SetColor({0, 0, 1, 1});
    EXPECT_EQ(Draw().AtCanvas({200, 900}), (Frame::Pixel{0, 0, 255}));
    // Added after the veil and sampled at a height of 50, inside its 100 units, where the old
    // composition would still show the sky.
    MakeImage(backdrop, "Strip", {0, 0, 1080, 100}, {1, 1, 0, 1});
    EXPECT_EQ(Draw().AtCanvas({800, 50}), (Frame::Pixel{255, 255, 0}));
    veil.gameObject().SetActive(false);
    EXPECT_EQ(Draw().AtCanvas({200, 900}), (Frame::Pixel{0, 160, 0}));
    // With the layers left alone for four steps, the frame is checked again, so that a stale
    // composition still holding the veil would show.
    Step(4);
    EXPECT_EQ(Draw().AtCanvas({200, 900}), (Frame::Pixel{0, 160, 0}));
}

TEST_F(DrawingTest, ACanvasGroupAtAlphaZeroHidesAndBlocksNothing) {
    GameObject& canvas = MakeCanvas("Canvas");
    Image& under = MakeImage(canvas, "Under", {340, 860, 400, 200}, {0, 1, 0, 1});
    int clicks = 0;
    under.gameObject().AddComponent<Button>().AddOnClick([&] { ++clicks; });
    GameObject& panel = canvas.CreateChild("Panel");
    panel.AddComponent<RectTransform>().Stretch();
    panel.AddComponent<CanvasGroup>().Alpha = 0;
    // The cover comes after the green button and fills the canvas, so without the group's zero
    // alpha it would paint everything red and lie over the button.
    Image& cover = MakeImage(panel, "Cover", {0, 0, 1080, 1920}, {1, 0, 0, 1});
    cover.gameObject().AddComponent<Button>();
    const Frame frame = Draw();
    EXPECT_EQ(frame.AtCanvas({540, 960}), (Frame::Pixel{0, 255, 0}));
    // Outside the green image but under the cover, so black here means the cover added nothing.
    EXPECT_EQ(frame.AtCanvas({100, 100}), (Frame::Pixel{0, 0, 0}));
    // Input events carry screen positions, so the button's centre is converted from canvas units
    // first.
    const Vector2 at = UiSystem::CanvasToScreen(engine->GetScreen(), {540, 960});
    systems.input->Push(InputEvent::Down(at));
    systems.input->Push(InputEvent::Up(at));
    Step();
    // Exactly one: zero would mean the hidden cover took the click, two that one press was counted
    // twice.
    EXPECT_EQ(clicks, 1);
}

// The box around every pixel brighter than the background, in canvas units.
struct Ink {
    int count = 0;
    Rect box;
};
// Scans the whole frame and keeps the extreme columns and rows of the bright pixels inside the
// region, then converts them to canvas units.
Ink inkIn(const Frame& frame, Rect region) {
    Screen screen;
    screen.SetSize(frame.width, frame.height);
    const float scale = Canvas::ScaleFactor(screen);
    // The minimums start huge and the maximums at -1, so the first bright pixel replaces all four.
    int x0 = 1 << 30, y0 = 1 << 30, x1 = -1, y1 = -1, count = 0;
    for (int y = 0; y < frame.height; ++y) {
        for (int x = 0; x < frame.width; ++x) {
            // A pixel belongs to the region if its centre does, hence the half-pixel offset.
            const Vector2 c = UiSystem::ScreenToCanvas(screen, {x + 0.5f, y + 0.5f});
            // Brightness is weighted by channel, so not every strong colour counts as ink: pure
            // green has a luma of 149, but pure red only 76 and pure blue 29.
            if (!region.Contains(c) || frame.At(x, y).Luma() < 100) continue;
            ++count;
            x0 = std::min(x0, x);
            x1 = std::max(x1, x);
            y0 = std::min(y0, y);
            y1 = std::max(y1, y);
        }
    }
    // Without a bright pixel the extremes still hold their starting values and would give a
    // meaningless box.
    if (!count) return {};
    // Rows count from the top but the box starts at its lower left, so y1, the lowest row, gives
    // its y. Both ends are included, hence the + 1: columns 10 to 19 are ten pixels, or 30 units
    // at a scale of 1/3.
    return {count, {x0 / scale, (frame.height - 1 - y1) / scale, (x1 - x0 + 1) / scale, (y1 - y0 + 1) / scale}};
}

TEST_F(DrawingTest, TextDrawsInsideItsRectangle) {
    GameObject& canvas = MakeCanvas("Canvas");
    const Rect titleRect{200, 1500, 680, 200};
    GameObject& title = canvas.CreateChild("Title");
    title.AddComponent<RectTransform>().Place({0, 0}, {titleRect.x, titleRect.y}, {titleRect.width, titleRect.height});
    Text& titleText = title.AddComponent<Text>();
    titleText.SetText("Vorlix");
    titleText.FontSize = 84;
    titleText.Bold = true;
    // Far too long for its small box: wrapped and made smaller, never spilling out.
    const Rect smallRect{100, 400, 300, 100};
    GameObject& note = canvas.CreateChild("Note");
    note.AddComponent<RectTransform>().Place({0, 0}, {smallRect.x, smallRect.y}, {smallRect.width, smallRect.height});
    Text& noteText = note.AddComponent<Text>();
    noteText.SetText("a long line of words that cannot fit in this box");
    noteText.FontSize = 120;
    noteText.Alignment = TextAnchor::UpperLeft;
    const Frame frame = Draw();

    const Ink whole = inkIn(frame, {0, 0, 1080, 1920});
    const Ink inTitle = inkIn(frame, titleRect);
    const Ink inNote = inkIn(frame, smallRect);
    // These lower bounds matter for the sum below, which would also hold if no text were drawn at
    // all. The two rectangles do not overlap, so no pixel is counted twice.
    EXPECT_GT(inTitle.count, 200);
    EXPECT_GT(inNote.count, 50);
    EXPECT_EQ(whole.count, inTitle.count + inNote.count); // nothing outside the two rectangles
    // Centred in its rectangle; the upper-left one starts at its upper-left corner.
    EXPECT_NEAR(inTitle.box.center().x, titleRect.center().x, 12);
    EXPECT_NEAR(inTitle.box.center().y, titleRect.center().y, 12);
    EXPECT_NEAR(inNote.box.x, smallRect.x, 10);
    EXPECT_NEAR(inNote.box.yMax(), smallRect.yMax(), 12);
}

TEST_F(DrawingTest, AnInactiveObjectDrawsNothing) {
    GameObject& cameraObject = CreateObject("Camera");
    cornerCamera(cameraObject);
    MeshRenderer& box = CreateObject("Box").AddComponent<MeshRenderer>();
    box.Size = {200, 200, 200};
    GameObject& canvas = MakeCanvas("Canvas");
    Image& image = MakeImage(canvas, "Panel", {100, 100, 300, 300}, Color::White());
    Frame frame = Draw();
    // Shows that the scene draws something while active; otherwise the zero below would prove
    // nothing.
    EXPECT_GT(inkIn(frame, {0, 0, 1080, 1920}).count, 1000);

    box.gameObject().SetActive(false);
    image.gameObject().SetActive(false);
    frame = Draw();
    EXPECT_EQ(inkIn(frame, {0, 0, 1080, 1920}).count, 0);
    // The ink count ignores dim pixels, so the middle, where the box stood, is also compared with
    // exact black.
    EXPECT_EQ(frame.AtCanvas({540, 960}), (Frame::Pixel{0, 0, 0}));
}

TEST_F(DrawingTest, RoundedCornersAreCutByTheShaderAndTheCentreIsSolid) {
    GameObject& canvas = MakeCanvas("Canvas");
    Image& face = MakeImage(canvas, "Face", {300, 300, 480, 240}, Color::White());
    face.CornerRadius = 60;
    const Frame frame = Draw();
    // The corner's arc is centred 60 units in, at (360, 360). This point is 56 units away on both
    // axes, about 79 in all, so it lies outside the radius.
    EXPECT_EQ(frame.AtCanvas({304, 304}), (Frame::Pixel{0, 0, 0}));
    EXPECT_EQ(frame.AtCanvas({540, 420}), (Frame::Pixel{255, 255, 255}));
    EXPECT_EQ(frame.AtCanvas({540, 304}), (Frame::Pixel{255, 255, 255})); // straight edge: filled
    EXPECT_EQ(frame.AtCanvas({304, 420}), (Frame::Pixel{255, 255, 255}));
}

TEST_F(DrawingTest, AScrollViewClipsItsContentToTheViewport) {
    GameObject& canvas = MakeCanvas("Canvas");
    GameObject& strip = canvas.CreateChild("Strip");
    strip.AddComponent<RectTransform>().Place({0, 0}, {300, 900}, {480, 240});
    ScrollRect& scroll = strip.AddComponent<ScrollRect>();
    Image& wide = MakeImage(strip, "Content", {0, 0, 1500, 240}, {1, 1, 0, 1});
    scroll.Content = wide.gameObject().GetComponent<RectTransform>();
    const Frame frame = Draw();
    EXPECT_EQ(frame.AtCanvas({400, 1000}), (Frame::Pixel{255, 255, 0}));
    // The content runs from 300 to 1800 but the viewport ends at 780, so x = 900 is inside the
    // picture and must still be clipped.
    EXPECT_EQ(frame.AtCanvas({900, 1000}), (Frame::Pixel{0, 0, 0}));
}

TEST_F(DrawingTest, APerspectiveCameraSeesWhatIsInFrontOfIt) {
    GameObject& cameraObject = CreateObject("Camera");
    cameraObject.transform().SetPosition({0, 0, -600});
    Camera& camera = cameraObject.AddComponent<Camera>();
    camera.FieldOfView = 60;
    MeshRenderer& box = CreateObject("Box").AddComponent<MeshRenderer>();
    box.Size = {100, 100, 100};
    box.material.color = {0.1f, 0.8f, 0.1f, 1};
    box.material.emission = 1; // unlit: exactly its colour
    const Frame frame = Draw();
    const Frame::Pixel centre = frame.At(WIDTH / 2, HEIGHT / 2);
    // 0.8 * 255 = 204.
    EXPECT_NEAR(centre.g, 204, 2);
    EXPECT_EQ(frame.At(10, HEIGHT / 2), (Frame::Pixel{0, 0, 0}));
    // Behind the camera nothing shows.
    cameraObject.transform().SetPosition({0, 0, 600});
    // Only the position changed, so the camera still faces +z and the box at the origin is now
    // behind it.
    EXPECT_EQ(Draw().At(WIDTH / 2, HEIGHT / 2), (Frame::Pixel{0, 0, 0}));
}

TEST_F(DrawingTest, AScreenshotIsAPngOfTheFrameWithItsTopRowFirst) {
    GameObject& canvas = MakeCanvas("Canvas");
    MakeImage(canvas, "Top", {0, 960, 1080, 960}, {1, 0, 0, 1});
    Draw();
    // The process id keeps test programs running at the same time from writing the same file.
    const fs::path file = fs::temp_directory_path() / ("vorlix-drawing-" + std::to_string(::getpid()) + ".png");
    ASSERT_TRUE(test::Succeeded(systems.render->SaveScreenshot(*engine, file.string())));
    SDL_Surface* loaded = IMG_Load(file.c_str());
    ASSERT_NE(loaded, nullptr) << IMG_GetError();
    // Converted so that the bytes come in the order red, green, blue, alpha, whatever format the
    // loader chose.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    ASSERT_NE(rgba, nullptr);
    EXPECT_EQ(rgba->w, WIDTH);
    EXPECT_EQ(rgba->h, HEIGHT);
    const auto* px = static_cast<const std::uint8_t*>(rgba->pixels);
    EXPECT_EQ(px[0], 255); // top left: red
    EXPECT_EQ(px[3], 255); // opaque
    // Steps by pitch, not by width * 4, because a surface's rows may be padded.
    const std::uint8_t* last = px + static_cast<size_t>(HEIGHT - 1) * rgba->pitch;
    EXPECT_EQ(last[0], 0); // bottom left: the clear colour
    SDL_FreeSurface(rgba);
    fs::remove(file);
}

TEST_F(DrawingTest, TheDemoSceneDrawsItsPartsAndASteadyFrameAllocatesNothing) {
    content::RegisterContent(*engine);
    engine->SetLoadMode(SceneLoadMode::Immediate);
    ASSERT_TRUE(engine->LoadSceneAsync("demo"));
    Step(30);
    const Frame frame = Draw();
    // The block count, white and bold, at the top centre; the tower under it; the strip at the bottom.
    EXPECT_GT(inkIn(frame, {240, 1380, 600, 210}).count, 100);
    const Camera* camera = Camera::Main(*engine);
    ASSERT_NE(camera, nullptr);
    const Vector2 top = onScreen(*camera, {0, 40 * 5, 0});
    // Four pixels further down, to land on the block rather than on its upper edge.
    const Frame::Pixel block = frame.At(static_cast<int>(top.x), static_cast<int>(top.y) + 4);
    EXPECT_GT(block.r, block.b); // warm stone, not the blue sky

    {
        bench::AllocationCounter counter;
        // Step and not Draw, whose readback fills a new vector. The frames stepped before the
        // counter exists let the scene make its first-time allocations outside the count.
        Step(30);
        EXPECT_EQ(counter.Count(), 0u);
    }
}

} // namespace
} // namespace vorlix::test

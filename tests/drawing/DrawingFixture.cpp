/*
 * Runs the real renderer in one offscreen window per test suite and turns a drawn frame into
 * pixels a test can look up. The suite opens the window, each test installs the presentation of
 * its own engine on it, and Draw steps that engine once and reads the result back. If the window
 * cannot open, the shared pointer stays null, and Draw reports a failure and returns an empty
 * frame.
 */
#include "drawing/DrawingFixture.hpp"

#include "engine/render/Camera.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/Graphic.hpp"

#include <algorithm>
#include <cmath>

namespace vorlix::test {

SdlBackend* DrawingTest::backend = nullptr;

Frame::Pixel Frame::At(int x, int y) const {
    x = std::clamp(x, 0, width - 1);
    y = std::clamp(y, 0, height - 1);
    const std::uint8_t* p = rgba.data() + (static_cast<size_t>(y) * width + x) * 4;
    return {p[0], p[1], p[2]};
}

Frame::Pixel Frame::AtCanvas(Vector2 c) const {
    // A screen of the frame's own size does the conversion, so the result does not depend on the
    // engine's current screen.
    Screen screen;
    screen.SetSize(width, height);
    const Vector2 px = UiSystem::CanvasToScreen(screen, c);
    return At(static_cast<int>(std::floor(px.x)), static_cast<int>(std::floor(px.y)));
}

void DrawingTest::SetUpTestSuite() {
    backend = new SdlBackend();
    WindowConfig config;
    config.width = WIDTH;
    config.height = HEIGHT;
    config.offscreen = true;
    std::string error;
    if (!backend->Open(config, error)) {
        delete backend;
        backend = nullptr;
        FAIL() << "no offscreen GL ES 3.0 window: " << error;
    }
}

void DrawingTest::TearDownTestSuite() {
    delete backend;
    backend = nullptr;
}

DrawingTest::DrawingTest() {
    if (backend) {
        engine->GetScreen().SetSize(WIDTH, HEIGHT);
        systems = Presentation::Install(*engine, backend->Device());
    }
}

// The engine goes first, while the systems and the shared window still exist: members are
// destroyed only after this body.
DrawingTest::~DrawingTest() { engine.reset(); }

Frame DrawingTest::Draw() {
    Frame f;
    if (!backend) {
        ADD_FAILURE() << "no renderer";
        return f;
    }
    Step();
    // EXPECT, because ASSERT cannot be used in a function that returns a value.
    EXPECT_TRUE(backend->Device().ReadPixels(f.width, f.height, f.rgba));
    return f;
}

GameObject& DrawingTest::MakeCanvas(const std::string& name, int sortOrder, bool background) {
    GameObject& c = CreateObject(name);
    Canvas& canvas = c.AddComponent<Canvas>();
    canvas.SortOrder = sortOrder;
    canvas.Background = background;
    c.AddComponent<RectTransform>();
    return c;
}

Image& DrawingTest::MakeImage(GameObject& parent, const std::string& name, Rect rect, Color color) {
    GameObject& o = parent.CreateChild(name);
    o.AddComponent<RectTransform>().Place({0, 0}, {rect.x, rect.y}, {rect.width, rect.height});
    Image& image = o.AddComponent<Image>();
    image.SetColor(color);
    return image;
}

} // namespace vorlix::test

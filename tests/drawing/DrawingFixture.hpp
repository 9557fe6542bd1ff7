#pragma once

#include "engine/backend/Presentation.hpp"
#include "engine/backend/SdlBackend.hpp"
#include "engine/ui/Graphic.hpp"
#include "support/EngineFixture.hpp"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace vorlix::test {

/// A frame read back from the GL renderer, rows top first.
struct Frame {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;

    struct Pixel {
        int r = 0, g = 0, b = 0;
        int Luma() const { return (r * 299 + g * 587 + b * 114) / 1000; }
        friend bool operator==(const Pixel&, const Pixel&) = default;
    };
    /// The pixel at a point in canvas units (origin lower left).
    Pixel AtCanvas(Vector2 canvasPoint) const;
    /// The pixel at drawable coordinates (origin top left).
    Pixel At(int x, int y) const;
};

/// The real renderer on one offscreen window (SDL's offscreen driver, no display needed),
/// shared by the tests of a program; each test gets a fresh engine drawing into it.
class DrawingTest : public EngineFixture {
protected:
    static constexpr int WIDTH = 360;
    static constexpr int HEIGHT = 640;

    static void SetUpTestSuite();
    static void TearDownTestSuite();

    DrawingTest();
    ~DrawingTest() override;

    /// Steps one frame and reads back what it drew.
    Frame Draw();

    GameObject& MakeCanvas(const std::string& name, int sortOrder = 0, bool background = false);
    /// A solid image filling `rect` (canvas units, lower-left corner and size).
    Image& MakeImage(GameObject& parent, const std::string& name, Rect rect, Color color);

    static SdlBackend* backend;
    PresentationSystems systems;
};

} // namespace vorlix::test

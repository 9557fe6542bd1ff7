#include "platform/backend/Presentation.hpp"
#include "platform/backend/SdlBackend.hpp"
#include "platform/render/Camera.hpp"
#include "platform/render/Picture.hpp"
#include "platform/scene/Engine.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/Graphic.hpp"
#include "platform/ui/RectTransform.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace vorlix {
namespace {

struct FirstFrame {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;
    size_t textures = 0;
    int programs = 0;
    // The same scene one frame later, when the first frame's stand-ins are replaced.
    std::vector<std::uint8_t> secondRgba;
    int programsAfterSecond = 0;
};

// A splash-like first frame: a plain card, a rounded glow, a picture from the resources and two
// labels, one too long for its box (set smaller to fit), drawn by a window of its own.
FirstFrame drawFirstFrame(bool deferContext) {
    FirstFrame out;
    SdlBackend window;
    WindowConfig config;
    config.width = 360;
    config.height = 640;
    config.offscreen = true;
    config.deferContext = deferContext;
    std::string error;
    if (!window.Open(config, error)) {
        ADD_FAILURE() << "no offscreen window: " << error;
        return out;
    }
    Engine::RegisterScene("DeferredContextMain", [](Scene& scene) {
        GameObject& card = scene.CreateObject("Card");
        card.AddComponent<Canvas>();
        card.AddComponent<RectTransform>();
        const auto place = [&card](const char* name, Rect r) -> GameObject& {
            GameObject& o = card.CreateChild(name);
            o.AddComponent<RectTransform>().Place({0, 0}, {r.x, r.y}, {r.width, r.height});
            return o;
        };
        place("Fill", {0, 0, 1080, 1920}).AddComponent<Image>().SetColor({0.08f, 0.11f, 0.19f, 1});
        Image& glow = place("Glow", {160, 760, 760, 760}).AddComponent<Image>();
        glow.SetColor({0.19f, 0.25f, 0.42f, 0.55f});
        glow.CornerRadius = 380;
        Image& logo = place("Logo", {240, 840, 600, 600}).AddComponent<Image>();
        logo.SetSprite(Picture::Load("ui/splash/logo"));
        logo.PreserveAspect = true;
        Text& name = place("Name", {40, 400, 1000, 240}).AddComponent<Text>();
        name.SetText("VORLIX");
        name.FontSize = 200;
        name.Bold = true;
        Text& note = place("Note", {100, 150, 300, 100}).AddComponent<Text>();
        note.SetText("a long line of words that cannot fit in this box");
        note.FontSize = 120;
    });
    {
        Engine engine;
        engine.LoadMainScene("DeferredContextMain");
        Presentation::Install(engine, window.Device());
        engine.Step(1, 0.02f);
        EXPECT_FALSE(window.Failed());
        EXPECT_TRUE(window.Device().ReadPixels(out.width, out.height, out.rgba));
        out.textures = window.Renderer().TextureCount();
        out.programs = window.Renderer().ProgramCount();
        engine.Step(1, 0.02f);
        int w = 0, h = 0;
        EXPECT_TRUE(window.Device().ReadPixels(w, h, out.secondRgba));
        out.programsAfterSecond = window.Renderer().ProgramCount();
    }
    Picture::TrimCache();
    return out;
}

TEST(DeferredContext, AContextMadeAtTheFirstFrameDrawsItAsOneMadeAtOnce) {
    const FirstFrame atOnce = drawFirstFrame(false);
    const FirstFrame deferred = drawFirstFrame(true);
    ASSERT_GT(atOnce.width, 0);
    EXPECT_EQ(deferred.width, atOnce.width);
    EXPECT_EQ(deferred.height, atOnce.height);
    // The logo was decoded before there was a context and uploaded in the same frame.
    EXPECT_EQ(deferred.textures, atOnce.textures);
    EXPECT_GE(deferred.textures, 1u);
    EXPECT_TRUE(deferred.rgba == atOnce.rgba) << "the first frames differ";
}

TEST(DeferredContext, TheFirstFrameDrawsPlainColoursWithThePictureProgramAndTheSamePixels) {
    const FirstFrame frames = drawFirstFrame(false);
    ASSERT_GT(frames.width, 0);
    // Pictures and labels, and the rounded glow: no program of its own for the plain card.
    EXPECT_EQ(frames.programs, 2);
    // The next frame has the plain-colour program, and the card looks the same with it.
    EXPECT_EQ(frames.programsAfterSecond, 3);
    EXPECT_TRUE(frames.secondRgba == frames.rgba) << "the plain colours differ between the two programs";
}

} // namespace
} // namespace vorlix

/*
 * Draws the first two frames of a scene in a window of its own and records their pixels along with
 * the renderer's texture and program counts. The scene is registered and loaded before the
 * presentation is installed, so its pictures are requested before anything can draw. The engine is
 * then stepped until a shader program exists, which is taken as the sign that a frame has drawn.
 */
#include "FirstFrames.hpp"

#include "engine/backend/Presentation.hpp"
#include "engine/pictures/Picture.hpp"
#include "engine/scene/Engine.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/Graphic.hpp"
#include "engine/ui/RectTransform.hpp"

#include <gtest/gtest.h>

#include <string>

namespace vorlix::test {

namespace {
constexpr const char* SCENE = "FirstFramesMain";
// Ends the wait when nothing ever draws; framesBeforeFirst then stops at this number.
constexpr int MAX_FRAMES_BEFORE_FIRST = 50;

void registerScene(Engine& engine) {
    engine.RegisterScene(SCENE, [](Scene& scene) {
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
        // Half of the 760-unit side, which makes the square a circle. Its centre, (540, 1140), is
        // also the logo's.
        glow.CornerRadius = 380;
        Image& logo = place("Logo", {240, 840, 600, 600}).AddComponent<Image>();
        logo.SetSprite(Picture::Load(logo.gameObject().GetEngine(), "ui/splash/logo"));
        logo.PreserveAspect = true;
        Text& name = place("Name", {40, 400, 1000, 240}).AddComponent<Text>();
        name.SetText("VORLIX");
        name.FontSize = 200;
        name.Bold = true;
        Text& note = place("Note", {100, 150, 300, 100}).AddComponent<Text>();
        note.SetText("a long line of words that cannot fit in this box");
        note.FontSize = 120;
    });
}
} // namespace

FirstFrames DrawFirstFrames(WindowConfig config, const char* scene, SceneRegistration registerOther,
                            bool decodeBehind) {
    FirstFrames out;
    // Declared outside the engine's block, so the window outlives the engine that draws into it.
    SdlBackend window;
    config.width = 360;
    config.height = 640;
    config.offscreen = true;
    std::string error;
    if (!window.Open(config, error)) {
        ADD_FAILURE() << "no offscreen window: " << error;
        return out;
    }
    {
        Engine engine;
        window.SetScreen(engine.GetScreen());
        PicturePtr big;
        if (decodeBehind) {
            // Switched on before the load, and the big picture is requested before the scene's
            // own, so the logo has to queue behind it.
            PictureCache::Of(engine).SetBackgroundDecoding(true);
            big = Picture::Load(engine, "locations/night/foreground");
            EXPECT_NE(big, nullptr);
        }
        if (registerOther) {
            registerOther(engine);
        } else {
            registerScene(engine);
        }
        engine.LoadMainScene(scene ? scene : SCENE);
        Presentation::Install(engine, window.Device());
        engine.Step(1, 0.02f);
        while (window.Renderer().ProgramCount() == 0 && out.framesBeforeFirst < MAX_FRAMES_BEFORE_FIRST) {
            ++out.framesBeforeFirst;
            engine.Step(1, 0.02f);
        }
        EXPECT_FALSE(window.Failed());
        EXPECT_TRUE(window.Device().ReadPixels(out.width, out.height, out.first));
        // Read before the next step, since the second frame may add programs of its own.
        out.texturesAfterFirst = window.Renderer().TextureCount();
        out.programsAfterFirst = window.Renderer().ProgramCount();
        engine.Step(1, 0.02f);
        // The second readback gets its own size variables, leaving the first frame's width and
        // height in the result.
        int w = 0, h = 0;
        EXPECT_TRUE(window.Device().ReadPixels(w, h, out.second));
        out.programsAfterSecond = window.Renderer().ProgramCount();
        out.keptPrograms = window.Renderer().KeptProgramCount();
    }
    return out;
}

} // namespace vorlix::test

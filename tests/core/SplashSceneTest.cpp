/*
 * Runs the splash in simulated time, from its first active frame to its completion. The splash
 * asks for a fade over the SplashEvents bus, a FadeToBlack on a separate object carries it out,
 * and its completion lets the splash raise OnSplashCompleted, which the probe records. The fixture
 * registers the content and subscribes the probe before any test loads the scene. The tests cover
 * the timing, how long the black canvas lives, an unload during the fade and a missing fade.
 */
#include "core/splash/SplashScene.hpp"
#include "content/Content.hpp"
#include "core/events/SplashEvents.hpp"
#include "core/splash/FadeToBlack.hpp"
#include "core/timer/Timer.hpp"
#include "engine/ui/Canvas.hpp"
#include "support/EngineFixture.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace vorlix {
namespace {

// Keeps the engine time of each raise, so the size of the list tells how often the splash
// completed.
struct SplashProbe {
    Engine* engine = nullptr;
    std::vector<double> times;
    void OnSplashCompleted() { times.push_back(engine->Time().time); }
};

class SplashSceneTest : public test::EngineFixture {
protected:
    SplashSceneTest() {
        content::RegisterContent(*engine);
        probe.engine = engine.get();
        SplashEvents::Of(*engine).OnSplashCompleted.Subscribe(&probe, &SplashProbe::OnSplashCompleted);
    }
    // The probe and the engine are both still alive in this body, as members and base are
    // destroyed after it; the bus must not keep a pointer to the probe.
    ~SplashSceneTest() override {
        SplashEvents::Of(*engine).OnSplashCompleted.Unsubscribe(&probe, &SplashProbe::OnSplashCompleted);
    }
    // Loads the splash and runs the frame in which it first becomes active; returns that time.
    double loadSplash() {
        // Immediate loading puts the splash in place for the very next step; the mode is then set
        // to NextFrame for whatever the test loads later.
        engine->SetLoadMode(SceneLoadMode::Immediate);
        engine->LoadSceneAsync("Splash");
        engine->SetLoadMode(SceneLoadMode::NextFrame);
        Step(1, DT);
        return Now();
    }
    static constexpr float DT = 0.01f;
    SplashProbe probe;
    // The main scene's fade, which the splash asks for.
    GameObject& fader = CreateObject("Main");
    // Members are initialized in the order they are declared, so fader must stand above this line.
    FadeToBlack& fade = fader.AddComponent<FadeToBlack>();
};

TEST_F(SplashSceneTest, SplashCompletesOnceAbout2Point4SecondsAfterItFirstBecameActive) {
    const double started = loadSplash();
    // The two steps bracket the expected 2.4 seconds: nothing at 2.35, one completion by 2.45. The
    // tolerance below is one frame of 0.01 seconds, plus a little for rounding.
    StepSeconds(2.35, DT);
    EXPECT_TRUE(probe.times.empty());
    StepSeconds(0.1, DT);
    ASSERT_EQ(probe.times.size(), 1u);
    EXPECT_NEAR(probe.times[0] - started, 2.4, DT + 1e-6);

    // A later fade raises OnFadeToBlackCompleted again; the splash has stopped listening.
    SplashEvents::Of(*engine).TriggerFadeToBlackCompleted();
    SplashEvents::Of(*engine).TriggerFadeToBlackStart(false);
    StepSeconds(1.0, DT);
    EXPECT_EQ(probe.times.size(), 1u);
}

TEST_F(SplashSceneTest, BlackCanvasOutlivesTheSplashUntilTheNextScreenHidesIt) {
    loadSplash();
    StepSeconds(2.5, DT);
    // Held as a Ref, which can still be asked whether the object lives after the scene is
    // unloaded.
    const Ref<GameObject> black = fade.CanvasObject();
    ASSERT_TRUE(black.IsAlive());
    EXPECT_FLOAT_EQ(black->GetComponent<CanvasGroup>()->Alpha, 1.0f);
    engine->UnloadSceneAsync("Splash");
    Step(2, DT);
    ASSERT_TRUE(black.IsAlive()) << "no frame shows the backdrop alone while the title loads";
    EXPECT_FLOAT_EQ(black->GetComponent<CanvasGroup>()->Alpha, 1.0f);
    SplashEvents::Of(*engine).TriggerHideFadeToBlack();
    // No step comes between the raise and this check, so the canvas must be hidden within the
    // raise itself.
    EXPECT_FLOAT_EQ(black->GetComponent<CanvasGroup>()->Alpha, 0.0f);
}

TEST_F(SplashSceneTest, SplashUnloadedDuringTheFadeLeavesNoHandlerBehind) {
    SplashEvents& bus = SplashEvents::Of(*engine);
    const std::size_t before = bus.OnFadeToBlackCompleted.Count();
    loadSplash();
    // Falls short of the 2.4 seconds at which the splash completes, so it is still waiting for the
    // fade when it is unloaded.
    StepSeconds(2.2, DT);
    EXPECT_EQ(bus.OnFadeToBlackCompleted.Count(), before + 1) << "listening for the fade";
    engine->UnloadSceneAsync("Splash");
    Step(1, DT);
    EXPECT_EQ(bus.OnFadeToBlackCompleted.Count(), before);
    // Raised by hand in place of the fade; a handler left behind would complete the splash and
    // show up in the probe.
    bus.TriggerFadeToBlackCompleted();
    EXPECT_TRUE(probe.times.empty());
}

TEST_F(SplashSceneTest, WithoutAFadeTheSplashStaysOnScreen) {
    engine->Destroy(&fader);
    // The step comes before the load, so that the fade is gone when the splash starts.
    Step(1, DT);
    engine->RegisterScene("SplashWithoutFade", [](Scene& scene) {
        GameObject& root = scene.CreateObject("SplashScene");
        root.AddComponent<Timer>();
        root.AddComponent<SplashScene>();
    });
    engine->LoadSceneAsync("SplashWithoutFade");
    // More than twice the usual 2.4 seconds, so a splash that completed without an answer would
    // have done so by now.
    StepSeconds(5.0, DT);
    EXPECT_TRUE(probe.times.empty());
    EXPECT_NE(engine->Find("SplashScene"), nullptr);
}

} // namespace
} // namespace vorlix

/*
 * Drives a FadeToBlack component through the splash events and checks how its alpha moves, when it
 * reports completion and what becomes of its canvas. The fixture subscribes a probe that notes the
 * engine time of each completion, and the tests read the component's state between steps of 0.1
 * seconds.
 */
#include "core/splash/FadeToBlack.hpp"
#include "content/Content.hpp"
#include "core/events/SplashEvents.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/Graphic.hpp"
#include "support/EngineFixture.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <vector>

namespace vorlix {
namespace {

using ::testing::ElementsAre;
using ::testing::FloatEq;

struct CompletionProbe {
    Engine* engine = nullptr;
    std::vector<double> times;
    void OnFadeToBlackCompleted() { times.push_back(engine->Time().time); }
};

class FadeToBlackTest : public test::EngineFixture {
protected:
    // The component and probe below are already built when this body runs, so content is
    // registered after the component is added but before a test starts a fade.
    FadeToBlackTest() {
        content::RegisterContent(*engine);
        probe.engine = engine.get();
        SplashEvents::Of(*engine).OnFadeToBlackCompleted.Subscribe(&probe, &CompletionProbe::OnFadeToBlackCompleted);
    }
    // The probe is destroyed before the engine, which belongs to the base class, so it has to
    // leave the bus here.
    ~FadeToBlackTest() override {
        SplashEvents::Of(*engine).OnFadeToBlackCompleted.Unsubscribe(&probe, &CompletionProbe::OnFadeToBlackCompleted);
    }
    float alpha() const { return fade.GetCanvasGroup()->Alpha; }
    // One frame per fade step.
    void step() { Step(1, 0.1f); }

    GameObject& holder = CreateObject("Fader");
    FadeToBlack& fade = holder.AddComponent<FadeToBlack>();
    CompletionProbe probe;
};

TEST_F(FadeToBlackTest, AlphaGrowsInWideningStepsAndCompletionComesOnceTheScreenIsBlack) {
    SplashEvents::Of(*engine).TriggerFadeToBlackStart(false);
    ASSERT_NE(fade.CanvasObject(), nullptr);
    EXPECT_EQ(fade.CanvasObject()->Parent(), &holder);
    std::vector<float> alphas{alpha()};
    for (int i = 0; i < 4; ++i) {
        step();
        alphas.push_back(alpha());
    }
    // Each step adds a tenth more than the one before: 0.1, 0.2, 0.3 and 0.4 add up to 1.0 on the
    // fourth step, at 0.4 seconds.
    EXPECT_THAT(alphas, ElementsAre(FloatEq(0.0f), FloatEq(0.1f), FloatEq(0.3f), FloatEq(0.6f), FloatEq(1.0f)));
    ASSERT_EQ(probe.times.size(), 1u) << "complete in the step that made it black, not half a second later";
    EXPECT_NEAR(probe.times[0], 0.4, 1e-6);
    for (int i = 0; i < 5; ++i) step();
    EXPECT_EQ(probe.times.size(), 1u);
    EXPECT_EQ(engine->RoutineCount(), 0u) << "the routine ends the step after completing";
    EXPECT_FLOAT_EQ(alpha(), 1.0f);
    EXPECT_NE(fade.CanvasObject(), nullptr) << "the black stays";
}

TEST_F(FadeToBlackTest, FadeThatDestroysOnCompleteRemovesItsCanvas) {
    SplashEvents::Of(*engine).TriggerFadeToBlackStart(true);
    // Unlike a raw pointer, the Ref can still be asked about its object after that has been
    // destroyed.
    const Ref<GameObject> canvas = fade.CanvasObject();
    for (int i = 0; i < 9; ++i) step();
    EXPECT_EQ(probe.times.size(), 1u);
    EXPECT_FALSE(canvas.IsAlive());
    step();
    EXPECT_EQ(holder.ChildCount(), 0u);
}

// The first canvas stays alive beside the new one, so only a Ref taken before the second start
// still leads to it.
TEST_F(FadeToBlackTest, SecondStartDuringAFadeMakesASecondCanvasThatTheFieldsFollow) {
    SplashEvents::Of(*engine).TriggerFadeToBlackStart(false);
    step();
    const Ref<GameObject> first = fade.CanvasObject();
    SplashEvents::Of(*engine).TriggerFadeToBlackStart(false);
    EXPECT_EQ(holder.ChildCount(), 2u);
    EXPECT_NE(fade.CanvasObject(), first.Get());
    EXPECT_TRUE(first.IsAlive());
    EXPECT_EQ(fade.GetCanvasGroup(), fade.CanvasObject()->GetComponent<CanvasGroup>());
}

TEST_F(FadeToBlackTest, HideMakesTheCanvasClearWithoutStoppingTheFade) {
    SplashEvents::Of(*engine).TriggerHideFadeToBlack(); // before any fade: nothing to hide
    SplashEvents::Of(*engine).TriggerFadeToBlackStart(false);
    for (int i = 0; i < 3; ++i) step();
    SplashEvents::Of(*engine).TriggerHideFadeToBlack();
    EXPECT_FLOAT_EQ(alpha(), 0.0f);
    EXPECT_NE(fade.CanvasObject(), nullptr);
    // Three steps had brought alpha to 0.6 before it was hidden. The fourth adds its 0.4 to the
    // zero now there, giving 0.4 instead of 1.0.
    step();
    EXPECT_FLOAT_EQ(alpha(), 0.4f) << "the running fade adds its next step";
}

TEST_F(FadeToBlackTest, BlackCanvasTemplateCoversTheScreenInBlackAboveTheScreens) {
    SplashEvents::Of(*engine).TriggerFadeToBlackStart(false);
    GameObject* canvas = fade.CanvasObject();
    ASSERT_NE(canvas->GetComponent<Canvas>(), nullptr);
    EXPECT_TRUE(canvas->GetComponent<Canvas>()->Overlay) << "drawn over every screen";
    const Image* black = canvas->GetComponentInChildren<Image>(true);
    ASSERT_NE(black, nullptr);
    EXPECT_EQ(black->GetColor(), Color::Black());
}

TEST_F(FadeToBlackTest, DestroyedFadeLeavesTheBus) {
    SplashEvents& bus = SplashEvents::Of(*engine);
    // Counts are taken beforehand and compared by difference, so other subscribers to these events
    // would not disturb the test.
    const std::size_t starts = bus.OnFadeToBlackStart.Count();
    const std::size_t hides = bus.OnHideFadeToBlack.Count();
    engine->Destroy(&holder);
    Step();
    EXPECT_EQ(bus.OnFadeToBlackStart.Count(), starts - 1);
    EXPECT_EQ(bus.OnHideFadeToBlack.Count(), hides - 1);
}

} // namespace
} // namespace vorlix

#include "core/splash/SplashScene.hpp"

#include "core/events/SplashEvents.hpp"
#include "core/timer/Timer.hpp"
#include "platform/browser/BootScreen.hpp"

#include <algorithm>
#include <cmath>

namespace vorlix {

void SplashScene::Start() {
    Timer* timer = GetComponent<Timer>();
    if (!timer) return;
    // In the browser the page has shown the splash's look since the download began: the wait
    // counts from then, so the download and the splash overlap.
    if (const auto shown = BootScreen::SecondsShown()) {
        const double left = std::max(0.0, SPLASH_SCENE_DURATION - *shown);
        timer->StartTimer(static_cast<int>(std::lround(left / Timer::TIMER_STEP)), [this] { onCountDownCompleted(); });
        return;
    }
    timer->StartCountDown(SPLASH_SCENE_DURATION, [this] { onCountDownCompleted(); });
}

void SplashScene::onCountDownCompleted() {
    SplashEvents& bus = SplashEvents::Of(GetEngine());
    listeners.Add(bus.OnFadeToBlackCompleted, this, &SplashScene::OnFadeToBackCompleted);
    bus.TriggerFadeToBlackStart(false);
}

void SplashScene::OnFadeToBackCompleted() {
    SplashEvents& bus = SplashEvents::Of(GetEngine());
    bus.OnFadeToBlackCompleted.Unsubscribe(this, &SplashScene::OnFadeToBackCompleted);
    bus.TriggerSplashCompleted();
}

} // namespace vorlix

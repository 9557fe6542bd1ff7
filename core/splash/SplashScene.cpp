/*
 * Runs the splash as a chain: the countdown ends, the fade is requested, and its completion event
 * reports the splash as over. Without a Timer on this object the chain does not begin.
 */
#include "core/splash/SplashScene.hpp"

#include "core/events/EventCenter.hpp"
#include "core/timer/Timer.hpp"

namespace vorlix {

void SplashScene::Start() {
    if (Timer* timer = GetComponent<Timer>()) {
        timer->StartCountDown(SPLASH_SCENE_DURATION, [this] { onCountDownCompleted(); });
    }
}

void SplashScene::onCountDownCompleted() {
    EventCenter& bus = EventCenter::Instance();
    // Subscribed before the fade is requested, so its completion cannot be missed.
    listeners.Add(bus.OnFadeToBlackCompleted, this, &SplashScene::OnFadeToBackCompleted);
    bus.TriggerFadeToBlackStart(false);
}

void SplashScene::OnFadeToBackCompleted() {
    EventCenter& bus = EventCenter::Instance();
    // Unsubscribed first, so a later fade does not report the splash again.
    bus.OnFadeToBlackCompleted.Unsubscribe(this, &SplashScene::OnFadeToBackCompleted);
    bus.TriggerSplashCompleted();
}

} // namespace vorlix

#include "core/splash/SplashScene.hpp"

#include "core/data/GameData.hpp"
#include "core/data/LocationInfo.hpp"
#include "core/events/SplashEvents.hpp"
#include "core/timer/Timer.hpp"
#include "engine/pictures/Picture.hpp"
#include "platform/browser/BootScreen.hpp"

#include <algorithm>
#include <cmath>

namespace vorlix {

namespace {
// The first frames (the context, the first shaders and physics step, the sound) go by first,
// and the decode ends close enough to the title that its result is still kept for it
// (RenderSystem::UNTAKEN_DECODE_SECONDS).
constexpr int FRAMES_BEFORE_DECODING = 8;
constexpr double DECODE_SECONDS_BEFORE_THE_END = 0.8;
// A frame's share of the decoding.
constexpr double DECODE_MS_PER_FRAME = 8;
} // namespace

void SplashScene::Start() {
    Timer* timer = GetComponent<Timer>();
    if (!timer) return;
    // In the browser the page has shown the splash's look since the download began: the wait
    // counts from then, so the download and the splash overlap.
    if (const auto shown = BootScreen::SecondsShown()) {
        const double left = std::max(0.0, SPLASH_SCENE_DURATION - *shown);
        timer->StartTimer(static_cast<int>(std::lround(left / Timer::TIMER_STEP)), [this] { onCountDownCompleted(); });
        // Without a thread to decode on, the title's backdrop would be decoded in its first
        // frame, after the fade: it is decoded in the wait, a picture a frame.
        StartRoutine(decodeTitleAhead());
        return;
    }
    timer->StartCountDown(SPLASH_SCENE_DURATION, [this] { onCountDownCompleted(); });
}

Routine SplashScene::decodeTitleAhead() {
    for (int i = 0; i < FRAMES_BEFORE_DECODING; ++i) co_await NextFrame{};
    while (BootScreen::SecondsShown().value_or(SPLASH_SCENE_DURATION) <
           SPLASH_SCENE_DURATION - DECODE_SECONDS_BEFORE_THE_END)
        co_await NextFrame{};
    if (!data) co_return;
    const LocationInfo& location = data->CurrentLocationInfo();
    for (const std::string* path : {&location.background, &location.sun, &location.foreground}) {
        if (path->empty()) continue;
        auto picture = Picture::Load(GetEngine(), *path);
        if (!picture) continue;
        ahead.push_back(picture);
        while (!picture->DecodeAhead(DECODE_MS_PER_FRAME)) co_await NextFrame{};
        co_await NextFrame{};
    }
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

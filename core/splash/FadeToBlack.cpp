/*
 * Fades the screen to black on a bus event. Each start event makes a new canvas, sets it
 * transparent and runs a timed routine that darkens it and announces the end on the bus.
 */
#include "core/splash/FadeToBlack.hpp"

#include "core/events/EventCenter.hpp"
#include "platform/scene/Engine.hpp"
#include "platform/ui/Canvas.hpp"

#include <algorithm>
#include <string>

namespace vorlix {

void FadeToBlack::Awake() {
    eventCenter = &EventCenter::Instance();
    listeners.Add(eventCenter->OnHideFadeToBlack, this, &FadeToBlack::OnHideFadeToBlack);
    listeners.Add(eventCenter->OnFadeToBlackStart, this, &FadeToBlack::OnFadeToBlackStart);
}

void FadeToBlack::OnDestroy() { listeners.Clear(); }

void FadeToBlack::OnFadeToBlackStart(bool isDestroyedOnComplete) {
    GameObject* canvas = GetEngine().Instantiate(std::string(TEMPLATE_PATH), &gameObject());
    canvasObject = canvas;
    canvasGroup = canvas ? canvas->GetComponentInChildren<CanvasGroup>(true) : nullptr;
    if (CanvasGroup* group = canvasGroup.Get()) group->Alpha = START_ALPHA;
    StartRoutine(fade(isDestroyedOnComplete));
}

// Makes the latest canvas transparent again but leaves the object in place.
void FadeToBlack::OnHideFadeToBlack() {
    if (CanvasGroup* group = canvasGroup.Get()) group->Alpha = START_ALPHA;
}

Routine FadeToBlack::fade(bool isDestroyedOnComplete) {
    // Float on purpose: ten additions of 0.1f reach 0.90000007, just above END_ALPHA - 0.1f
    // (0.89999998), which is what ends the fade at its tenth step.
    float f = 0.0f;
    for (;;) {
        // Reached one wait after the completion step, when f has gone from 1 to 1.1.
        if (f > END_ALPHA) co_return;
        // f is added to the alpha already reached, so the steps grow: 0, 0.1, 0.3, 0.6, then about
        // 1 at the fifth step. The clamp holds it there until completion.
        if (CanvasGroup* group = canvasGroup.Get()) group->Alpha = std::clamp(group->Alpha + f, 0.0f, 1.0f);
        if (f > END_ALPHA - 0.1f) f = END_ALPHA;
        if (f == END_ALPHA) {
            if (isDestroyedOnComplete) GetEngine().Destroy(canvasObject.Get());
            EventCenter::Instance().TriggerFadeToBlackCompleted();
        }
        co_await WaitSeconds{0.1};
        f = f + delayIncrement;
    }
}

} // namespace vorlix

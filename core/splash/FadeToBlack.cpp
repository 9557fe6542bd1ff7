/*
 * Fades the screen to black when asked over the splash events. A start event creates the canvas
 * and launches a routine that raises its alpha step by step, then announces completion. The canvas
 * and its group are held as references that are asked again at each use, since either may be gone
 * by then.
 */
#include "core/splash/FadeToBlack.hpp"

#include "core/events/SplashEvents.hpp"
#include "engine/scene/Engine.hpp"
#include "engine/ui/Canvas.hpp"

#include <algorithm>
#include <string>

namespace vorlix {

void FadeToBlack::Awake() {
    eventCenter = &SplashEvents::Of(GetEngine());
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

void FadeToBlack::OnHideFadeToBlack() {
    // Only makes the canvas transparent; the object itself stays.
    if (CanvasGroup* group = canvasGroup.Get()) group->Alpha = START_ALPHA;
}

Routine FadeToBlack::fade(bool isDestroyedOnComplete) {
    // The steps widen (alpha 0, 0.1, 0.3, 0.6, 1.0) and the fade is complete the moment the
    // screen is black, 0.4 s after the start: waiting longer would only show a black screen.
    float f = 0.0f;
    for (;;) {
        // Fetched anew after each wait, because the canvas may have been destroyed in between.
        CanvasGroup* group = canvasGroup.Get();
        if (group) group->Alpha = std::clamp(group->Alpha + f, START_ALPHA, END_ALPHA);
        // A missing group ends the fade at once but still raises the completion event, so whoever
        // waits for it is not left hanging.
        if (!group || group->Alpha >= END_ALPHA) {
            if (isDestroyedOnComplete) GetEngine().Destroy(canvasObject.Get());
            SplashEvents::Of(GetEngine()).TriggerFadeToBlackCompleted();
            co_return;
        }
        co_await WaitSeconds{0.1};
        // The increments run 0, 0.1, 0.2, 0.3, 0.4, and their running sum is the alpha.
        f = f + delayIncrement;
    }
}

} // namespace vorlix

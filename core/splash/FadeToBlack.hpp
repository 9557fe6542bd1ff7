#pragma once

#include "core/events/Subscriptions.hpp"
#include "engine/scene/Component.hpp"
#include "engine/scene/Object.hpp"

#include <string_view>

namespace vorlix {

class CanvasGroup;
struct SplashEvents;

/// On request over the bus, lays the black canvas over the screen (a child of this object)
/// and raises its alpha to full black in growing 0.1-second steps, then raises
/// OnFadeToBlackCompleted: at the fifth step, 0.4 s after the start, as soon as it is black
/// (the screen that follows fades in from there).
class FadeToBlack : public Component {
public:
    static constexpr float START_ALPHA = 0.0f;
    static constexpr float END_ALPHA = 1.0f;
    static constexpr std::string_view TEMPLATE_PATH = "effects/fade-to-black-canvas";

    void OnFadeToBlackStart(bool isDestroyedOnComplete);
    void OnHideFadeToBlack();

    /// The canvas of the latest fade and its group (null before the first fade or once destroyed).
    GameObject* CanvasObject() const { return canvasObject.Get(); }
    CanvasGroup* GetCanvasGroup() const { return canvasGroup.Get(); }

protected:
    void Awake() override;
    /// Leaves the bus.
    void OnDestroy() override;

private:
    Routine fade(bool isDestroyedOnComplete);

    Ref<GameObject> canvasObject;
    Ref<CanvasGroup> canvasGroup;
    SplashEvents* eventCenter = nullptr;
    Subscriptions listeners;
    float delayIncrement = 0.1f;
};

} // namespace vorlix

#pragma once

#include "engine/scene/ActiveList.hpp"
#include "engine/scene/Component.hpp"
#include "engine/scene/Screen.hpp"

namespace vorlix {

/// Root of a UI tree. Its rectangle is the whole screen in reference units: 1080 wide (or
/// 1920 high, whichever fits the window's aspect), scaled to the window's pixels.
class Canvas : public Component {
public:
    static constexpr float REFERENCE_WIDTH = 1080;
    static constexpr float REFERENCE_HEIGHT = 1920;
    /// Canvases draw in ascending order; Background canvases draw before the 3D world.
    int SortOrder = 0;
    bool Background = false;
    /// Overlay canvases (the fade, a full-screen advert) draw after every other canvas, in
    /// their own SortOrder, and take taps first.
    bool Overlay = false;
    /// Margins (reference units) that content anchored with RectTransform keeps clear of; layouts read it.
    static constexpr float SAFE_MARGIN = 48;

    /// Canvas size in reference units on `screen`.
    static Vector2 Size(const Screen& screen);
    /// Screen pixels per reference unit on `screen`.
    static float ScaleFactor(const Screen& screen);

protected:
    /// Lists it with the engine's active Canvass while it is active and enabled.
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class ActiveList<Canvas>;
    size_t activeSlot = 0;
};

/// Multiplies the alpha of everything below it; at alpha 0 (or with BlocksRaycasts off)
/// its subtree also takes no taps. Interactable false makes buttons below it refuse presses.
class CanvasGroup : public Component {
public:
    CanvasGroup() : Component(EngineKind::CanvasGroup) {}
    float Alpha = 1;
    bool Interactable = true;
    bool BlocksRaycasts = true;
};

} // namespace vorlix

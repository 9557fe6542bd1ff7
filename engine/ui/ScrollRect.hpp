#pragma once

#include "engine/ui/RectTransform.hpp"

namespace vorlix {

/// A viewport that shows part of a larger content rectangle, moved by drag (with inertia)
/// and the mouse wheel, clipped to the viewport.
class ScrollRect : public Component {
public:
    ScrollRect() : Component(EngineKind::ScrollRect) {}
    RectTransform* Content = nullptr;
    RectTransform* Viewport = nullptr;
    bool Horizontal = true;
    bool Vertical = false;
    bool Inertia = true;
    float DecelerationRate = 0.135f; ///< velocity kept per second when released
    float ScrollSensitivity = 60;    ///< reference units per wheel notch

    /// 0..1 along each scrolling axis (0 = left / bottom).
    Vector2 NormalizedPosition() const;
    void SetNormalizedPosition(Vector2 position);
    Vector2 Velocity{0, 0}; ///< viewport units per second, while gliding after a drag

    // --- driven by input (the pointer and the wheel) ---
    /// Moves the content with the pointer by `canvasDelta` (canvas units) over `dt` seconds.
    void Drag(Vector2 canvasDelta, float dt);
    /// The pointer let go: the content glides on with its last velocity (when Inertia).
    void EndDrag();
    /// Wheel notches (y up = away from the user); a one-axis view takes either wheel axis.
    void Scroll(Vector2 notches);
    /// One frame of gliding.
    void StepInertia(float dt);

    /// The content's rectangle in the viewport's local space, and the viewport's own rectangle.
    Rect ContentInViewport() const;
    Rect ViewportRect() const;

private:
    RectTransform* viewportOrSelf() const;
    /// Moves the content by a viewport-space offset, kept inside the scrolling range; returns the move made.
    Vector2 moveContent(Vector2 delta);

    bool dragging = false;
};

} // namespace vorlix

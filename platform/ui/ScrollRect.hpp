#pragma once

#include "platform/ui/RectTransform.hpp"

namespace vorlix {

/// A viewport that shows part of a larger content rectangle, moved by drag (with inertia)
/// and the mouse wheel, clipped to the viewport.
class ScrollRect : public Component {
public:
    RectTransform* Content = nullptr;
    RectTransform* Viewport = nullptr;
    bool Horizontal = true;
    bool Vertical = false;
    bool Inertia = true;
    float DecelerationRate = 0.135f; ///< velocity kept per second when released
    float ScrollSensitivity = 60;     ///< reference units per wheel notch

    /// 0..1 along each scrolling axis (0 = left / bottom).
    Vector2 NormalizedPosition() const;
    void SetNormalizedPosition(Vector2 position);
    Vector2 Velocity{0, 0};
};

} // namespace vorlix

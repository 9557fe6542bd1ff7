#pragma once

#include "engine/scene/Component.hpp"

namespace vorlix {

/// A rectangle: position of the lower-left corner and size.
struct Rect {
    float x = 0, y = 0, width = 0, height = 0;
    float xMax() const { return x + width; }
    float yMax() const { return y + height; }
    Vector2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    bool Contains(Vector2 p) const { return p.x >= x && p.x <= xMax() && p.y >= y && p.y <= yMax(); }
    friend bool operator==(const Rect&, const Rect&) = default;
};

/// The axis-aligned box around rectangle `r` of the x-y plane once mapped through `m`.
Rect TransformedBounds(const Matrix4& m, const Rect& r);

/// Placement of a UI element inside its parent's rectangle, in reference-canvas units
/// (1080 x 1920, y up). Anchors are fractions of the parent rectangle; the element's
/// rectangle spans its anchors plus SizeDelta and sits at AnchoredPosition from them,
/// measured to its Pivot. Layout writes the object's local position (the pivot relative
/// to the parent's pivot), so transform positions of UI objects are canvas units.
class RectTransform : public Component {
public:
    RectTransform() : Component(EngineKind::RectTransform) {}
    Vector2 AnchorMin{0.5f, 0.5f};
    Vector2 AnchorMax{0.5f, 0.5f};
    Vector2 Pivot{0.5f, 0.5f};
    Vector2 AnchoredPosition{0, 0};
    Vector2 SizeDelta{100, 100};

    /// Convenience: fixed size at a point of the parent (anchor = pivot = `anchor`).
    void Place(Vector2 anchor, Vector2 position, Vector2 size);
    /// Convenience: stretch over the parent with insets (left, bottom, right, top).
    void Stretch(float left = 0, float bottom = 0, float right = 0, float top = 0);

    /// The element's own rectangle relative to its pivot (x, y = -pivot * size).
    Rect GetRect() const;
    /// Recomputes this element's placement (and its parents') at once, from the parents' rectangles.
    void ForceUpdateRectTransforms();
    /// The four corners in world (canvas) space: lower left, upper left, upper right, lower right.
    void GetWorldCorners(Vector3 corners[4]) const;
    /// The rectangle in world (canvas) space.
    Rect WorldRect() const;

private:
    friend class UiLayout;
    Rect rect; // last computed, relative to the pivot
    // The local position layout last wrote: a different one was set from outside (a scroll
    // placement, a script) and moves AnchoredPosition by the difference.
    Vector2 writtenLocal{0, 0};
    bool placed = false;
};

} // namespace vorlix

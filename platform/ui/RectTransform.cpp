/*
 * Stores how a UI element is anchored and answers queries about the rectangle that layout gives
 * it. Place and Stretch only write the anchor fields; they run no layout themselves. The corner
 * and bounds queries go through GetRect, so they too get a layout first when the element has none
 * yet.
 */
#include "platform/ui/RectTransform.hpp"

#include "platform/ui/UiLayout.hpp"

#include <algorithm>

namespace vorlix {

void RectTransform::Place(Vector2 anchor, Vector2 position, Vector2 size) {
    AnchorMin = anchor;
    AnchorMax = anchor;
    Pivot = anchor;
    AnchoredPosition = position;
    SizeDelta = size;
}

void RectTransform::Stretch(float left, float bottom, float right, float top) {
    AnchorMin = {0, 0};
    AnchorMax = {1, 1};
    Pivot = {0.5f, 0.5f};
    // Margins of 10 on the left and 30 on the right give a width delta of -40 and, below, an x
    // position of -10.
    SizeDelta = {-(left + right), -(bottom + top)};
    AnchoredPosition = {(left - right) * 0.5f, (bottom - top) * 0.5f};
}

Rect RectTransform::GetRect() const {
    // Before the first layout pass (an element made this frame) the rectangle is worked out now.
    if (!placed) UiLayout::ForceUpdate(const_cast<GameObject&>(gameObject()));
    return rect;
}

void RectTransform::ForceUpdateRectTransforms() { UiLayout::ForceUpdate(gameObject()); }

void RectTransform::GetWorldCorners(Vector3 corners[4]) const {
    const Rect r = GetRect();
    const Matrix4 m = transform().LocalToWorldMatrix();
    const Vector4 local[4] = {
        {r.x, r.y, 0, 1}, {r.x, r.yMax(), 0, 1}, {r.xMax(), r.yMax(), 0, 1}, {r.xMax(), r.y, 0, 1}};
    for (int i = 0; i < 4; ++i) corners[i] = Vector3(m * local[i]);
}

Rect RectTransform::WorldRect() const {
    Vector3 c[4];
    GetWorldCorners(c);
    // All four corners are compared because a rotated element can have its extremes at any of
    // them.
    float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
    for (int i = 1; i < 4; ++i) {
        x0 = std::min(x0, c[i].x);
        x1 = std::max(x1, c[i].x);
        y0 = std::min(y0, c[i].y);
        y1 = std::max(y1, c[i].y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

} // namespace vorlix

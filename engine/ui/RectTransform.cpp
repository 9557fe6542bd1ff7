/*
 * Stores how a UI element is placed and maps its rectangle into other spaces. The setters only
 * write fields; a layout pass turns them into the cached rectangle, so GetRect shows a change only
 * after the next pass or a forced update.
 */
#include "engine/ui/RectTransform.hpp"

#include "engine/ui/internal/UiLayout.hpp"

#include <algorithm>

namespace vorlix {

// Maps all four corners because a rotation or mirroring can make any of them the outermost; a
// rotated rectangle gets a box larger than itself.
Rect TransformedBounds(const Matrix4& m, const Rect& r) {
    const Vector2 corners[4] = {{r.x, r.y}, {r.x, r.yMax()}, {r.xMax(), r.yMax()}, {r.xMax(), r.y}};
    Vector2 lo(1e30f), hi(-1e30f);
    for (const Vector2& c : corners) {
        const Vector2 p(m * Vector4(c, 0, 1));
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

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
    // Insets of 10 left and 30 right give a width delta of -40 and an x position of -10: the
    // centred pivot moves by half the difference.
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

Rect RectTransform::WorldRect() const { return TransformedBounds(transform().LocalToWorldMatrix(), GetRect()); }

} // namespace vorlix

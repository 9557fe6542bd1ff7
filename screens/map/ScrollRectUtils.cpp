#include "screens/map/ScrollRectUtils.hpp"

#include "engine/scene/GameObject.hpp"
#include "engine/scene/Transform.hpp"
#include "engine/ui/ScrollRect.hpp"

namespace vorlix {

namespace {
// The layout keeps a local position written from outside (it folds it into the anchored
// position on its next pass), so this is all a move takes.
void setContentPosition(RectTransform& content, Vector2 p) { content.transform().SetLocalPosition({p.x, p.y, 0}); }
} // namespace

void ScrollRectUtils::ScrollRectChildIntoView(ScrollRect& view, RectTransform& child) {
    RectTransform* content = view.Content;
    RectTransform* viewport = view.Viewport;
    if (!content || !viewport) return;

    content->ForceUpdateRectTransforms();
    viewport->ForceUpdateRectTransforms();

    const Vector3 viewportPosition = viewport->transform().LocalPosition();
    const Vector3 childPosition = child.transform().LocalPosition();
    const Vector3 viewportScale = viewport->transform().LocalScale();
    const Vector3 contentScale = content->transform().LocalScale();

    Vector2 p{-(contentScale.x * childPosition.x + viewportScale.x * viewportPosition.x),
              -(contentScale.y * childPosition.y + viewportScale.y * viewportPosition.y)};
    setContentPosition(*content, p);

    // One measurement for all four corrections: they add up, so a content narrower than the
    // viewport is moved by the sum of both horizontal ones.
    const Rect r = TransformRectFromTo(content->transform(), viewport->transform());
    const Rect v = viewport->GetRect();
    if (r.x - v.x > 0) p.x -= r.x - v.x;
    if (r.xMax() - v.xMax() < 0) p.x -= r.xMax() - v.xMax();
    if (r.y - v.y > 0) p.y -= r.y - v.y;
    if (r.yMax() - v.yMax() < 0) p.y -= r.yMax() - v.yMax();

    setContentPosition(*content, p);
    content->ForceUpdateRectTransforms();
}

Rect ScrollRectUtils::TransformRectFromTo(const Transform& from, const Transform& to) {
    const auto* fromRect = from.gameObject().GetComponent<RectTransform>();
    const auto* toRect = to.gameObject().GetComponent<RectTransform>();
    if (!fromRect || !toRect) return Rect{0, 0, 0, 0};

    Vector3 corners[4];
    fromRect->GetWorldCorners(corners);
    const Matrix4 worldToLocal = to.WorldToLocalMatrix();
    Vector3 local[4];
    for (int i = 0; i < 4; ++i) local[i] = Vector3(worldToLocal * Vector4(corners[i], 1.0f));

    const Vector3& bottomLeft = local[0];
    const Vector3& topLeft = local[1];
    const Vector3& topRight = local[2];
    return Rect{bottomLeft.x, bottomLeft.y, topRight.x - topLeft.x, topLeft.y - bottomLeft.y};
}

} // namespace vorlix

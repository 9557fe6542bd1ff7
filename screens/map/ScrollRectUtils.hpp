#pragma once

#include "engine/ui/RectTransform.hpp"

namespace vorlix {

class ScrollRect;
class Transform;

/// Geometry that brings an entry of a scroll view into view. Static operations only.
class ScrollRectUtils {
public:
    ScrollRectUtils() = delete;

    /// Moves the view's content so that `child` (an element of the content) sits at the
    /// viewport's position, then pulls the content back wherever that would open a gap
    /// between a content edge and the same viewport edge.
    static void ScrollRectChildIntoView(ScrollRect& view, RectTransform& child);
    /// The rectangle of `from` in the local space of `to`; the zero rectangle when either
    /// has no RectTransform.
    static Rect TransformRectFromTo(const Transform& from, const Transform& to);
};

} // namespace vorlix

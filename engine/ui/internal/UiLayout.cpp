/*
 * Turns anchors, pivots and size deltas into rectangles and local positions, working from the
 * outermost canvas down. A parent's rectangle is computed first and handed to its children, whose
 * placement depends on it. Results stay on the RectTransform, where OwnRect reads them later and
 * Place uses them to notice moves made elsewhere.
 */
#include "engine/ui/internal/UiLayout.hpp"

#include "engine/scene/Engine.hpp"
#include "engine/scene/GameObject.hpp"
#include "engine/ui/Canvas.hpp"

namespace vorlix {

Rect UiLayout::CanvasRect(const Screen& screen) {
    const Vector2 size = Canvas::Size(screen);
    return {-size.x * 0.5f, -size.y * 0.5f, size.x, size.y};
}

GameObject* UiLayout::CanvasRootOf(const GameObject& object) {
    GameObject* found = nullptr;
    for (auto* o = const_cast<GameObject*>(&object); o; o = o->Parent()) {
        // The walk goes on past the first canvas it meets, so a nested canvas yields the outermost
        // one.
        if (o->GetComponent<Canvas>()) found = o;
    }
    return found;
}

Rect UiLayout::OwnRect(const GameObject& object) {
    const Rect whole = CanvasRect(object.GetEngine().GetScreen());
    for (const GameObject* o = &object; o; o = o->Parent()) {
        // An element not yet placed is passed over, as its rect holds no layout result; the
        // nearest placed ancestor answers instead.
        if (auto* rt = o->GetComponent<RectTransform>(); rt && rt->placed) return rt->rect;
        if (o->GetComponent<Canvas>() && CanvasRootOf(*o) == o) return whole;
    }
    return whole;
}

void UiLayout::Place(RectTransform& element, const Rect& parentRect) {
    Transform& t = element.transform();
    const Vector3 local = t.LocalPosition();
    // A position other than the one last written was set by other code. The difference goes into
    // AnchoredPosition, so the layout keeps that move instead of undoing it.
    if (element.placed && (local.x != element.writtenLocal.x || local.y != element.writtenLocal.y)) {
        element.AnchoredPosition += Vector2(local.x, local.y) - element.writtenLocal;
    }
    const Vector2 parentMin(parentRect.x, parentRect.y);
    const Vector2 parentSize(parentRect.width, parentRect.height);
    const Vector2 anchorMin = parentMin + element.AnchorMin * parentSize;
    const Vector2 anchorMax = parentMin + element.AnchorMax * parentSize;
    const Vector2 size = anchorMax - anchorMin + element.SizeDelta;
    // In a parent of {-400, -300, 800, 600}, with anchors and pivot at 0.5, SizeDelta (100, 50)
    // and AnchoredPosition (10, 0), both anchors land on (0, 0), the pivot on (10, 0), and rect
    // becomes {-50, -25, 100, 50}.
    const Vector2 pivotAt = anchorMin + (anchorMax - anchorMin) * element.Pivot + element.AnchoredPosition;
    element.rect = {-element.Pivot.x * size.x, -element.Pivot.y * size.y, size.x, size.y};
    t.SetLocalPosition({pivotAt.x, pivotAt.y, local.z});
    element.writtenLocal = pivotAt;
    element.placed = true;
}

void UiLayout::layoutChildren(GameObject& object, const Rect& ownRect) {
    const size_t count = object.ChildCount();
    for (size_t i = 0; i < count; ++i) {
        GameObject& child = *object.GetChild(i);
        Rect childRect = ownRect;
        if (auto* rt = child.GetComponent<RectTransform>()) {
            Place(*rt, ownRect);
            childRect = rt->rect;
        }
        layoutChildren(child, childRect);
    }
}

Rect UiLayout::placeCanvasRoot(GameObject& canvasObject) {
    const Rect whole = CanvasRect(canvasObject.GetEngine().GetScreen());
    Transform& t = canvasObject.transform();
    const Vector3 local = t.LocalPosition();
    t.SetLocalPosition({-whole.x, -whole.y, local.z});
    if (auto* rt = canvasObject.GetComponent<RectTransform>()) {
        rt->rect = whole;
        rt->writtenLocal = {-whole.x, -whole.y};
        rt->placed = true;
    }
    return whole;
}

void UiLayout::LayoutCanvas(GameObject& canvasObject) { layoutChildren(canvasObject, placeCanvasRoot(canvasObject)); }

void UiLayout::ForceUpdate(GameObject& object) {
    GameObject* root = CanvasRootOf(object);
    if (!root) {
        // Not under a canvas: the element is placed in the screen's rectangle.
        if (auto* rt = object.GetComponent<RectTransform>()) {
            Rect parentRect = object.Parent() ? OwnRect(*object.Parent()) : CanvasRect(object.GetEngine().GetScreen());
            Place(*rt, parentRect);
            layoutChildren(object, rt->rect);
        }
        return;
    }
    if (root == &object) {
        LayoutCanvas(object);
        return;
    }
    // Only the chain from the root to this object is placed again, then what lies below it;
    // siblings along the chain keep their last layout.
    layoutChildren(object, placeDown(object, *root));
}

Rect UiLayout::placeDown(GameObject& object, GameObject& root) {
    GameObject* parent = object.Parent();
    // The recursion climbs to the root before any Place runs, so an ancestor is fitted into a
    // rectangle that is already up to date.
    const Rect parentRect = parent == &root || !parent ? placeCanvasRoot(root) : placeDown(*parent, root);
    auto* rt = object.GetComponent<RectTransform>();
    if (!rt) return parentRect;
    Place(*rt, parentRect);
    return rt->rect;
}

} // namespace vorlix

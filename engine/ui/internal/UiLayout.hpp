#pragma once

#include "engine/scene/Screen.hpp"
#include "engine/ui/RectTransform.hpp"

namespace vorlix {

class GameObject;

/// Placement of rect transforms. A top canvas (an object with a Canvas and no canvas above
/// it) spans the whole canvas, Canvas::Size() of its engine's screen, and sits at its centre, so that world
/// positions of UI objects are canvas units from the lower-left corner of the screen. Below
/// it, each RectTransform is placed in its parent's rectangle; an object without one takes
/// its parent's rectangle as its own.
class UiLayout {
public:
    /// The whole canvas on `screen` relative to its centre, in reference units.
    static Rect CanvasRect(const Screen& screen);
    /// Places a canvas and everything below it (inactive objects too, so that activating
    /// one shows it in the right place at once).
    static void LayoutCanvas(GameObject& canvasObject);
    /// Places `object`'s ancestors from the top down, then `object` and everything below it.
    static void ForceUpdate(GameObject& object);
    /// Places one element in its parent's rectangle (relative to the parent's pivot).
    static void Place(RectTransform& element, const Rect& parentRect);
    /// The rectangle an object's children are placed in, as last laid out.
    static Rect OwnRect(const GameObject& object);
    /// The top canvas object above (or at) `object`, or null when it is not under a canvas.
    static GameObject* CanvasRootOf(const GameObject& object);

private:
    static Rect placeCanvasRoot(GameObject& canvasObject);
    static Rect placeDown(GameObject& object, GameObject& root);
    static void layoutChildren(GameObject& object, const Rect& ownRect);
};

} // namespace vorlix

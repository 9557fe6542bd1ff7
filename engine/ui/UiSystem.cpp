/*
 * Flattens the active canvases into one element list and hit-tests that list from the top down.
 * Refresh puts the canvases in tree order, lays each one out, walks its objects to append their
 * elements, then sorts the canvases by layer, so each canvas owns one contiguous range of
 * elements. Raycast works on the geometry the last Refresh stored, so a later move is not seen
 * until the next one. The lists hold raw pointers and are emptied when an object is destroyed.
 */
#include "engine/ui/UiSystem.hpp"

#include "engine/ui/Button.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/Graphic.hpp"
#include "engine/ui/ScrollRect.hpp"
#include "engine/ui/internal/UiLayout.hpp"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>

namespace vorlix {

namespace {
// Rectangles that do not meet give size zero, not a negative one: x spans 0 to 10 and 20 to 30
// give a start of 20 and a width of max(0, 10 - 20) = 0.
Rect intersect(const Rect& a, const Rect& b) {
    const float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    const float x1 = std::min(a.xMax(), b.xMax()), y1 = std::min(a.yMax(), b.yMax());
    return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

// The first component found of each kind, null where there is none. All but the RectTransform must
// also be enabled.
struct Parts {
    RectTransform* rect = nullptr;
    CanvasGroup* group = nullptr;
    Graphic* graphic = nullptr;
    Button* button = nullptr;
    TapArea* tapArea = nullptr;
    ScrollRect* scroll = nullptr;
};

// One pass over the components instead of a lookup per kind; their kind tags, not casts.
Parts partsOf(const GameObject& object) {
    Parts p;
    for (const auto& c : object.Components()) {
        Component* raw = c.get();
        const Component::EngineKind kind = raw->Kind();
        if (kind == Component::EngineKind::Other) continue;
        if (kind == Component::EngineKind::RectTransform) {
            if (!p.rect) p.rect = static_cast<RectTransform*>(raw);
            continue;
        }
        // Comes after the RectTransform case on purpose: a disabled RectTransform still gives the
        // object its rectangle.
        if (!raw->Enabled()) continue;
        switch (kind) {
        case Component::EngineKind::Graphic:
            if (!p.graphic) p.graphic = static_cast<Graphic*>(raw);
            break;
        case Component::EngineKind::CanvasGroup:
            if (!p.group) p.group = static_cast<CanvasGroup*>(raw);
            break;
        case Component::EngineKind::Button:
            if (!p.button) p.button = static_cast<Button*>(raw);
            break;
        case Component::EngineKind::TapArea:
            if (!p.tapArea) p.tapArea = static_cast<TapArea*>(raw);
            break;
        case Component::EngineKind::ScrollRect:
            if (!p.scroll) p.scroll = static_cast<ScrollRect*>(raw);
            break;
        default: break;
        }
    }
    return p;
}

// Where an object stands in the scenes' depth-first order: its scene, then the index of each
// ancestor among its siblings, from the root down.
void treePosition(const Engine& engine, const GameObject& object, std::vector<std::size_t>& out) {
    out.clear();
    // Collects indices from the object up to its root, then the scene, and reverses them at the
    // end. The third child of the second root in the first scene collects 2, 1, 0 and ends as 0,
    // 1, 2.
    for (const GameObject* o = &object; o; o = o->Parent()) {
        const GameObject* parent = o->Parent();
        std::size_t index = 0;
        if (parent) {
            while (index < parent->ChildCount() && parent->GetChild(index) != o) ++index;
        } else {
            const Scene& scene = o->GetScene();
            while (index < scene.RootCount() && scene.GetRoot(index) != o) ++index;
        }
        out.push_back(index);
    }
    const auto& scenes = engine.LoadedScenes();
    std::size_t sceneIndex = 0;
    while (sceneIndex < scenes.size() && scenes[sceneIndex].get() != &object.GetScene()) ++sceneIndex;
    out.push_back(sceneIndex);
    std::reverse(out.begin(), out.end());
}
} // namespace

void UiSystem::ObjectDestroyed(GameObject&) {
    canvases.clear();
    elements.clear();
    scrollRects.clear();
}

void UiSystem::orderCanvases(Engine& engine) {
    const ActiveList<Canvas>& listed = engine.Active<Canvas>();
    // All three must match for the old order to be kept; this spares a steady frame the tree
    // searches and the sort.
    if (listed.Version() == canvasListVersion && engine.HierarchyVersion() == hierarchyVersion &&
        engine.LoadedScenes().size() == sceneCount) {
        return;
    }
    canvasListVersion = listed.Version();
    hierarchyVersion = engine.HierarchyVersion();
    sceneCount = engine.LoadedScenes().size();
    ordered.clear();
    for (Canvas* canvas : listed.Items()) {
        ordered.push_back({canvas, {}});
        treePosition(engine, canvas->gameObject(), ordered.back().position);
    }
    // Vectors compare element by element and a prefix comes first, so 0,1 sorts before 0,1,2 and
    // that before 0,2: parents before children, as in a depth-first walk.
    std::sort(ordered.begin(), ordered.end(),
              [](const OrderedCanvas& a, const OrderedCanvas& b) { return a.position < b.position; });
    // A canvas inside another's tree is part of that one's drawing, not one of its own.
    std::erase_if(ordered, [](const OrderedCanvas& c) {
        for (const GameObject* o = c.canvas->gameObject().Parent(); o; o = o->Parent()) {
            // Looks at every ancestor, not just the nearest. A canvas under a disabled one still
            // counts as its own root; under an active one its SortOrder and layer flags have no
            // effect here.
            if (const auto* outer = o->GetComponent<Canvas>(); outer && outer->IsActiveAndEnabled()) return true;
        }
        return false;
    });
}

void UiSystem::Refresh(Engine& engine) {
    canvases.clear();
    elements.clear();
    scrollRects.clear();
    orderCanvases(engine);
    for (const OrderedCanvas& c : ordered) {
        GameObject& object = c.canvas->gameObject();
        if (object.IsDestroyRequested()) continue;
        // Must run before the walk, which reads the rectangles and local matrices.
        UiLayout::LayoutCanvas(object);
        UiCanvas entry;
        entry.root = &object;
        entry.canvas = c.canvas;
        entry.layer = c.canvas->Overlay      ? CanvasLayer::Overlay
                      : c.canvas->Background ? CanvasLayer::Background
                                             : CanvasLayer::Ui;
        entry.sortOrder = c.canvas->SortOrder;
        entry.sequence = static_cast<int>(canvases.size());
        entry.first = elements.size();
        canvases.push_back(entry);
        const Rect whole = UiLayout::CanvasRect(engine.GetScreen());
        // Moves the lower-left corner of the canvas to the origin: a rectangle starting at x =
        // -540 is shifted by +540.
        const Matrix4 rootToCanvas = glm::translate(Matrix4(1.0f), Vector3(-whole.x, -whole.y, 0));
        viewports.clear();
        walk(object, rootToCanvas, whole, WalkState{}, entry.sequence);
        canvases.back().count = elements.size() - canvases.back().first;
    }
    // std::sort is not stable, so the sequence decides ties and keeps equal canvases from swapping
    // between frames.
    std::sort(canvases.begin(), canvases.end(), [](const UiCanvas& a, const UiCanvas& b) {
        if (a.layer != b.layer) return a.layer < b.layer;
        if (a.sortOrder != b.sortOrder) return a.sortOrder < b.sortOrder;
        return a.sequence < b.sequence;
    });
    // Elements keep the index of their canvas as found; point them at the sorted position.
    for (size_t ci = 0; ci < canvases.size(); ++ci) {
        // Sorting moved only the canvas entries; the elements stayed in place, so first and count
        // still hold.
        for (size_t e = canvases[ci].first; e < canvases[ci].first + canvases[ci].count; ++e) {
            elements[e].canvas = static_cast<int>(ci);
        }
    }
}

// Appends the object before its children, so children draw over it and Raycast meets them first.
// The state is passed by value: what a branch changes reaches its descendants but not its
// siblings. The incoming matrix already includes this object's own local transform.
void UiSystem::walk(GameObject& object, const Matrix4& toCanvasIn, const Rect& inherited, WalkState state,
                    int canvasIndex) {
    const Parts parts = partsOf(object);
    if (parts.group) {
        // Nested groups multiply: 0.5 inside 0.5 gives 0.25. Returning at zero also leaves the
        // scroll views below out of the list of those that glide.
        state.alpha *= std::clamp(parts.group->Alpha, 0.0f, 1.0f);
        // Fully transparent: hidden, and it takes no taps either.
        if (state.alpha <= 0) return;
        // These flags only go from true to false on the way down, so an inner group cannot undo
        // what an outer one refuses.
        if (!parts.group->BlocksRaycasts) state.blocks = false;
        if (!parts.group->Interactable) state.interactable = false;
    }
    Matrix4 toCanvas = toCanvasIn;
    const Rect rect = parts.rect ? parts.rect->GetRect() : inherited;
    // This is the viewport of a scroll view further up: clipping starts here, includes the
    // viewport's own graphic, and narrows any clip already in force.
    if (parts.rect && std::find(viewports.begin(), viewports.end(), parts.rect) != viewports.end()) {
        const Rect box = TransformedBounds(toCanvas, rect);
        state.clip = state.clipped ? intersect(state.clip, box) : box;
        state.clipped = true;
    }
    const bool pressed = parts.button && parts.button->pressedLook && parts.button->IsInteractable() &&
                         state.interactable;
    if (pressed) {
        // About the centre of the button, whatever its pivot.
        const Vector3 c(rect.center(), 0);
        // With the centre at x = 100, a point at 200 lands on 195 while 100 stays put. The
        // children inherit this matrix, and hit tests use it too, so the pressed area shrinks with
        // the look.
        toCanvas = glm::translate(glm::scale(glm::translate(toCanvas, c), Vector3(PRESSED_SCALE, PRESSED_SCALE, 1)),
                                  -c);
    }

    if (parts.graphic || parts.button || parts.tapArea || parts.scroll) {
        UiElement e;
        e.object = &object;
        e.graphic = parts.graphic;
        e.rect = rect;
        e.toCanvas = toCanvas;
        e.clip = state.clip;
        e.clipped = state.clipped;
        e.canvas = canvasIndex;
        if (parts.graphic) {
            e.color = parts.graphic->GetColor();
            // Only the graphic on the button's own object changes colour; a label on a child
            // object keeps its own.
            if (parts.button) {
                if (!parts.button->IsInteractable() || !state.interactable) {
                    if (!parts.button->DrawsOwnDisabledLook) e.color.a *= DISABLED_ALPHA;
                } else if (pressed) {
                    e.color.r *= PRESSED_SHADE;
                    e.color.g *= PRESSED_SHADE;
                    e.color.b *= PRESSED_SHADE;
                }
            }
            e.color.a *= state.alpha;
        }
        // A handler takes taps even when its graphic is not a raycast target. Elements that take
        // none stay listed, because they may still be drawn.
        e.raycast = state.blocks &&
                    ((parts.graphic && parts.graphic->RaycastTarget) || parts.button || parts.tapArea || parts.scroll);
        elements.push_back(e);
    }

    const size_t viewportMark = viewports.size();
    if (parts.scroll) {
        scrollRects.push_back(parts.scroll);
        // A separate viewport is only noted here, and clips once the walk reaches it. Without one
        // the scroll view clips its children itself; its own element was added above and is not
        // cut by this box.
        if (parts.scroll->Viewport) {
            viewports.push_back(parts.scroll->Viewport);
        } else {
            const Rect box = TransformedBounds(toCanvas, rect);
            state.clip = state.clipped ? intersect(state.clip, box) : box;
            state.clipped = true;
        }
    }
    for (size_t i = 0; i < object.ChildCount(); ++i) {
        GameObject& child = *object.GetChild(i);
        if (!child.ActiveSelf() || child.IsDestroyRequested()) continue;
        walk(child, toCanvas * child.transform().LocalMatrix(), rect, state, canvasIndex);
    }
    // Forgets the viewport added above, so that the list again holds only those of the scroll
    // views enclosing the caller.
    viewports.resize(viewportMark);
}

// Goes backwards through canvases and elements, so the first match is the top-most. The search
// ends there even when no handler is found: a plain raycast target covers what lies behind it.
UiHit UiSystem::Raycast(Vector2 p) const {
    UiHit hit;
    for (size_t ci = canvases.size(); ci-- > 0;) {
        const UiCanvas& c = canvases[ci];
        for (size_t ei = c.first + c.count; ei-- > c.first;) {
            const UiElement& e = elements[ei];
            if (!e.raycast) continue;
            if (e.clipped && !e.clip.Contains(p)) continue;
            // Testing in the element's own space keeps the hit exact for rotated or scaled
            // elements, where a box in canvas units would be too large.
            const Vector2 local(glm::inverse(e.toCanvas) * Vector4(p, 0, 1));
            if (!e.rect.Contains(local)) continue;
            hit.target = e.object;
            for (GameObject* o = e.object; o; o = o == c.root ? nullptr : o->Parent()) {
                // The nearest of the two kinds wins, and a button beats a tap area on the same
                // object. A disabled component is passed over, but a button that is not
                // interactable is still reported.
                if (!hit.button && !hit.tapArea) {
                    if (auto* b = o->GetComponent<Button>(); b && b->Enabled()) {
                        hit.button = b;
                    } else if (auto* t = o->GetComponent<TapArea>(); t && t->Enabled()) {
                        hit.tapArea = t;
                    }
                }
                // Searched separately from the handlers, so a press on a button within a scroll
                // view reports both.
                if (!hit.scroll) {
                    if (auto* s = o->GetComponent<ScrollRect>(); s && s->Enabled()) hit.scroll = s;
                }
            }
            return hit;
        }
    }
    return hit;
}

// In a 540 x 960 window the scale is 0.5, so pixel (270, 0) at the top edge becomes (540, 1920).
Vector2 UiSystem::ScreenToCanvas(const Screen& screen, Vector2 pixel) {
    const float scale = Canvas::ScaleFactor(screen);
    return {pixel.x / scale, (static_cast<float>(screen.Height()) - pixel.y) / scale};
}

Vector2 UiSystem::CanvasToScreen(const Screen& screen, Vector2 point) {
    const float scale = Canvas::ScaleFactor(screen);
    return {point.x * scale, static_cast<float>(screen.Height()) - point.y * scale};
}

} // namespace vorlix

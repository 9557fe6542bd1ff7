/*
 * Flattens the active canvases of the loaded scenes into sorted lists and finds the element under
 * a point. Refresh rebuilds the lists: findCanvases lays out each canvas it meets, and walk
 * appends that canvas's elements as one contiguous run, parents before children, with transform,
 * colour and clip already resolved. Raycast reads those lists backwards, so it answers for the
 * state of the last Refresh. The lists hold raw pointers into the scene, which is why a destroyed
 * object empties them.
 */
#include "platform/ui/UiSystem.hpp"

#include "platform/render/Camera.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/Graphic.hpp"
#include "platform/ui/ScrollRect.hpp"
#include "platform/ui/UiLayout.hpp"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>

namespace vorlix {

namespace {
Rect intersect(const Rect& a, const Rect& b) {
    const float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    const float x1 = std::min(a.xMax(), b.xMax()), y1 = std::min(a.yMax(), b.yMax());
    // Rectangles that do not overlap give a size of zero, never a negative one.
    return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

struct Parts {
    RectTransform* rect = nullptr;
    CanvasGroup* group = nullptr;
    Graphic* graphic = nullptr;
    Button* button = nullptr;
    TapArea* tapArea = nullptr;
    ScrollRect* scroll = nullptr;
};

// One pass over the components instead of a lookup per kind.
Parts partsOf(const GameObject& object) {
    Parts p;
    for (const auto& c : object.Components()) {
        Component* raw = c.get();
        // The rectangle is taken before the enabled check below, so it counts even when disabled;
        // of the other kinds only the first enabled component is used.
        if (!p.rect) {
            if (auto* r = dynamic_cast<RectTransform*>(raw)) {
                p.rect = r;
                continue;
            }
        }
        if (!raw->Enabled()) continue;
        if (!p.graphic) {
            if (auto* g = dynamic_cast<Graphic*>(raw)) {
                p.graphic = g;
                continue;
            }
        }
        if (!p.group) {
            if (auto* g = dynamic_cast<CanvasGroup*>(raw)) {
                p.group = g;
                continue;
            }
        }
        if (!p.button) {
            if (auto* b = dynamic_cast<Button*>(raw)) {
                p.button = b;
                continue;
            }
        }
        if (!p.tapArea) {
            if (auto* t = dynamic_cast<TapArea*>(raw)) {
                p.tapArea = t;
                continue;
            }
        }
        if (!p.scroll) {
            if (auto* s = dynamic_cast<ScrollRect*>(raw)) p.scroll = s;
        }
    }
    return p;
}
} // namespace

void UiSystem::ObjectDestroyed(GameObject&) {
    // Any entry might point at the destroyed object or its components, so all are dropped; Raycast
    // finds nothing until the next Refresh.
    canvases.clear();
    elements.clear();
    scrollRects.clear();
}

void UiSystem::Refresh(Engine& engine) {
    canvases.clear();
    elements.clear();
    scrollRects.clear();
    for (const auto& scene : engine.LoadedScenes()) {
        for (size_t i = 0; i < scene->RootCount(); ++i) findCanvases(*scene->GetRoot(i));
    }
    std::sort(canvases.begin(), canvases.end(), [](const UiCanvas& a, const UiCanvas& b) {
        if (a.layer != b.layer) return a.layer < b.layer;
        if (a.sortOrder != b.sortOrder) return a.sortOrder < b.sortOrder;
        // Canvases equal in layer and sort order keep the order in which they were found.
        return a.sequence < b.sequence;
    });
    // Elements keep the index of their canvas as found; point them at the sorted position.
    for (size_t ci = 0; ci < canvases.size(); ++ci) {
        for (size_t e = canvases[ci].first; e < canvases[ci].first + canvases[ci].count; ++e) {
            elements[e].canvas = static_cast<int>(ci);
        }
    }
}

void UiSystem::findCanvases(GameObject& object) {
    // A disabled canvas below also ends the search, which hides everything under it, nested
    // canvases included.
    if (!object.ActiveInHierarchy() || object.IsDestroyRequested()) return;
    if (auto* canvas = object.GetComponent<Canvas>()) {
        if (!canvas->Enabled()) return;
        UiLayout::LayoutCanvas(object);
        UiCanvas entry;
        entry.root = &object;
        entry.canvas = canvas;
        entry.layer = canvas->Overlay ? CanvasLayer::Overlay : canvas->Background ? CanvasLayer::Background : CanvasLayer::Ui;
        entry.sortOrder = canvas->SortOrder;
        // Doubles as the provisional canvas index that walk writes into the elements, until
        // Refresh replaces it after sorting.
        entry.sequence = static_cast<int>(canvases.size());
        entry.first = elements.size();
        canvases.push_back(entry);
        const Rect whole = UiLayout::CanvasRect();
        // Moves the lower left corner of the canvas to (0, 0): a rectangle starting at x = -540 is
        // shifted by 540.
        const Matrix4 rootToCanvas = glm::translate(Matrix4(1.0f), Vector3(-whole.x, -whole.y, 0));
        viewports.clear();
        walk(object, rootToCanvas, whole, WalkState{}, entry.sequence);
        canvases.back().count = elements.size() - canvases.back().first;
        return;
    }
    for (size_t i = 0; i < object.ChildCount(); ++i) findCanvases(*object.GetChild(i));
}

// The state is passed by value, so what an object changes reaches its own subtree but not its
// siblings.
void UiSystem::walk(GameObject& object, const Matrix4& toCanvasIn, const Rect& inherited, WalkState state,
                    int canvasIndex) {
    const Parts parts = partsOf(object);
    if (parts.group) {
        // Nested groups multiply: 0.5 inside 0.5 gives 0.25. The two flags below can only be
        // switched off on the way down, so an inner group cannot undo an outer one.
        state.alpha *= std::clamp(parts.group->Alpha, 0.0f, 1.0f);
        // Fully transparent: hidden, and it takes no taps either.
        if (state.alpha <= 0) return;
        if (!parts.group->BlocksRaycasts) state.blocks = false;
        if (!parts.group->Interactable) state.interactable = false;
    }
    Matrix4 toCanvas = toCanvasIn;
    const Rect rect = parts.rect ? parts.rect->GetRect() : inherited;
    // A scroll rectangle higher up has registered this object as its viewport, so the clip starts
    // here and covers the object itself and its children.
    if (parts.rect && std::find(viewports.begin(), viewports.end(), parts.rect) != viewports.end()) {
        const Rect box = TransformedBounds(toCanvas, rect);
        state.clip = state.clipped ? intersect(state.clip, box) : box;
        state.clipped = true;
    }
    const bool pressed = parts.button && parts.button->pressedLook && parts.button->IsInteractable() && state.interactable;
    if (pressed) {
        // About the centre of the button, whatever its pivot.
        const Vector3 c(rect.center(), 0);
        // Children build on this matrix, so they shrink with the button, and so does the area that
        // Raycast tests.
        toCanvas = glm::translate(glm::scale(glm::translate(toCanvas, c), Vector3(PRESSED_SCALE, PRESSED_SCALE, 1)), -c);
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
            if (parts.button) {
                // Shade and fading from the button touch only the graphic on the button's own
                // object; the group alpha below applies to every graphic.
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
        // Interactability is left out on purpose of this test: a disabled button still takes the
        // hit and covers what lies beneath it.
        e.raycast = state.blocks &&
                    ((parts.graphic && parts.graphic->RaycastTarget) || parts.button || parts.tapArea || parts.scroll);
        elements.push_back(e);
    }

    // Viewports registered from here on concern this subtree only; the resize at the end removes
    // them before the siblings are walked.
    const size_t viewportMark = viewports.size();
    if (parts.scroll) {
        scrollRects.push_back(parts.scroll);
        if (parts.scroll->Viewport) {
            viewports.push_back(parts.scroll->Viewport);
        } else {
            // Without a separate viewport the scroll rectangle clips its children to its own box.
            // Its own element is already stored, with the clip from above.
            const Rect box = TransformedBounds(toCanvas, rect);
            state.clip = state.clipped ? intersect(state.clip, box) : box;
            state.clipped = true;
        }
    }
    for (size_t i = 0; i < object.ChildCount(); ++i) {
        GameObject& child = *object.GetChild(i);
        // Checking the child's own flag is enough, since inactive ancestors have already stopped
        // the descent.
        if (!child.ActiveSelf() || child.IsDestroyRequested()) continue;
        walk(child, toCanvas * child.transform().LocalMatrix(), rect, state, canvasIndex);
    }
    viewports.resize(viewportMark);
}

UiHit UiSystem::Raycast(Vector2 p) const {
    UiHit hit;
    // Both loops run from last to first, so the highest canvas wins, and within it a child wins
    // over its parent and a later sibling over an earlier one.
    for (size_t ci = canvases.size(); ci-- > 0;) {
        const UiCanvas& c = canvases[ci];
        for (size_t ei = c.first + c.count; ei-- > c.first;) {
            const UiElement& e = elements[ei];
            if (!e.raycast) continue;
            if (e.clipped && !e.clip.Contains(p)) continue;
            // The clip is in canvas units, but the rectangle is in the element's own space, so the
            // point is taken back through the inverse matrix.
            const Vector2 local(glm::inverse(e.toCanvas) * Vector4(p, 0, 1));
            if (!e.rect.Contains(local)) continue;
            hit.target = e.object;
            // Climbs to the canvas root, so a tap on a label finds the button around it. The
            // nearest button or tap area is kept, a button first when one object has both. The
            // scroll rectangle is sought separately, so one hit can carry a button and the scroll
            // area that holds it.
            for (GameObject* o = e.object; o; o = o == c.root ? nullptr : o->Parent()) {
                if (!hit.button && !hit.tapArea) {
                    if (auto* b = o->GetComponent<Button>(); b && b->Enabled()) {
                        hit.button = b;
                    } else if (auto* t = o->GetComponent<TapArea>(); t && t->Enabled()) {
                        hit.tapArea = t;
                    }
                }
                if (!hit.scroll) {
                    if (auto* s = o->GetComponent<ScrollRect>(); s && s->Enabled()) hit.scroll = s;
                }
            }
            // The first element hit ends the search even if no button was found, so a plain
            // raycast target blocks what is below.
            return hit;
        }
    }
    return hit;
}

Vector2 UiSystem::ScreenToCanvas(Vector2 pixel) {
    const float scale = Canvas::ScaleFactor();
    // Pixels count down from the top, canvas units up from the bottom: with height 1920 and scale
    // 2, pixel (100, 1820) becomes (50, 50).
    return {pixel.x / scale, (static_cast<float>(Screen::Height()) - pixel.y) / scale};
}

Vector2 UiSystem::CanvasToScreen(Vector2 point) {
    const float scale = Canvas::ScaleFactor();
    return {point.x * scale, static_cast<float>(Screen::Height()) - point.y * scale};
}

} // namespace vorlix

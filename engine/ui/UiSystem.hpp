#pragma once

#include "engine/scene/Engine.hpp"
#include "engine/ui/RectTransform.hpp"

#include <vector>

namespace vorlix {

class Button;
class Canvas;
class Graphic;
class ScrollRect;
class TapArea;

/// Where a canvas draws: before the world, over it, or over everything.
enum class CanvasLayer { Background = 0, Ui = 1, Overlay = 2 };

/// One thing a canvas shows or that takes taps, as the last refresh found it.
struct UiElement {
    GameObject* object = nullptr;
    const Graphic* graphic = nullptr; ///< null for a tap-only element (a button or tap area without a graphic)
    Rect rect;                        ///< own rectangle, relative to its pivot (reference units)
    Matrix4 toCanvas{1.0f};           ///< own local space to canvas units, origin at the lower left
    Color color;                      ///< the graphic's colour with group alpha and button looks applied
    Rect clip;                        ///< canvas units; only when `clipped`
    bool clipped = false;
    bool raycast = false; ///< takes taps (a raycast target or a handler, not in a group that blocks nothing)
    int canvas = 0;       ///< index into UiSystem::Canvases()
};

struct UiCanvas {
    GameObject* root = nullptr;
    const Canvas* canvas = nullptr;
    CanvasLayer layer = CanvasLayer::Ui;
    int sortOrder = 0;
    int sequence = 0; ///< order found in the scenes: later ones draw on top of equal sort orders
    size_t first = 0; ///< its elements in UiSystem::Elements(), in drawing order
    size_t count = 0;
};

/// What a tap at a point reaches: the top-most element, and the handlers above it.
struct UiHit {
    GameObject* target = nullptr; ///< the top-most element under the point
    Button* button = nullptr;     ///< closest enabled button at or above the target (before any tap area)
    TapArea* tapArea = nullptr;   ///< closest enabled tap area at or above the target (before any button)
    ScrollRect* scroll = nullptr; ///< closest enabled scroll view at or above the target
    explicit operator bool() const { return target != nullptr; }
};

/// Lays out every canvas and lists, in drawing order, what the canvases show; input hit-tests
/// that list and the renderer draws it. Refreshed at the start of a frame (before input)
/// and at its end (before drawing), from the engine's list of active canvases: the world's
/// objects are never walked. A steady refresh allocates nothing.
class UiSystem : public Subsystem {
public:
    void FrameStart(Engine& engine) override { Refresh(engine); }
    void FrameEnd(Engine& engine) override { Refresh(engine); }
    /// The lists refer to objects; one that is deleted empties them until the next refresh.
    void ObjectDestroyed(GameObject&) override;

    void Refresh(Engine& engine);

    /// Canvases in drawing order (background, then UI, then overlays; each by sort order).
    const std::vector<UiCanvas>& Canvases() const { return canvases; }
    const std::vector<UiElement>& Elements() const { return elements; }
    /// Active scroll views, for gliding.
    const std::vector<ScrollRect*>& ScrollRects() const { return scrollRects; }

    /// The top-most element under a point in canvas units, and its handlers; empty when nothing is there.
    UiHit Raycast(Vector2 p) const;

    /// Drawable pixels (origin top left, y down) to canvas units (origin lower left, y up), and back.
    static Vector2 ScreenToCanvas(const Screen& screen, Vector2 pixel);
    static Vector2 CanvasToScreen(const Screen& screen, Vector2 canvasPoint);

    /// Scale of a pressed button (its whole subtree), about its centre.
    static constexpr float PRESSED_SCALE = 0.95f;
    /// Colour factor of a pressed button's own graphic.
    static constexpr float PRESSED_SHADE = 0.82f;
    /// Opacity factor of a disabled button's own graphic.
    static constexpr float DISABLED_ALPHA = 0.5f;

private:
    struct WalkState {
        float alpha = 1;
        bool blocks = true;
        bool interactable = true;
        bool clipped = false;
        Rect clip;
    };

    /// The listed canvases in the scenes' depth-first order, worked out again when the list, the
    /// tree or the loaded scenes changed.
    void orderCanvases(Engine& engine);
    void walk(GameObject& object, const Matrix4& toCanvasIn, const Rect& inherited, WalkState state, int canvasIndex);

    std::vector<UiCanvas> canvases;
    std::vector<UiElement> elements;
    std::vector<ScrollRect*> scrollRects;
    std::vector<const RectTransform*> viewports; // viewports of the scroll views being walked
    struct OrderedCanvas {
        Canvas* canvas;
        std::vector<std::size_t> position;
    };
    std::vector<OrderedCanvas> ordered;
    std::uint64_t canvasListVersion = ~std::uint64_t{0};
    std::uint64_t hierarchyVersion = ~std::uint64_t{0};
    std::size_t sceneCount = 0;
};

} // namespace vorlix

#pragma once

#include "engine/scene/Component.hpp"
#include "engine/scene/Screen.hpp"

#include <vector>

namespace vorlix {

class RectTransform;

/// Places elements of a screen one way on a portrait screen and another on a landscape one
/// (wider than it is tall), and switches as soon as the screen turns or the window changes
/// shape. An element's portrait placement is the one it has when it is added.
class OrientationLayout : public Component {
public:
    /// Where an element goes: its anchors, pivot, position from the anchors and size.
    struct Placement {
        Vector2 anchorMin{0.5f, 0.5f};
        Vector2 anchorMax{0.5f, 0.5f};
        Vector2 pivot{0.5f, 0.5f};
        Vector2 position{0, 0};
        Vector2 size{100, 100};
        /// At a point of the parent (anchor `anchor`), centred on `position`.
        static Placement At(Vector2 anchor, Vector2 position, Vector2 size) {
            return {anchor, anchor, {0.5f, 0.5f}, position, size};
        }
    };

    /// `element` takes `landscape` on a landscape screen, and what it has now otherwise.
    void Add(RectTransform& element, const Placement& landscape);
    /// Whether `screen` is wider than it is tall.
    static bool IsLandscape(const Screen& screen);

protected:
    void OnEnable() override { apply(true); }
    void LateUpdate() override { apply(false); }

private:
    struct Entry {
        Ref<RectTransform> element;
        Placement portrait;
        Placement landscape;
    };
    void apply(bool always);

    std::vector<Entry> entries;
    int applied = -1; // 0 portrait, 1 landscape, -1 not yet
};

} // namespace vorlix

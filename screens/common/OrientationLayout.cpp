/*
 * Holds two placements per element and writes the one that suits the screen's shape into its
 * RectTransform. Add records the pair; apply does the switching, forced from OnEnable and on a
 * change of shape from LateUpdate.
 */
#include "screens/common/OrientationLayout.hpp"

#include "engine/scene/Engine.hpp"
#include "engine/ui/RectTransform.hpp"

namespace vorlix {

namespace {
OrientationLayout::Placement placementOf(const RectTransform& rect) {
    return {rect.AnchorMin, rect.AnchorMax, rect.Pivot, rect.AnchoredPosition, rect.SizeDelta};
}

void place(RectTransform& rect, const OrientationLayout::Placement& p) {
    rect.AnchorMin = p.anchorMin;
    rect.AnchorMax = p.anchorMax;
    rect.Pivot = p.pivot;
    rect.AnchoredPosition = p.position;
    rect.SizeDelta = p.size;
}
} // namespace

bool OrientationLayout::IsLandscape(const Screen& screen) { return screen.Width() > screen.Height(); }

void OrientationLayout::Add(RectTransform& element, const Placement& landscape) {
    entries.push_back({&element, placementOf(element), landscape});
    // While landscape is already in force, apply(false) returns early, so an element added now
    // must be placed here or it would keep its portrait placement.
    if (applied == 1) place(element, landscape);
}

void OrientationLayout::apply(bool always) {
    const int wanted = IsLandscape(GetEngine().GetScreen()) ? 1 : 0;
    if (!always && wanted == applied) return;
    applied = wanted;
    for (Entry& e : entries) {
        if (RectTransform* rect = e.element.Get()) place(*rect, wanted ? e.landscape : e.portrait);
    }
}

} // namespace vorlix

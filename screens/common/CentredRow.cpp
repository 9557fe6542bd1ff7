/*
 * Lays out the active children that have a RectTransform in two passes: the first adds up widths
 * and gaps, the second places centres from that sum, so both must skip the same children.
 */
#include "screens/common/CentredRow.hpp"

#include "engine/scene/GameObject.hpp"
#include "engine/ui/RectTransform.hpp"

namespace vorlix {

void CentredRow::LateUpdate() {
    const GameObject& row = gameObject();
    float total = 0;
    int shown = 0;
    for (size_t i = 0; i < row.ChildCount(); ++i) {
        const GameObject* child = row.GetChild(i);
        const auto* rect = child->GetComponent<RectTransform>();
        if (!child->ActiveSelf() || !rect) continue;
        total += rect->SizeDelta.x;
        ++shown;
    }
    if (shown == 0) return;
    total += Spacing * static_cast<float>(shown - 1);

    // Children are placed by their centres from the row's centre.
    float left = -total / 2;
    for (size_t i = 0; i < row.ChildCount(); ++i) {
        GameObject* child = row.GetChild(i);
        auto* rect = child->GetComponent<RectTransform>();
        if (!child->ActiveSelf() || !rect) continue;
        rect->AnchorMin.x = rect->AnchorMax.x = 0.5f;
        rect->Pivot.x = 0.5f;
        // With Spacing 40, children 100 and 60 wide give a total of 200: left starts at -100 and
        // the centres land at -50 and 70.
        rect->AnchoredPosition.x = left + rect->SizeDelta.x / 2;
        left += rect->SizeDelta.x + Spacing;
    }
}

} // namespace vorlix

#include "gameplay/tower/StackingRules.hpp"

#include <algorithm>

namespace vorlix {

StackingRules::Judgement StackingRules::JudgeStop(const Stop& stop) {
    const Vector3& c = stop.targetCenter;
    const Vector3& p = stop.position;
    Judgement out;
    if (glm::distance(c, p) <= MATCHED_THRESHOLD) return out;

    const int axis = AxisOf(stop.track);
    const bool isLeft = stop.track == Track::Left;
    const float cA = c[axis];
    const float pA = p[axis];
    const float sizeA = stop.size[axis];
    const float oldScale = stop.blockScale[axis];

    // Block and top have the same width: the overlap runs from the inner edge of one to the
    // inner edge of the other.
    const float halfWidth = sizeA * 0.5f;
    const float edge1 = std::min(cA, pA) + halfWidth;
    const float edge2 = std::max(cA, pA) - halfWidth;
    const float newSize = edge1 - edge2;
    if (newSize < 0) {
        out.kind = Kind::Miss;
        return out;
    }

    out.kind = Kind::Cut;
    out.overlap = newSize;
    // A top already cut to nothing leaves nothing to divide by; what lands of it is nothing too.
    const float newScale = sizeA > 0 ? stop.modelScale[axis] * newSize / sizeA : 0.0f;
    out.blockScale = stop.blockScale;
    out.blockScale[axis] = newScale;
    out.remainderScale = isLeft ? Vector3(oldScale - newScale, 1, out.blockScale.z)
                                : Vector3(out.blockScale.x, 1, oldScale - newScale);
    out.centre = (cA + pA) * 0.5f;

    // Centre distance between the kept part and the cut-off part: half of their two widths,
    // each its scale times the width of a full block.
    const float h = (out.remainderScale[axis] + out.blockScale[axis]) * stop.fullSize;
    const float offset = cA < pA ? h * 0.5f : -h * 0.5f;
    out.remainderPosition = isLeft ? Vector3(out.centre + offset, 1, c.z) : Vector3(c.x, 1, out.centre + offset);
    return out;
}

float StackingRules::SlidingSpeed(int matchedCount, int speedModifierCount, bool isSlowed) {
    if (isSlowed) return SLOW_SPEED;
    const float multiplier = matchedCount != 0 ? MATCHED_SPEED_MULTIPLIER * static_cast<float>(matchedCount)
                                               : REGULAR_SPEED_MULTIPLER;
    return BASE_SPEED + multiplier * static_cast<float>(speedModifierCount);
}

} // namespace vorlix

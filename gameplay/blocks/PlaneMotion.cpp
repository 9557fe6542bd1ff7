#include "gameplay/blocks/PlaneMotion.hpp"

#include "engine/scene/Engine.hpp"

#include <glm/geometric.hpp>

#include <cfloat>

// A recorded run plays back to the bit only where floats are computed at their own precision.
static_assert(FLT_EVAL_METHOD == 0, "float arithmetic must not use extended precision");

namespace vorlix {

namespace {
// A frame of exactly n steps, given as a float, may fall a hair short of them.
constexpr double STEP_TOLERANCE = 1e-6;
} // namespace

void PlaneMotion::Init(const Vector3& startPoint, const Vector3& endPoint, float speed) {
    start = startPoint;
    end = endPoint;
    Speed = speed;
    transform().SetPosition(start);
    steps = 0;
    pending = 0;
    holdAt.reset();
    setGoal();
    SetIsActive(true);
}

void PlaneMotion::Update() {
    if (!isActive) return;
    pending += static_cast<double>(GetEngine().DeltaTime());
    while (isActive && pending + STEP_TOLERANCE >= SLIDE_STEP) {
        if (holdAt && steps >= *holdAt) {
            // Held: the time waited is not slid later.
            pending = 0;
            return;
        }
        pending -= SLIDE_STEP;
        slideOneStep();
    }
}

void PlaneMotion::slideOneStep() {
    const Vector3 leg = target - legStart;
    const double length = static_cast<double>(glm::length(leg));
    travelled += static_cast<double>(Speed) * SLIDE_STEP;
    ++steps;
    if (travelled + static_cast<double>(CLOSE_THRESHOLD) >= length) {
        transform().SetPosition(target);
        setGoal();
    } else {
        transform().SetPosition(legStart + leg * static_cast<float>(travelled / length));
    }
    if (OnStep) OnStep();
}

void PlaneMotion::setGoal() {
    // A new leg begins where the object stands: at an end, or wherever Init put it.
    legStart = transform().Position();
    travelled = 0;
    target = isReversed ? start : end;
    isReversed = !isReversed;
}

} // namespace vorlix

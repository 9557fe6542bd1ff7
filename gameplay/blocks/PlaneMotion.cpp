#include "gameplay/blocks/PlaneMotion.hpp"

#include "engine/scene/Engine.hpp"

#include <glm/geometric.hpp>

namespace vorlix {

void PlaneMotion::Init(const Vector3& startPoint, const Vector3& endPoint, float speed) {
    start = startPoint;
    end = endPoint;
    Speed = speed;
    transform().SetPosition(start);
    setGoal();
    SetIsActive(true);
}

void PlaneMotion::Update() {
    if (!isActive) return;
    const Vector3 position = transform().Position();
    const Vector3 toTarget = target - position;
    const float remaining = glm::length(toTarget);
    const float step = Speed * GetEngine().DeltaTime();
    transform().SetPosition(remaining <= step || remaining == 0.0f ? target : position + toTarget / remaining * step);
    checkLocationAgainstGoal();
}

void PlaneMotion::checkLocationAgainstGoal() {
    if (glm::distance(transform().Position(), target) <= CLOSE_THRESHOLD) setGoal();
}

void PlaneMotion::setGoal() {
    target = isReversed ? start : end;
    isReversed = !isReversed;
}

} // namespace vorlix

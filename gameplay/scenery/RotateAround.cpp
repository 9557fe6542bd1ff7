#include "gameplay/scenery/RotateAround.hpp"

#include "engine/scene/Engine.hpp"

#include <glm/gtc/quaternion.hpp>

namespace vorlix {

namespace {
// Below this the direction to the target has no usable length, or is too close to straight
// up or down to define a right axis: the object keeps its orientation.
constexpr float DEGENERATE = 1e-6f;
} // namespace

void RotateAround::FixedUpdate() {
    if (!IsActive || !Target) return;
    Transform& self = transform();
    const Vector3 up(0, 1, 0);
    const Vector3 toTarget = Target->Position() - self.Position();
    if (glm::length(toTarget) > DEGENERATE) {
        const Vector3 forward = glm::normalize(toTarget);
        if (glm::length(glm::cross(up, forward)) > DEGENERATE) self.SetRotation(glm::quatLookAtLH(forward, up));
    }
    self.SetPosition(self.Position() + self.Right() * (Speed * FrameTime::FIXED_DELTA_TIME));
}

} // namespace vorlix

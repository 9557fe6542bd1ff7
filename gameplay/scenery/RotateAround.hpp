#pragma once

#include "engine/scene/Component.hpp"

namespace vorlix {

/// Circles its object around a target while facing it: each physics step it turns to look at
/// the target and then moves sideways along its own right axis, so the distance to the target
/// grows a little with every step.
class RotateAround : public Component {
public:
    Transform* Target = nullptr;
    /// Sideways speed, world units per second.
    float Speed = 10.0f;
    bool IsActive = false;

protected:
    void FixedUpdate() override;
};

} // namespace vorlix

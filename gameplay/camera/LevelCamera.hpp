#pragma once

#include "engine/scene/Component.hpp"

namespace vorlix {

/// Remembers its camera's pose when it first becomes active, and can put the camera back.
class LevelCamera : public Component {
public:
    /// The camera's world position and Euler angles become those it started with.
    void Reset();

protected:
    void Start() override;

private:
    Vector3 startingPosition{0, 0, 0};
    Vector3 startingRotation{0, 0, 0};
};

} // namespace vorlix

#pragma once

#include "engine/scene/Component.hpp"

namespace vorlix {

/// Spins its object about its own vertical axis, once per physics step.
class Rotator : public Component {
public:
    /// Degrees per second.
    float Speed = 0;
    bool IsActive = false;

    /// Stops the spin and turns the object back to the angle about the vertical axis it started
    /// with, keeping its other two angles.
    void StopAndReset();

protected:
    void Start() override;
    void FixedUpdate() override;

private:
    float startY = 0;
};

} // namespace vorlix

#pragma once

#include "engine/scene/Component.hpp"

namespace vorlix {

/// Slides its object back and forth between two world points at a constant speed, turning in
/// the frame in which it reaches an end and never overshooting it.
class PlaneMotion : public Component {
public:
    /// Distance at which a goal counts as reached.
    static constexpr float CLOSE_THRESHOLD = 0.001f;

    /// World units per second.
    float Speed = 100.0f;

    bool IsActive() const { return isActive; }
    /// A slider that is not active costs nothing per frame.
    void SetIsActive(bool value) {
        isActive = value;
        SetUpdating(value);
    }

    /// Puts the object at `start` and slides it towards `end`. The direction flag is kept from
    /// any earlier Init, so a reused slider picks up where its goals left off.
    void Init(const Vector3& start, const Vector3& end, float speed);

protected:
    void Awake() override { SetUpdating(isActive); }

protected:
    void Update() override;

private:
    void setGoal();
    void checkLocationAgainstGoal();

    bool isActive = false;
    bool isReversed = false;
    Vector3 start{0, 0, 0};
    Vector3 end{0, 0, 0};
    Vector3 target{0, 0, 0};
};

} // namespace vorlix

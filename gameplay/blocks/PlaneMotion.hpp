#pragma once

#include "engine/scene/Component.hpp"

#include <cstdint>
#include <functional>
#include <optional>

namespace vorlix {

/// Slides its object back and forth between two world points at a constant speed, turning at
/// an end and never overshooting it.
///
/// The slide advances in steps of SLIDE_STEP seconds of game time, however the frames fall:
/// where a block stands is a function of the steps it has slid alone, so a run recorded as the
/// step of each tap plays back to the bit at any frame rate.
class PlaneMotion : public Component {
public:
    /// Distance at which a goal counts as reached.
    static constexpr float CLOSE_THRESHOLD = 0.001f;
    /// Seconds of one step: well under a frame, so the slide looks continuous.
    static constexpr double SLIDE_STEP = 0.002;

    /// World units per second.
    float Speed = 100.0f;
    /// Told after every step (a countdown in steps rides on it); none by default.
    std::function<void()> OnStep;

    bool IsActive() const { return isActive; }
    /// A slider that is not active costs nothing per frame.
    void SetIsActive(bool value) {
        isActive = value;
        SetUpdating(value);
    }

    /// Puts the object at `start` and slides it towards `end`. The direction flag is kept from
    /// any earlier Init, so a reused slider picks up where its goals left off.
    void Init(const Vector3& start, const Vector3& end, float speed);

    /// Steps slid since Init.
    std::int64_t Steps() const { return steps; }
    /// The slide waits once it has made `step` steps (none: it never waits), so that whatever
    /// acts at that step finds it there whenever its frame comes.
    void HoldAt(std::optional<std::int64_t> step) { holdAt = step; }

protected:
    void Awake() override { SetUpdating(isActive); }

protected:
    void Update() override;

private:
    void setGoal();
    void slideOneStep();

    bool isActive = false;
    bool isReversed = false;
    Vector3 start{0, 0, 0};
    Vector3 end{0, 0, 0};
    Vector3 target{0, 0, 0};
    // The leg under way: where it began and how far along it the object is, in double so that
    // thousands of steps add up without drift.
    Vector3 legStart{0, 0, 0};
    double travelled = 0;
    double pending = 0;
    std::int64_t steps = 0;
    std::optional<std::int64_t> holdAt;
};

} // namespace vorlix

/*
 * Turns an object by Speed times the fixed step while active; StopAndReset returns to the angle
 * that Start captured, so it depends on Start having run.
 */
#include "gameplay/scenery/Rotator.hpp"

#include "engine/scene/Engine.hpp"

namespace vorlix {

void Rotator::Start() { startY = transform().EulerAngles().y; }

void Rotator::FixedUpdate() {
    if (!IsActive) return;
    transform().Rotate(Vector3(0, 1, 0), Speed * FrameTime::FIXED_DELTA_TIME, true);
}

void Rotator::StopAndReset() {
    IsActive = false;
    const Vector3 angles = transform().EulerAngles();
    transform().SetEulerAngles(Vector3(angles.x, startY, angles.z));
}

} // namespace vorlix

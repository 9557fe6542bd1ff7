/*
 * Records the transform's position and Euler angles at Start and writes that same pose back on
 * Reset.
 */
#include "gameplay/camera/LevelCamera.hpp"

namespace vorlix {

void LevelCamera::Start() {
    startingPosition = transform().Position();
    startingRotation = transform().EulerAngles();
}

void LevelCamera::Reset() {
    transform().SetPosition(startingPosition);
    transform().SetEulerAngles(startingRotation);
}

} // namespace vorlix

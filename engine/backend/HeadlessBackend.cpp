/*
 * Stores the fixed size that SetScreen later gives the screen.
 */
#include "engine/backend/HeadlessBackend.hpp"

namespace vorlix {

HeadlessBackend::HeadlessBackend(int screenWidth, int screenHeight) : width(screenWidth), height(screenHeight) {}

} // namespace vorlix

#pragma once

#include "engine/scene/Component.hpp"

namespace vorlix {

/// Marks a point of a scene's layout for whoever edits the scene setup; the running game
/// ignores it.
class Boundary : public Component {};

} // namespace vorlix

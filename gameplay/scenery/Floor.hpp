#pragma once

#include "engine/scene/Component.hpp"

namespace vorlix {

/// Marks the level's floor object. The floor has no behaviour of its own: falling pieces know
/// it by its object name ("floor") and remove themselves when they touch it.
class Floor : public Component {};

} // namespace vorlix

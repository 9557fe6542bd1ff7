#pragma once

#include "engine/scene/Component.hpp"

namespace vorlix {

/// The parent object of every block of a level's tower.
class Tower : public Component {
public:
    /// Height of one block step: the tower is lowered by this much after every landing.
    static constexpr float Y_ADJUSTMENT = 21.0f;

    /// Lowers this object's world position by one block step. Nothing attaches it to the bus by
    /// default; where a scene does, the bus lets go of it when the tower goes (as of every
    /// destroyed component).
    void OnLevelClicked();
};

} // namespace vorlix

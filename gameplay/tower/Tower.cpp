/*
 * Lowers the tower object by one step of 21 units.
 */
#include "gameplay/tower/Tower.hpp"

namespace vorlix {

void Tower::OnLevelClicked() {
    Vector3 position = transform().Position();
    position.y -= Y_ADJUSTMENT;
    transform().SetPosition(position);
}

} // namespace vorlix

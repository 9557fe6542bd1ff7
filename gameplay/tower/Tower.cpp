#include "gameplay/tower/Tower.hpp"

#include "core/events/EventCenter.hpp"

namespace vorlix {

void Tower::OnLevelClicked() {
    Vector3 position = transform().Position();
    position.y -= Y_ADJUSTMENT;
    transform().SetPosition(position);
}

void Tower::OnDestroy() { EventCenter::Instance().OnLevelClicked.Unsubscribe(this, &Tower::OnLevelClicked); }

} // namespace vorlix

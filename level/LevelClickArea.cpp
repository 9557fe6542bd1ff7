#include "level/LevelClickArea.hpp"

#include "core/events/EventCenter.hpp"

namespace vorlix {

void LevelClickArea::OnClick() { EventCenter::Of(GetEngine()).TriggerLevelClicked(); }

} // namespace vorlix

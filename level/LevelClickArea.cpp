/*
 * Passes a tap on to the event bus, keeping no state.
 */
#include "level/LevelClickArea.hpp"

#include "core/events/EventCenter.hpp"

namespace vorlix {

void LevelClickArea::OnClick() { EventCenter::Instance().TriggerLevelClicked(); }

} // namespace vorlix

/*
 * Each tap looks up the engine's level events afresh and raises level-clicked.
 */
#include "level/LevelClickArea.hpp"

#include "core/events/LevelEvents.hpp"

namespace vorlix {

void LevelClickArea::OnClick() { LevelEvents::Of(GetEngine()).TriggerLevelClicked(); }

} // namespace vorlix

/*
 * Paints the screen's five groups with three colours of a location; Init takes the current
 * location, and a later Apply paints over the earlier colours, as no location is remembered here.
 */
#include "core/theme/SubSceneUI.hpp"

#include "core/data/GameData.hpp"
#include "core/theme/UIColorManager.hpp"

namespace vorlix {

void SubSceneUI::Init(const GameData& data) { Apply(data.CurrentLocationInfo()); }

void SubSceneUI::Apply(const LocationInfo& location) {
    UIColorManager::SetTextsColor(&HeaderTexts, location.headerTextColor);
    UIColorManager::SetImagesColor(&HeaderImages, location.headerTextColor);
    UIColorManager::SetImagesColor(&Controls, location.controlColor);
    UIColorManager::SetTextsColor(&ControlTexts, location.controlColor);
    UIColorManager::SetImagesColor(&ControlBackgrounds, location.controlBGColor);
}

} // namespace vorlix

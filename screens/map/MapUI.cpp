/*
 * Fills the strip of location cards from GameData, matching buttons to locations by index. Init
 * keeps a pointer to the data, and later calls read the total, the thresholds and the current
 * location through it, so the data must outlive their use.
 */
#include "screens/map/MapUI.hpp"

#include "core/data/GameData.hpp"
#include "engine/animation/Animator.hpp"
#include "engine/scene/GameObject.hpp"
#include "engine/ui/Graphic.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/ScrollRect.hpp"
#include "screens/map/LocationButton.hpp"
#include "screens/map/ScrollRectUtils.hpp"

#include <algorithm>
#include <cstddef>
#include <string>

namespace vorlix {

void MapUI::Init(GameData& gameData) {
    data = &gameData;
    updateTotalCount();
    initLocationButtons();
}

void MapUI::ChangeCurrentLocation() { initLocationButtons(); }

void MapUI::ShowLockedLocation(int index) {
    if (!data || !Hint) return;
    const auto& locations = data->Locations();
    if (index < 0 || index >= static_cast<int>(locations.size())) return;
    const LocationInfo& location = locations[static_cast<size_t>(index)];
    // MapScene calls this only while the total is below the threshold, so the result is at least
    // 1: a threshold of 500 and a total of 420 leave 80.
    const int missing = location.blockCountToUnlock - data->User().TotalCount;
    Hint->SetText(location.name + " opens at " + std::to_string(location.blockCountToUnlock) +
                  " blocks in total: " + std::to_string(missing) + " more to go");
    if (auto* animator = Hint->GetComponent<Animator>()) animator->Play(LOCKED_HINT_STATE);
}

void MapUI::updateTotalCount() {
    if (TotalCount && data) TotalCount->SetText(std::to_string(data->User().TotalCount));
}

void MapUI::initLocationButtons() {
    if (!data) return;
    // The buttons all take the current location's colours, not their own location's, which is why
    // a change of location goes through the whole strip again.
    const LocationInfo& current = data->CurrentLocationInfo();
    const std::string dark = current.controlBGColor;
    const std::string light = current.controlColor;
    const auto& locations = data->Locations();
    const UserData& user = data->User();

    // A button beyond the configured locations has nothing to stand for.
    const std::size_t count = std::min(locationButtons.size(), locations.size());
    for (std::size_t i = 0; i < count; ++i) {
        LocationButton* button = locationButtons[i];
        if (!button) continue;
        const int threshold = locations[i].blockCountToUnlock;
        // A total equal to the threshold unlocks. MapScene::ChangeCurrentLocation makes the same
        // comparison, so the two must change together or the lock shown would disagree with what a
        // tap does.
        const bool isLocked = user.TotalCount < threshold;
        // An unlocked location passes 0, which makes the button hide its total and caption.
        button->Init(dark, light, isLocked, isLocked ? threshold : 0);

        if (static_cast<int>(i) == user.CurrentLocation) {
            // Comes after Init, which has just stored the colours unswapped.
            button->ToggleSelected();
            auto* rect = button->GetComponent<RectTransform>();
            if (LocationScroller && rect) ScrollRectUtils::ScrollRectChildIntoView(*LocationScroller, *rect);
        }
    }
}

void MapUI::updateSelectedLocationButton(int previous, int current) {
    const int count = static_cast<int>(locationButtons.size());
    if (previous >= 0 && previous < count && locationButtons[previous]) locationButtons[previous]->ToggleSelected();
    if (current >= 0 && current < count && locationButtons[current]) locationButtons[current]->ToggleSelected();
}

} // namespace vorlix

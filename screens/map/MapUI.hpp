#pragma once

#include "engine/scene/Component.hpp"

#include <vector>

namespace vorlix {

class GameData;
class LocationButton;
class ScrollRect;
class Text;

/// The strip of location buttons on the map: colours, locks and totals, and the current
/// location highlighted and scrolled into view.
class MapUI : public Component {
public:
    /// The Animator state the hint plays when it tells what a locked location asks for.
    static constexpr const char* LOCKED_HINT_STATE = "Locked";

    ScrollRect* LocationScroller = nullptr;
    Text* TotalCount = nullptr;
    /// The line under the strip: how to pick a location, or what a locked one asks for
    /// (scene setup; may be missing).
    Text* Hint = nullptr;

    /// Stores the data, shows the running total and builds the buttons.
    void Init(GameData& gameData);
    /// Builds the buttons again, after the current location has changed.
    void ChangeCurrentLocation();
    /// Tells, on the hint line, the running total that unlocks location `index` and how many
    /// blocks the player still needs (a tap on a locked location).
    void ShowLockedLocation(int index);

    /// Entry i stands for location i; there are never more entries than locations (the setup
    /// makes one per location).
    void SetLocationButtons(std::vector<LocationButton*> buttons) { locationButtons = std::move(buttons); }

private:
    void updateTotalCount();
    void initLocationButtons();
    void updateSelectedLocationButton(int previous, int current);

    std::vector<LocationButton*> locationButtons;
    GameData* data = nullptr;
};

} // namespace vorlix

#pragma once

#include "core/scenes/VorlixScene.hpp"

namespace vorlix {

class MapUI;

/// The location map: picking an unlocked location makes it the current one and returns to
/// the title; a tap on a locked one changes nothing but tells the total that unlocks it.
class MapScene : public VorlixScene {
public:
    void Init() override;
    void CloseClicked();
    /// Bound to the tap of location button `index`. Also raises, saves and closes when `index`
    /// is already the current location.
    void ChangeCurrentLocation(int index);

private:
    MapUI* mapUI = nullptr;
};

} // namespace vorlix

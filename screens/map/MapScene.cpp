#include "screens/map/MapScene.hpp"

#include "core/data/GameData.hpp"
#include "core/events/ProgressEvents.hpp"
#include "core/theme/SubSceneUI.hpp"
#include "screens/map/MapUI.hpp"

namespace vorlix {

void MapScene::Init() {
    VorlixScene::Init();
    addListeners();
    mapUI = GetComponent<MapUI>();
    if (mapUI && data) mapUI->Init(*data);
}

void MapScene::CloseClicked() { GotoScene(SceneType::Title, false); }

void MapScene::ChangeCurrentLocation(int index) {
    if (!data) return;
    const auto& locations = data->Locations();
    // An index that names no location is a setup mistake; refuse it rather than store it.
    if (index < 0 || index >= static_cast<int>(locations.size())) return;
    if (data->User().TotalCount < locations[index].blockCountToUnlock) {
        // Locked: nothing changes, but the player learns what it takes.
        if (mapUI) mapUI->ShowLockedLocation(index);
        return;
    }

    ProgressEvents::Of(GetEngine()).TriggerChangeCurrentLocation(index);
    if (subSceneUI) subSceneUI->Init(*data);
    if (mapUI) mapUI->ChangeCurrentLocation();
    GotoScene(SceneType::Title, false);
}

} // namespace vorlix

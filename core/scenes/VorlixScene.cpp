#include "core/scenes/VorlixScene.hpp"

#include "core/events/EventCenter.hpp"
#include "core/theme/SubSceneUI.hpp"

namespace vorlix {

void VorlixScene::Open(GameData* gameData) {
    data = gameData;
    Init();
}

void VorlixScene::Init() {
    subSceneUI = GetComponent<SubSceneUI>();
    if (subSceneUI && data) subSceneUI->Init(*data);
}

void VorlixScene::GotoScene(SceneType scene, bool isFadedOut) {
    EventCenter::Of(GetEngine()).TriggerChangeScene(scene, isFadedOut);
}

void VorlixScene::GoBack() { EventCenter::Of(GetEngine()).TriggerReturnToPreviousScene(); }

void VorlixScene::addListeners() { eventCenter = &EventCenter::Of(GetEngine()); }

void VorlixScene::removeListeners() { listeners.Clear(); }

void VorlixScene::OnDestroy() { removeListeners(); }

} // namespace vorlix

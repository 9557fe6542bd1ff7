/*
 * Gives a screen its shared life cycle: Open stores the data and runs Init, navigation goes out as
 * events, and destruction clears the subscriptions.
 */
#include "core/scenes/VorlixScene.hpp"

#include "core/events/NavigationEvents.hpp"
#include "core/theme/SubSceneUI.hpp"

namespace vorlix {

void VorlixScene::Open(GameData* gameData) {
    // Stored before Init, which reads it to colour the screen and skips the colouring while it is
    // null.
    data = gameData;
    Init();
}

void VorlixScene::Init() {
    subSceneUI = GetComponent<SubSceneUI>();
    if (subSceneUI && data) subSceneUI->Init(*data);
}

void VorlixScene::GotoScene(SceneType scene, bool isFadedOut) {
    NavigationEvents::Of(GetEngine()).TriggerChangeScene(scene, isFadedOut);
}

void VorlixScene::GoBack() { NavigationEvents::Of(GetEngine()).TriggerReturnToPreviousScene(); }

void VorlixScene::addListeners() { eventCenter = &EventCenterOf(GetEngine()); }

void VorlixScene::removeListeners() { listeners.Clear(); }

void VorlixScene::OnDestroy() { removeListeners(); }

} // namespace vorlix

#include "core/scenes/VorlixScene.hpp"

#include "core/events/EventCenter.hpp"
#include "core/main/Main.hpp"
#include "core/theme/SubSceneUI.hpp"

namespace vorlix {

void VorlixScene::Init() {
    Main* main = Main::In(GetEngine());
    data = main && main->HasData() ? &main->Data() : nullptr;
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

#include "core/scenes/VorlixScene.hpp"

#include "core/events/NavigationEvents.hpp"
#include "core/main/Main.hpp"
#include "core/theme/SubSceneUI.hpp"

namespace vorlix {

void VorlixScene::Init() {
    Main* main = Main::Instance();
    data = main && main->HasData() ? &main->Data() : nullptr;
    subSceneUI = GetComponent<SubSceneUI>();
    if (subSceneUI && data) subSceneUI->Init(*data);
}

void VorlixScene::GotoScene(SceneType scene, bool isFadedOut) {
    NavigationEvents::Instance().TriggerChangeScene(scene, isFadedOut);
}

void VorlixScene::addListeners() { eventCenter = &EventCenterOf(GetEngine()); }

void VorlixScene::removeListeners() { listeners.Clear(); }

void VorlixScene::OnDestroy() { removeListeners(); }

} // namespace vorlix

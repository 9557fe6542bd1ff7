#include "screens/info/InfoScene.hpp"

namespace vorlix {

void InfoScene::Init() {
    VorlixScene::Init();
    addListeners();
}

// Also when the screen was opened from the title: the information belongs to the settings.
void InfoScene::CloseClicked() { GotoScene(SceneType::Settings, false); }

} // namespace vorlix

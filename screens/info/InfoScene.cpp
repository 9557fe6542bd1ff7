#include "screens/info/InfoScene.hpp"

#include "core/main/Main.hpp"

namespace vorlix {

void InfoScene::Init() {
    VorlixScene::Init();
    addListeners();
}

// Back where the player came from: the title or the settings (the settings when unknown).
void InfoScene::CloseClicked() {
    const Main* main = Main::Instance();
    const bool fromTitle = main && main->PreviousScene() == SceneType::Title;
    GotoScene(fromTitle ? SceneType::Title : SceneType::Settings, false);
}

} // namespace vorlix

#include "screens/info/InfoScene.hpp"

namespace vorlix {

void InfoScene::Init() {
    VorlixScene::Init();
    addListeners();
}

// Back where the player came from (the title or the settings), however deep they went from here.
void InfoScene::CloseClicked() { GoBack(); }

} // namespace vorlix

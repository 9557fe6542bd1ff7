#include "screens/settings/SettingsScene.hpp"

#include "core/data/GameData.hpp"
#include "core/events/EventCenter.hpp"
#include "screens/common/ToggleButton.hpp"

namespace vorlix {

void SettingsScene::Init() {
    VorlixScene::Init();
    addListeners();
    if (AudioButton && data) AudioButton->SetIsOn(data->User().IsAudioOn);
}

void SettingsScene::CloseClicked() { GotoScene(SceneType::Title, false); }

void SettingsScene::InfoClicked() { GotoScene(SceneType::Info, false); }

void SettingsScene::ToggleAudioClicked() { EventCenter::Instance().TriggerToggleIsAudioOn(); }

void SettingsScene::NoAdsClicked() {}

void SettingsScene::StatsClicked() {}

} // namespace vorlix

/*
 * Turns taps on the settings screen into scene changes, a bus event or calls on the figures card,
 * and keeps no setting of its own.
 */
#include "screens/settings/SettingsScene.hpp"

#include "core/data/GameData.hpp"
#include "core/events/EventCenter.hpp"
#include "screens/common/ToggleButton.hpp"
#include "screens/settings/StatsCard.hpp"

namespace vorlix {

void SettingsScene::Init() {
    VorlixScene::Init();
    addListeners();
    // Each tap flips the picture and the stored setting separately, so the two have to start out
    // equal.
    if (AudioButton && data) AudioButton->SetIsOn(data->User().IsAudioOn);
}

void SettingsScene::CloseClicked() { GotoScene(SceneType::Title, false); }

void SettingsScene::InfoClicked() { GotoScene(SceneType::Info, false); }

void SettingsScene::ToggleAudioClicked() { EventCenter::Instance().TriggerToggleIsAudioOn(); }

void SettingsScene::NoAdsClicked() {}

void SettingsScene::StatsClicked() {
    if (Stats && data) Stats->Show(*data);
}

void SettingsScene::StatsCloseClicked() {
    if (Stats) Stats->Hide();
}

} // namespace vorlix

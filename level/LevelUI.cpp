#include "level/LevelUI.hpp"

#include "core/data/GameData.hpp"
#include "core/data/UserData.hpp"
#include "core/main/Main.hpp"
#include "platform/render/Picture.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Graphic.hpp"

#include <string>

namespace vorlix {

namespace {

void setActive(GameObject* object, bool active) {
    if (object) object->SetActive(active);
}

void setText(Text* label, std::string value) {
    if (label) label->SetText(std::move(value));
}

} // namespace

void LevelUI::Init(const UserData& userData) {
    setActive(UnlockedLocationUI, false);
    UpdateCount(0);
    hidePostLevelUI();
    SetSlowSpeedActive(false);
    setText(HighScore, std::to_string(userData.HighScore));
    UpdateIncreaseSizeCount(userData.IncreaseSizeCount);
    UpdateSlowSpeedCount(userData.SlowSpeedCount);
    UpdatePrecisionCount(userData.PrecisionCount);
    setActive(CloseButton, true);
    setActive(NextButton, false);
}

void LevelUI::InitLevel() { initLevel(); }

void LevelUI::initLevel() {
    UpdateCount(0);
    hidePostLevelUI();
}

void LevelUI::UpdateCount(int number) { setText(BlockCount, std::to_string(number)); }

void LevelUI::UpdateHighScore(const std::string& value) { setText(HighScore, value); }

void LevelUI::UpdateSlowSpeedCount(int value) { updateStock(slowSpeed, value); }

void LevelUI::UpdateIncreaseSizeCount(int value) { updateStock(increaseSize, value); }

void LevelUI::UpdatePrecisionCount(int value) { updateStock(precision, value); }

void LevelUI::SetPowerUpsReady(bool slowSpeedReady, bool increaseSizeReady, bool precisionReady) {
    slowSpeed.ready = slowSpeedReady;
    increaseSize.ready = increaseSizeReady;
    precision.ready = precisionReady;
    for (const PowerUpButton* powerUp : {&slowSpeed, &increaseSize, &precision}) refreshButton(*powerUp);
}

void LevelUI::updateStock(PowerUpButton& powerUp, int value) {
    powerUp.stock = value;
    setText(this->*powerUp.label, std::to_string(value));
    refreshButton(powerUp);
}

void LevelUI::refreshButton(const PowerUpButton& powerUp) {
    if (Button* button = this->*powerUp.button) button->SetInteractable(powerUp.stock != 0 && powerUp.ready);
}

void LevelUI::SetSlowSpeedActive(bool isActive) {
    if (TimerCountdown) TimerCountdown->gameObject().SetActive(isActive);
}

void LevelUI::UpdateTimerCountdown(int value) { setText(TimerCountdown, std::to_string(value)); }

void LevelUI::ShowPostLevelInfo(int addedGems, int totalBlocks, bool isLocationUnlocked) {
    showHidePostGameStats(true);
    setText(AddedGemCount, addedGems <= 0 ? std::string("0") : "+" + std::to_string(addedGems));
    setText(TotalCount, std::to_string(totalBlocks));
    setActive(CloseButton, false);
    setActive(NextButton, true);
    if (isLocationUnlocked) showUnlockedLocationUI();
}

void LevelUI::ShowContinueLevelWithAdUI() { setActive(ContinueLevelWithAdUI, true); }

void LevelUI::HideContinueWithAdUI() { setActive(ContinueLevelWithAdUI, false); }

void LevelUI::Restart() {
    setActive(CloseButton, true);
    setActive(NextButton, false);
    hidePostLevelUI();
}

void LevelUI::showHidePostGameStats(bool isVisible) {
    setActive(AddedGemCountHolder, isVisible);
    setActive(TotalCountHolder, isVisible);
}

void LevelUI::hidePostLevelUI() {
    showHidePostGameStats(false);
    setActive(UnlockedLocationHolder, false);
    setActive(ContinueLevelWithAdUI, false);
}

void LevelUI::showUnlockedLocationUI() {
    Main* main = Main::Instance();
    if (!main || !main->HasData()) return;
    const GameData& data = main->Data();
    const auto& locations = data.Locations();
    const int unlocked = data.User().UnlockedLocation;
    if (unlocked < 0 || unlocked >= static_cast<int>(locations.size())) return;
    // A missing thumbnail leaves the image empty; the panel is still shown.
    PicturePtr thumbnail = Picture::Load(locations[unlocked].foreground + std::string(THUMBNAIL_SUFFIX));
    if (UnlockedLocationThumbnail) UnlockedLocationThumbnail->SetSprite(std::move(thumbnail));
    setActive(UnlockedLocationUI, true);
}

} // namespace vorlix

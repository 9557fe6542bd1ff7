/*
 * Pushes values and visibility into the level's widgets, going through small helpers that skip
 * widgets left null. Power-up buttons combine two inputs that arrive separately, the stock and the
 * level's readiness, and either one changing recomputes whether the button can be pressed. The
 * calls follow a level's course: Init for a fresh level, ShowPostLevelInfo at its end, Restart if
 * play continues. TowerArea measures whichever panels are active when it is called, so its answer
 * is only right once the panels for that moment have been shown or hidden.
 */
#include "level/LevelUI.hpp"

#include "core/data/GameData.hpp"
#include "core/data/UserData.hpp"
#include "core/main/Main.hpp"
#include "platform/animation/Animator.hpp"
#include "platform/render/Picture.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/Graphic.hpp"

#include <algorithm>
#include <string>
#include <vector>

namespace vorlix {

namespace {

void setActive(GameObject* object, bool active) {
    if (object) object->SetActive(active);
}

void setText(Text* label, std::string value) {
    if (label) label->SetText(std::move(value));
}

// An object without an Animator keeps its look, so the animation is optional and the panel or
// number still shows.
void play(GameObject* object, const char* state) {
    if (!object) return;
    if (auto* animator = object->GetComponent<Animator>()) animator->Play(state);
}

// The finished tower stands on the centre line, about as wide as this band (canvas units, a
// full block seen corner on in the view of play); panels beside the band leave it free.
constexpr float TOWER_BAND_HALF_WIDTH = 250;
// Clear space kept between the tower and the panels around it, in canvas units.
constexpr float TOWER_AREA_PADDING = 24;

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
    setActive(NewBestUI, false);
    setActive(PauseUI, false);
    SetContinueCountdownActive(false);
}

void LevelUI::InitLevel() { initLevel(); }

// Stock, readiness and the close and next controls are left as they are; Init and Restart deal
// with those.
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
    // Refreshed only after all three flags are stored. The stock remembered from the last update
    // is reused, so readiness can change without the counts being passed again.
    for (const PowerUpButton* powerUp : {&slowSpeed, &increaseSize, &precision}) refreshButton(*powerUp);
}

void LevelUI::updateStock(PowerUpButton& powerUp, int value) {
    powerUp.stock = value;
    setText(this->*powerUp.label, std::to_string(value));
    refreshButton(powerUp);
}

void LevelUI::refreshButton(const PowerUpButton& powerUp) {
    // Only a stock of exactly 0 disables by count; a negative stock passes this test. A stock of 2
    // with ready false still gives a disabled button.
    if (Button* button = this->*powerUp.button) button->SetInteractable(powerUp.stock != 0 && powerUp.ready);
}

void LevelUI::SetSlowSpeedActive(bool isActive) {
    if (TimerCountdown) TimerCountdown->gameObject().SetActive(isActive);
}

void LevelUI::UpdateTimerCountdown(int value) { setText(TimerCountdown, std::to_string(value)); }

void LevelUI::ShowPostLevelInfo(int addedGems, int totalBlocks, bool isLocationUnlocked) {
    showHidePostGameStats(true);
    // Zero and negative gains both read "0", so a sign never follows the plus; 3 reads "+3".
    setText(AddedGemCount, addedGems <= 0 ? std::string("0") : std::string("+").append(std::to_string(addedGems)));
    setText(TotalCount, std::to_string(totalBlocks));
    setActive(CloseButton, false);
    setActive(NextButton, true);
    setPowerUpsShown(false);
    if (isLocationUnlocked) showUnlockedLocationUI();
}

void LevelUI::SetResultsShown(bool isShown) { showHidePostGameStats(isShown); }

void LevelUI::ShowNewBest() {
    setActive(NewBestUI, true);
    play(NewBestUI, SHOW_STATE);
}

void LevelUI::SetContinueCountdownActive(bool isActive) {
    if (ContinueCountdown) ContinueCountdown->gameObject().SetActive(isActive);
}

void LevelUI::UpdateContinueCountdown(int value) {
    setText(ContinueCountdown, std::to_string(value));
    if (ContinueCountdown) play(&ContinueCountdown->gameObject(), TICK_STATE);
}

void LevelUI::ShowPause(bool isShown) {
    setActive(PauseUI, isShown);
    if (isShown) play(PauseUI, SHOW_STATE);
}

void LevelUI::setPowerUpsShown(bool isShown) {
    // Changes visibility only. Stock and readiness survive while the buttons are hidden, so they
    // return in the right state.
    for (Button* button : {SlowSpeedButton, IncreaseSizeButton, PrecisionButton}) {
        if (button) button->gameObject().SetActive(isShown);
    }
}

// Works in canvas units with y growing upwards, then converts to fractions. With no panels on a
// 1080 by 1920 canvas, the padded area runs from 24 to 1896 in height and 516 either side of the
// centre, giving about {0.022, 0.0125, 0.956, 0.975}.
Rect LevelUI::TowerArea() const {
    const Vector2 canvas = Canvas::Size(GetEngine().GetScreen());
    const float bandLeft = canvas.x * 0.5f - TOWER_BAND_HALF_WIDTH;
    const float bandRight = canvas.x * 0.5f + TOWER_BAND_HALF_WIDTH;
    std::vector<Rect> panels;
    // The high score is measured by its parent, not by the label alone. The close and power-up
    // buttons are not listed; ShowPostLevelInfo hides them before the results are seen.
    for (const GameObject* panel :
         {BlockCount ? &BlockCount->gameObject() : nullptr,
          HighScore && HighScore->gameObject().Parent() ? HighScore->gameObject().Parent() : nullptr,
          AddedGemCountHolder, TotalCountHolder, ContinueLevelWithAdUI, UnlockedLocationUI, NextButton, NewBestUI}) {
        if (!panel || !panel->ActiveInHierarchy()) continue;
        if (auto* rect = panel->GetComponent<RectTransform>()) panels.push_back(rect->WorldRect());
    }
    // Across the centre line, panels above the middle lower the top and those below raise the floor.
    float bottom = 0;
    float top = canvas.y;
    for (const Rect& r : panels) {
        // A panel that merely touches the band counts as crossing it. On a 1080 wide canvas the
        // band is 290 to 790.
        if (r.xMax() < bandLeft || r.x > bandRight) continue;
        if (r.center().y > canvas.y * 0.5f) {
            top = std::min(top, r.y);
        } else {
            bottom = std::max(bottom, r.yMax());
        }
    }
    // Beside it, panels at the height of that space narrow it, evenly about the centre line.
    float halfWidth = canvas.x * 0.5f;
    // Needs a second pass, because whether a side panel matters depends on the final bottom and
    // top.
    for (const Rect& r : panels) {
        if (!(r.xMax() < bandLeft || r.x > bandRight) || r.yMax() <= bottom || r.y >= top) continue;
        // The nearer edge counts: on a 1080 wide canvas a right-hand panel starting at 850 limits
        // the half width to 310. Panels here lie outside the band, so none can push it to 250 or
        // less before padding.
        halfWidth = std::min(halfWidth,
                             r.center().x < canvas.x * 0.5f ? canvas.x * 0.5f - r.xMax() : r.x - canvas.x * 0.5f);
    }
    bottom += TOWER_AREA_PADDING;
    // Keeps the height from going negative when panels nearly meet: a floor of 900 and a top of
    // 940 become 924 and 924, an empty area.
    top = std::max(bottom, top - TOWER_AREA_PADDING);
    halfWidth = std::max(0.0f, halfWidth - TOWER_AREA_PADDING);
    return {0.5f - halfWidth / canvas.x, bottom / canvas.y, 2 * halfWidth / canvas.x, (top - bottom) / canvas.y};
}

void LevelUI::ShowContinueLevelWithAdUI() { setActive(ContinueLevelWithAdUI, true); }

void LevelUI::HideContinueWithAdUI() { setActive(ContinueLevelWithAdUI, false); }

void LevelUI::Restart() {
    setActive(CloseButton, true);
    setActive(NextButton, false);
    setActive(NewBestUI, false);
    setPowerUpsShown(true);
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

// The location is read from the user data, not passed in, so the record must already hold the new
// one when the results are shown.
void LevelUI::showUnlockedLocationUI() {
    Main* main = Main::Instance();
    if (!main || !main->HasData()) return;
    const GameData& data = main->Data();
    const auto& locations = data.Locations();
    const int unlocked = data.User().UnlockedLocation;
    // The stored value is used directly as an index; outside the list, the panel is left as it
    // was.
    if (unlocked < 0 || unlocked >= static_cast<int>(locations.size())) return;
    // A missing thumbnail leaves the image empty; the panel is still shown.
    PicturePtr thumbnail = Picture::Load(locations[unlocked].foreground + std::string(THUMBNAIL_SUFFIX));
    if (UnlockedLocationThumbnail) UnlockedLocationThumbnail->SetSprite(std::move(thumbnail));
    setText(UnlockedLocationName, locations[unlocked].name);
    setActive(UnlockedLocationUI, true);
    play(UnlockedLocationUI, SHOW_STATE);
}

} // namespace vorlix

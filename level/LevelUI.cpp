/*
 * Turns the values and events of a level into label texts, shown or hidden panels and button
 * looks, working on scene objects held by pointer and skipped when null. Init goes first: it sets
 * the opening visibility, then records each power-up button's colours, which refreshButton later
 * restores or greys as stock and readiness change. The slow-speed ring keeps a small state of its
 * own: SetSlowSpeedActive resets it, a countdown tick corrects it, and Update drains it between
 * ticks. When a run ends, results replace the controls, and TowerArea measures the panels then
 * shown to find free space around the centre line.
 */
#include "level/LevelUI.hpp"

#include "core/data/GameData.hpp"
#include "core/data/UserData.hpp"
#include "core/main/GameContext.hpp"
#include "engine/animation/Animator.hpp"
#include "engine/pictures/Picture.hpp"
#include "engine/render/Camera.hpp"
#include "engine/scene/Engine.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/Graphic.hpp"

#include <algorithm>
#include <cmath>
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

void play(GameObject* object, const char* state) {
    if (!object) return;
    if (auto* animator = object->GetComponent<Animator>()) animator->Play(state);
}

// The finished tower stands on the centre line, about as wide as this band (canvas units, a
// full block seen corner on in the view of play); panels beside the band leave it free.
constexpr float TOWER_BAND_HALF_WIDTH = 250;
// Clear space kept between the tower and the panels around it, in canvas units.
constexpr float TOWER_AREA_PADDING = 24;

// A refused power-up: its face greyed and a little darker, icon and badge sunk into it.
constexpr float REFUSED_GREY = 0.85f;
constexpr float REFUSED_DARKEN = 0.8f;
constexpr float REFUSED_SINK = 0.55f;
constexpr Color REFUSED_BADGE{0.62f, 0.62f, 0.64f, 1};
constexpr Color REFUSED_BADGE_TEXT{0.93f, 0.93f, 0.94f, 1};
// The unlit part of the slow-speed ring.
constexpr float RING_TRACK_ALPHA = 0.25f;

// An object counts as within itself, and a null ancestor matches nothing because the walk stops
// before comparing null. takeLooks relies on that when a button has no ring or no refused child.
bool isWithin(const GameObject& object, const GameObject* ancestor) {
    for (const GameObject* o = &object; o; o = o->Parent()) {
        if (o == ancestor) return true;
    }
    return false;
}

// Weighs the channels into one grey, moves the colour 85% of the way to it, then darkens the
// result by a fifth and keeps the alpha. Pure red (1, 0, 0) has grey 0.299, so red ends at about
// 0.32 and the other two channels at about 0.20.
Color greyed(Color c) {
    const float grey = 0.299f * c.r + 0.587f * c.g + 0.114f * c.b;
    const Color g = Lerp(c, Color{grey, grey, grey, c.a}, REFUSED_GREY);
    return {g.r * REFUSED_DARKEN, g.g * REFUSED_DARKEN, g.b * REFUSED_DARKEN, c.a};
}

} // namespace

void LevelUI::Init(const UserData& userData) {
    // Hidden here by itself, because hidePostLevelUI deals with the holder and not with this
    // panel.
    setActive(UnlockedLocationUI, false);
    UpdateCount(0);
    hidePostLevelUI();
    SetSlowSpeedActive(false);
    setText(HighScore, std::to_string(userData.HighScore));
    for (const PowerUp& powerUp : POWER_UPS) UpdatePowerUpCount(powerUp.Type, userData.*powerUp.Stock);
    setActive(CloseButton, true);
    setActive(NextButton, false);
    setActive(NewBestUI, false);
    setActive(PauseUI, false);
    SetContinueCountdownActive(false);
    setActive(StopCheer, false);
    setActive(PowerUpHintUI, false);
    // The label's own wording has to be read before AskToLeave runs, since that call writes the
    // stored text back to the label.
    if (LeaveLabel) leaveLabel = LeaveLabel->GetText();
    AskToLeave(false);
    // The screen is themed by now: these are the colours an enabled button shows.
    for (size_t i = 0; i < POWER_UP_COUNT; ++i) {
        takeLooks(i);
        refreshButton(i);
    }
    SetUpdating(false);
}

// Records the colours that refreshButton treats as the enabled look, so it must run while the
// button still shows its themed colours. Clearing the list first keeps a repeated call from
// entering a graphic twice. A row without a button keeps an empty list.
void LevelUI::takeLooks(size_t index) {
    PowerUpButton& powerUp = powerUps[index];
    powerUp.looks.clear();
    Button* button = PowerUpButtons[index];
    if (!button) return;
    GameObject& object = button->gameObject();
    button->DrawsOwnDisabledLook = true;
    powerUp.face = object.GetComponent<Image>();
    powerUp.refused = object.FindInDescendants(REFUSED_NAME);
    powerUp.icon = object.FindInDescendants("Icon");
    std::vector<Graphic*> graphics;
    object.GetComponentsInChildren(graphics, true);
    const GameObject* ring = TimerCountdown ? &TimerCountdown->gameObject() : nullptr;
    for (Graphic* graphic : graphics) {
        // The ring and its seconds keep their own colours.
        if (isWithin(graphic->gameObject(), ring) || isWithin(graphic->gameObject(), powerUp.refused)) continue;
        powerUp.looks.emplace_back(graphic, graphic->GetColor());
    }
}

void LevelUI::InitLevel() { initLevel(); }

void LevelUI::initLevel() {
    UpdateCount(0);
    hidePostLevelUI();
}

void LevelUI::UpdateCount(int number) { setText(BlockCount, std::to_string(number)); }

void LevelUI::UpdateHighScore(const std::string& value) { setText(HighScore, value); }

void LevelUI::UpdatePowerUpCount(ShopItemType type, int value) {
    // The type becomes an array index below, so anything that is not a power-up has to be turned
    // away first.
    if (!IsPowerUp(type)) return;
    powerUps[IndexOf(type)].stock = value;
    setText(PowerUpCounts[IndexOf(type)], std::to_string(value));
    refreshButton(IndexOf(type));
}

void LevelUI::SetPowerUpReady(ShopItemType type, bool isReady) {
    if (!IsPowerUp(type)) return;
    powerUps[IndexOf(type)].ready = isReady;
    refreshButton(IndexOf(type));
}

// Uses the same active flags as setPowerUpsShown, so whichever of the two ran last decides whether
// the buttons are seen. Stock and readiness are left alone.
void LevelUI::ShowWatching(bool watching) {
    if (WatchControls) WatchControls->SetActive(watching);
    for (Button* button : PowerUpButtons) {
        if (button) button->gameObject().SetActive(!watching);
    }
}

void LevelUI::SetWatchSpeed(int factor) { setText(WatchSpeedLabel, factor == 1 ? "\u00d72" : "\u00d71"); }

void LevelUI::ShowChallengeOffer(bool shown, int blocks) {
    setText(ChallengeOfferText, std::to_string(blocks) + (blocks == 1 ? " block" : " blocks"));
    setActive(ChallengeOffer, shown);
}

void LevelUI::ShowChallengeTarget(int blocks) {
    setText(ChallengeTarget, "TO BEAT " + std::to_string(blocks));
    // The label's parent is switched, so that whatever surrounds the text disappears with it.
    if (ChallengeTarget) setActive(ChallengeTarget->gameObject().Parent(), blocks > 0);
}

void LevelUI::ShowChallengeVerdict(bool shown, int blocks, int count) {
    // Equalling the target does not beat it, hence the extra one: against 12 blocks, a run of 10
    // needs 3 more and a run of 12 still needs 1.
    const int more = blocks - count + 1;
    setText(ChallengeVerdict, count > blocks ? "YOU BEAT " + std::to_string(blocks) + "!"
                                             : std::to_string(more) + " MORE TO BEAT " + std::to_string(blocks));
    if (ChallengeVerdict) setActive(ChallengeVerdict->gameObject().Parent(), shown);
}

// Brings one button in line with its stored stock and readiness; both setters end here, so they
// may be called in either order. Colours are worked out from the recorded ones and not from those
// on screen, so repeated calls do not darken a button further.
void LevelUI::refreshButton(size_t index) {
    const PowerUpButton& powerUp = powerUps[index];
    Button* button = PowerUpButtons[index];
    if (!button) return;
    const bool usable = powerUp.stock != 0 && powerUp.ready;
    button->SetInteractable(usable);
    // Refused, it takes the press itself to say why.
    setActive(powerUp.refused, !usable);
    if (powerUp.looks.empty()) return;
    // The face colour is found in a pass of its own, because the other graphics blend towards it
    // and may come earlier in the list. Without a face they blend towards white.
    Color face = Color::White();
    for (const auto& [graphic, themed] : powerUp.looks) {
        if (graphic == powerUp.face) face = greyed(themed);
    }
    for (auto& [graphic, themed] : powerUp.looks) {
        Color colour = themed;
        if (!usable) {
            if (graphic == powerUp.face) {
                colour = greyed(themed);
            } else if (graphic->GetShape() == Graphic::Shape::Image && graphic->gameObject().Name() == "Badge") {
                colour = REFUSED_BADGE;
            } else if (graphic->gameObject().Parent() && graphic->gameObject().Parent()->Name() == "Badge") {
                colour = REFUSED_BADGE_TEXT;
            } else {
                colour = Lerp(themed, face, REFUSED_SINK);
                // The blend also mixes alpha, so the recorded one is put back and a translucent
                // graphic stays as translucent as it was.
                colour.a = themed.a;
            }
        }
        graphic->SetColor(colour);
    }
}

// Clears the ring's length as well as its visibility, so the next tick counts as a first one and
// sets a new full length. Call it before the first tick of each use. Per-frame updates run only
// while the ring is active.
void LevelUI::SetSlowSpeedActive(bool isActive) {
    if (TimerCountdown) TimerCountdown->gameObject().SetActive(isActive);
    // The seconds take the icon's place inside the ring.
    const size_t ring = ringRow();
    setActive(ring < POWER_UP_COUNT ? powerUps[ring].icon : nullptr, !isActive);
    ringTotal = 0;
    ringLeft = 0;
    ringFloor = 0;
    paintRing();
    SetUpdating(isActive);
}

// Finds the row by walking up from the countdown label, so the ring can sit on whichever button
// the scene gives it. The result for no ring lies past the last row, so callers must check it
// before indexing.
size_t LevelUI::ringRow() const {
    if (!TimerCountdown) return POWER_UP_COUNT;
    for (size_t i = 0; i < POWER_UP_COUNT; ++i) {
        if (PowerUpButtons[i] && isWithin(TimerCountdown->gameObject(), &PowerUpButtons[i]->gameObject())) return i;
    }
    return POWER_UP_COUNT;
}

void LevelUI::SetPowerUpActing(ShopItemType type, bool isActing) {
    if (IndexOf(type) == ringRow()) SetSlowSpeedActive(isActing);
}

void LevelUI::UpdatePowerUpCountdown(ShopItemType type, int value) {
    if (IndexOf(type) == ringRow()) UpdateTimerCountdown(value);
}

void LevelUI::UpdateTimerCountdown(int value) {
    setText(TimerCountdown, std::to_string(value));
    // The first tick is the whole length; each tick puts the ring right, and it drains
    // smoothly towards the next.
    if (ringTotal <= 0) ringTotal = static_cast<float>(value);
    ringLeft = static_cast<float>(value);
    // The drain stops one second below the tick just shown, so a late tick cannot leave the ring
    // behind the number. After a tick of 5 it runs from 5 down to 4 and waits there.
    ringFloor = static_cast<float>(std::max(0, value - 1));
    paintRing();
}

void LevelUI::Update() {
    ringLeft = std::max(ringFloor, ringLeft - GetEngine().DeltaTime());
    paintRing();
}

void LevelUI::paintRing() {
    const size_t count = SlowSpeedRing.size();
    const float share = ringTotal > 0 ? ringLeft / ringTotal : 0;
    // Rounding up keeps a partly used part lit, and the small subtraction stops float error from
    // lighting one too many. With 12 parts and half the time left, 5.999 rounds up to 6; with
    // nothing left the result is 0.
    const auto lit = static_cast<size_t>(std::ceil(share * static_cast<float>(count) - 1e-3f));
    for (size_t i = 0; i < count; ++i) {
        Image* part = SlowSpeedRing[i];
        if (!part) continue;
        Color c = part->GetColor();
        c.a = i < lit ? 1.0f : RING_TRACK_ALPHA;
        part->SetColor(c);
    }
}

void LevelUI::ShowPostLevelInfo(int addedGems, int totalBlocks, bool isLocationUnlocked) {
    showHidePostGameStats(true);
    // Zero and negative amounts both read "0", while 15 reads "+15".
    setText(AddedGemCount, addedGems <= 0 ? std::string("0") : std::string("+").append(std::to_string(addedGems)));
    setText(TotalCount, std::to_string(totalBlocks));
    setActive(CloseButton, false);
    setActive(NextButton, true);
    setPowerUpsShown(false);
    setActive(StopCheer, false);
    for (GameObject* panel : {AddedGemCountHolder, TotalCountHolder, NextButton}) play(panel, SHOW_STATE);
    if (isLocationUnlocked) showUnlockedLocationUI();
}

void LevelUI::SetResultsShown(bool isShown) {
    showHidePostGameStats(isShown);
    if (!isShown) return;
    for (GameObject* panel : {AddedGemCountHolder, TotalCountHolder}) play(panel, SHOW_STATE);
}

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

void LevelUI::AskToLeave(bool isAsked) {
    setActive(LeaveQuestion ? &LeaveQuestion->gameObject() : nullptr, isAsked);
    setActive(PauseHeading, !isAsked);
    // An empty stored text means no wording was recorded, so the label is left untouched instead
    // of being changed to something that could not be undone.
    if (LeaveLabel && !leaveLabel.empty()) LeaveLabel->SetText(isAsked ? "Yes, leave" : leaveLabel);
}

void LevelUI::ShowPowerUpHint(const std::string& reason) {
    setText(PowerUpHint, reason);
    setActive(PowerUpHintUI, true);
    play(PowerUpHintUI, SHOW_STATE);
}

// Only a match with a landed block raises the cheer; any other stop hides the streak number and
// leaves the cheer object as it is. Without a main camera the cheer still plays, at the place it
// last had.
void LevelUI::ShowStop(const BlockManager::StopOutcome& outcome) {
    using Kind = BlockManager::StopOutcome::Kind;
    if (outcome.kind != Kind::Match || !outcome.landed) {
        // The run is over: a cheer still under way goes on fading, without its count.
        setActive(StreakCount ? &StreakCount->gameObject() : nullptr, false);
        return;
    }
    if (!StopCheer) return;
    // Over the top face of the block that has just landed, as the player sees it now.
    Engine& engine = GetEngine();
    if (Camera* camera = Camera::Main(engine)) {
        const Vector3 top = outcome.landed->transform().Position() + Vector3(0, outcome.size.y * 0.5f, 0);
        const Vector3 viewport = camera->WorldToViewportPoint(top);
        const Vector2 canvas = Canvas::Size(engine.GetScreen());
        if (auto* rect = StopCheer->GetComponent<RectTransform>()) {
            // Anchoring to the lower left corner makes the position a plain canvas coordinate. On
            // a 1080 by 1920 canvas, a viewport point of (0.5, 0.4) gives (540, 768 + 260).
            rect->AnchorMin = rect->AnchorMax = {0, 0};
            rect->AnchoredPosition = {viewport.x * canvas.x, viewport.y * canvas.y + CHEER_LIFT};
        }
    }
    const bool counted = outcome.streak >= 2;
    if (StreakCount) {
        StreakCount->SetText("\u00d7" + std::to_string(outcome.streak));
        // Growth starts at the second match and stops at CHIME_STEPS: a streak of 2 gets size 84,
        // a streak of 3 gets 96. The lower clamp keeps a first match, whose number is hidden, from
        // giving a negative step.
        const int steps = std::clamp(outcome.streak, 2, BlockManager::CHIME_STEPS) - 2;
        StreakCount->FontSize = STREAK_SIZE + STREAK_GROWTH * static_cast<float>(steps);
        StreakCount->gameObject().SetActive(counted);
    }
    StopCheer->SetActive(true);
    play(StopCheer, SHOW_STATE);
}

void LevelUI::setPowerUpsShown(bool isShown) {
    for (Button* button : PowerUpButtons) {
        if (button) button->gameObject().SetActive(isShown);
    }
}

// Hidden panels are ignored, so the answer holds only for what is shown at the time of the call.
// On a 1080 by 1920 canvas the band spans 290 to 790. With panels across it ending at 300 and
// starting at 1600, and a side panel starting at 900, the space is 324 to 1576 high and 336 to
// either side of the centre, returned as fractions of the canvas.
Rect LevelUI::TowerArea() const {
    const Vector2 canvas = Canvas::Size(GetEngine().GetScreen());
    const float bandLeft = canvas.x * 0.5f - TOWER_BAND_HALF_WIDTH;
    const float bandRight = canvas.x * 0.5f + TOWER_BAND_HALF_WIDTH;
    std::vector<Rect> panels;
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
        if (r.xMax() < bandLeft || r.x > bandRight) continue;
        if (r.center().y > canvas.y * 0.5f) {
            top = std::min(top, r.y);
        } else {
            bottom = std::max(bottom, r.yMax());
        }
    }
    // Beside it, panels at the height of that space narrow it, evenly about the centre line.
    float halfWidth = canvas.x * 0.5f;
    for (const Rect& r : panels) {
        // Needs the final top and bottom from the first pass: a side panel wholly above or below
        // that space does not narrow it.
        if (!(r.xMax() < bandLeft || r.x > bandRight) || r.yMax() <= bottom || r.y >= top) continue;
        halfWidth = std::min(halfWidth,
                             r.center().x < canvas.x * 0.5f ? canvas.x * 0.5f - r.xMax() : r.x - canvas.x * 0.5f);
    }
    bottom += TOWER_AREA_PADDING;
    // Never lets the top fall below the floor, so crowded panels give a height of zero and not a
    // negative one.
    top = std::max(bottom, top - TOWER_AREA_PADDING);
    halfWidth = std::max(0.0f, halfWidth - TOWER_AREA_PADDING);
    return {0.5f - halfWidth / canvas.x, bottom / canvas.y, 2 * halfWidth / canvas.x, (top - bottom) / canvas.y};
}

void LevelUI::ShowContinueLevelWithAdUI() {
    setActive(ContinueLevelWithAdUI, true);
    play(ContinueLevelWithAdUI, SHOW_STATE);
}

void LevelUI::HideContinueWithAdUI() { setActive(ContinueLevelWithAdUI, false); }

// Leaves the block count, stock and high score as they are, because the same run carries on; Init
// is the one that resets them.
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

void LevelUI::showUnlockedLocationUI() {
    GameContext* main = GameContext::In(GetEngine());
    if (!main || !main->HasData()) return;
    const GameData& data = main->Data();
    const auto& locations = data.Locations();
    const int unlocked = data.User().UnlockedLocation;
    // The stored index is checked against the list before use; out of range, the panel is not
    // shown.
    if (unlocked < 0 || unlocked >= static_cast<int>(locations.size())) return;
    // A missing thumbnail leaves the image empty; the panel is still shown.
    PicturePtr thumbnail = Picture::Load(GetEngine(), locations[unlocked].foreground + std::string(THUMBNAIL_SUFFIX));
    if (UnlockedLocationThumbnail) UnlockedLocationThumbnail->SetSprite(std::move(thumbnail));
    setText(UnlockedLocationName, locations[unlocked].name);
    setActive(UnlockedLocationUI, true);
    play(UnlockedLocationUI, SHOW_STATE);
}

} // namespace vorlix

#include "content/Setups.hpp"

#include "content/AdsSetup.hpp"
#include "content/BlocksSetup.hpp"
#include "content/ReplayControls.hpp"
#include "content/ShareControls.hpp"
#include "content/ui/Widgets.hpp"
#include "core/data/PowerUps.hpp"
#include "core/scenes/ScreenRegistry.hpp"
#include "core/theme/SubSceneUI.hpp"
#include "core/timer/Timer.hpp"
#include "engine/animation/AnimationClips.hpp"
#include "engine/animation/Animator.hpp"
#include "engine/input/InputSystem.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "engine/render/Camera.hpp"
#include "engine/scene/Engine.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/RectTransform.hpp"
#include "gameplay/camera/LevelCamera.hpp"
#include "gameplay/camera/TowerFraming.hpp"
#include "gameplay/effects/SliderShadow.hpp"
#include "gameplay/effects/StopEffects.hpp"
#include "gameplay/motion/LerpUtils.hpp"
#include "gameplay/scenery/Floor.hpp"
#include "gameplay/tower/BlockManager.hpp"
#include "gameplay/tower/PowerUpEffects.hpp"
#include "gameplay/tower/Tower.hpp"
#include "level/LevelClickArea.hpp"
#include "level/LevelScene.hpp"
#include "level/LevelUI.hpp"
#include "level/replay/ChallengeMarker.hpp"
#include "screens/common/OrientationLayout.hpp"

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>
#include <string>

namespace vorlix::content {

namespace {

// --- the world ---

// Half the length of each track. A block starts well clear of the top (more than a block
// width out, so a tap at once misses) near the edge of the view, and reaches the centre in
// about a second and a half at the base speed.
constexpr float TRACK_HALF_LENGTH = 450;
// Falling pieces are removed when they reach it, long after they have left the view.
constexpr float FLOOR_Y = -2500;
constexpr Vector3 FLOOR_SIZE{20000, 40, 20000};

// The tower camera looks down on the top of the tower along the diagonal between the two
// tracks, so the left track comes in from the upper left and the right one from the upper right.
constexpr float VIEW_PITCH = 30;
constexpr float VIEW_YAW = -45;
constexpr float TOWER_VIEW_DISTANCE = 2000;
// Half the view height in world units: the top block spans about half the screen's width.
constexpr float TOWER_VIEW_SIZE = 560;
// The point the camera centres on, a little above the top so the tower fills the lower half.
constexpr float TOWER_VIEW_TARGET_Y = 70;

// Far enough for the whole of a very tall tower once the camera has drawn back to show it.
constexpr float FAR_CLIP = 60000;

// --- the HUD (reference canvas, y measured from the bottom) ---

constexpr float COUNT_Y = 1700;
constexpr float HIGH_SCORE_Y = 1560;
constexpr float HINT_Y = 1180;
constexpr Vector2 BEST_SIZE{300, 88};
// After a miss the results sit compactly under the count, and whatever asks for a decision
// sits at the bottom, so that the tower the player built shows between them.
constexpr float NEW_BEST_Y = 1452;
constexpr Vector2 NEW_BEST_SIZE{440, 84};
constexpr float RESULTS_Y = 1318;
constexpr Vector2 RESULT_SIZE{440, 150};
constexpr float RESULT_X = 235;
constexpr float DECISION_Y = 560;
constexpr Vector2 OFFER_SIZE{820, 330};
constexpr Vector2 UNLOCKED_SIZE{900, 380};
// The locations' thumbnails are portrait, 9:16.
constexpr Vector2 THUMBNAIL_SIZE{180, 320};
constexpr float NEXT_Y = 200;
constexpr Vector2 NEXT_SIZE{460, 168};
constexpr float POWER_UP_Y = 200;
constexpr float POWER_UP_SIDE = 200;
constexpr float POWER_UP_GAP = 70;
// In landscape the results stand left of the tower and the decisions right of it.
constexpr float LANDSCAPE_LEFT = 0.2f;
constexpr float LANDSCAPE_RIGHT = 0.8f;
// A light plate that reads on every sky, under the best score.
constexpr Color PLATE{1, 1, 1, 0.35f};
// The loading veil dims the level and holds taps back while the continue advert loads; the
// pause veil does the same under the pause card.
constexpr Color VEIL{0, 0, 0, 0.55f};
constexpr float LOADING_TURN_SECONDS = 1.2f;
// The continue countdown: one large number in the middle, each second with a beat.
constexpr float COUNTDOWN_SIZE = 360;
constexpr float COUNTDOWN_BEAT = 0.45f;
constexpr float COUNTDOWN_BEAT_SECONDS = 0.35f;
// Panels that appear at the end of a level pop in.
constexpr float POP_FROM = 0.6f;
constexpr float POP_SECONDS = 0.35f;
constexpr float NEW_BEST_PULSE = 0.05f;
constexpr float NEW_BEST_PULSE_PERIOD = 1.4f;
constexpr Vector2 PAUSE_CARD_SIZE{760, 640};
// The results and the decisions slide up into place as they fade in.
constexpr float SLIDE_DISTANCE = 90;
constexpr float SLIDE_SECONDS = 0.38f;
// The cheer of a match: it pops, holds, then drifts up as it fades.
constexpr Vector2 CHEER_SIZE{600, 250};
constexpr float CHEER_POP_SECONDS = 0.18f;
constexpr float CHEER_HOLD_SECONDS = 0.4f;
constexpr float CHEER_FADE_SECONDS = 0.4f;
constexpr float CHEER_RISE = 50;
constexpr float PERFECT_SIZE = 76;
// Why a power-up is refused: a dark pill over the power-ups for a moment.
constexpr float REFUSAL_Y = 440;
constexpr Vector2 HINT_SIZE{760, 88};
constexpr Color HINT_PLATE{0, 0, 0, 0.6f};
constexpr float HINT_HOLD_SECONDS = 1.4f;
constexpr float HINT_FADE_SECONDS = 0.4f;
// The slow-speed ring around its button: short rounded dashes, one after another.
constexpr int RING_PARTS = 40;
constexpr float RING_RADIUS = POWER_UP_SIDE / 2 + 16;
constexpr Vector2 RING_PART_SIZE{9, 20};

Vector2 fromCentre(float x, float y) { return {x, y - Canvas::REFERENCE_HEIGHT / 2}; }

float easeOutCubic(float u) { return 1 - (1 - u) * (1 - u) * (1 - u); }

/// Slides the object up by `distance` into its place while a CanvasGroup on it fades in. The
/// slide shifts the pivot, which every placement of these panels keeps in the middle: a layout
/// that places the panel meanwhile is never undone.
Animator::Clip slideIn(float distance, float seconds) {
    return [distance, seconds](Animator& a, float t) {
        const float e = easeOutCubic(std::clamp(t / seconds, 0.0f, 1.0f));
        if (auto* rect = a.GetComponent<RectTransform>(); rect && rect->SizeDelta.y > 0) {
            rect->Pivot.y = 0.5f + distance * (1 - e) / rect->SizeDelta.y;
        }
        if (auto* group = a.GetComponent<CanvasGroup>()) group->Alpha = e;
    };
}

/// Gives a panel of the results its slide.
void addSlide(GameObject& panel) {
    panel.AddComponent<CanvasGroup>();
    Animator* animator = panel.GetComponent<Animator>();
    if (!animator) animator = &panel.AddComponent<Animator>();
    animator->AddState(LevelUI::SHOW_STATE, slideIn(SLIDE_DISTANCE, SLIDE_SECONDS));
}

using Placement = OrientationLayout::Placement;

Vector3 viewDirection(float pitch, float yaw) { return QuaternionFromEuler({pitch, yaw, 0}) * Vector3(0, 0, 1); }

Camera& createCamera(GameObject& parent, const std::string& name, Vector3 lookAt, float pitch, float distance) {
    GameObject& object = parent.CreateChild(name);
    object.transform().SetLocalEulerAngles({pitch, VIEW_YAW, 0});
    object.transform().SetLocalPosition(lookAt - viewDirection(pitch, VIEW_YAW) * distance);
    auto& camera = object.AddComponent<Camera>();
    camera.NearClip = 10;
    camera.FarClip = FAR_CLIP;
    camera.Orthographic = true;
    camera.OrthographicSize = TOWER_VIEW_SIZE;
    object.AddComponent<LevelCamera>();
    return camera;
}

void buildWorld(GameObject& root, LevelScene& screen, BlockManager& blocks) {
    GameObject& world = root.CreateChild("3d");
    GameObject& tower = world.CreateChild("tower");
    tower.AddComponent<Tower>();

    auto marker = [&world](const std::string& name, Vector3 position) {
        GameObject& object = world.CreateChild(name);
        object.transform().SetLocalPosition(position);
        return &object.transform();
    };
    blocks.LeftStart = marker("LeftStart", {-TRACK_HALF_LENGTH, 0, 0});
    blocks.LeftEnd = marker("LeftEnd", {TRACK_HALF_LENGTH, 0, 0});
    blocks.RightStart = marker("RightStart", {0, 0, TRACK_HALF_LENGTH});
    blocks.RightEnd = marker("RightEnd", {0, 0, -TRACK_HALF_LENGTH});

    GameObject& floor = world.CreateChild("floor");
    floor.transform().SetLocalPosition({0, FLOOR_Y, 0});
    floor.AddComponent<Floor>();
    auto& floorBody = floor.AddComponent<Rigidbody>();
    floorBody.IsKinematic = true;
    floorBody.UseGravity = false;
    floorBody.Constraints = FreezeAll;
    floor.AddComponent<BoxCollider>().Size = FLOOR_SIZE;

    auto& light = world.CreateChild("Light").AddComponent<DirectionalLight>();
    light.Direction = BLOCK_LIGHT_DIRECTION;
    light.Intensity = BLOCK_LIGHT_INTENSITY;
    light.Ambient = BLOCK_LIGHT_AMBIENT;

    screen.TowerCamera = &createCamera(world, "TowerCamera", {0, TOWER_VIEW_TARGET_Y, 0}, VIEW_PITCH,
                                       TOWER_VIEW_DISTANCE);
    // Once the level is over it takes over the view of play and draws back to the whole tower.
    Camera& sceneryCamera = createCamera(world, "SceneryCamera", {0, TOWER_VIEW_TARGET_Y, 0}, VIEW_PITCH,
                                         TOWER_VIEW_DISTANCE);
    sceneryCamera.gameObject().SetActive(false);
    screen.SceneryCamera = &sceneryCamera;
}

/// A compact results card: a caption over a number, with an optional icon before the number.
GameObject& createResultCard(GameObject& canvas, const std::string& name, const std::string& caption,
                             const std::string& icon, const std::string& numberName, float x, SubSceneUI& theme,
                             Text*& number) {
    Image& card = Widgets::CreateCard(canvas, name, {0.5f, 0.5f}, fromCentre(x, RESULTS_Y), RESULT_SIZE, &theme);
    GameObject& object = card.gameObject();
    Text& captionText = Widgets::CreateText(object, "Caption", caption, {0.5f, 1}, {0, -34}, {400, 44},
                                            Widgets::SMALL_SIZE - 4, false);
    theme.ControlTexts.push_back(&captionText);
    const float iconSide = icon.empty() ? 0 : 60;
    if (!icon.empty()) {
        Image& image = Widgets::CreateIcon(object, "Icon", icon, {0.5f, 0}, {-105, 52}, {iconSide, iconSide});
        theme.Controls.push_back(&image);
    }
    number = &Widgets::CreateText(object, numberName, "0", {0.5f, 0}, {iconSide / 2, 52}, {400 - iconSide, 90},
                                  Widgets::HEADING_SIZE - 12, true);
    theme.ControlTexts.push_back(number);
    addSlide(object);
    return object;
}

/// The offer to continue: one line of explanation and one large button.
GameObject& createContinueOffer(GameObject& canvas, LevelScene& screen, SubSceneUI& theme) {
    Image& card = Widgets::CreateCard(canvas, "ContinueLevelWithAdUI", {0.5f, 0.5f}, fromCentre(0, DECISION_Y),
                                      OFFER_SIZE, &theme);
    GameObject& object = card.gameObject();
    Text& heading = Widgets::CreateText(object, "Heading", "Keep building?", {0.5f, 1}, {0, -60}, {760, 80},
                                        Widgets::LABEL_SIZE + 12, true);
    Text& line = Widgets::CreateText(object, "Caption", "Watch a short video to continue this tower", {0.5f, 1},
                                     {0, -122}, {760, 50}, Widgets::SMALL_SIZE - 4, false);
    theme.ControlTexts.push_back(&heading);
    theme.ControlTexts.push_back(&line);
    // The one call to action of the level's end: in the accent, above the plainer next control.
    Button& button = Widgets::CreateButton(object, "ContinueLevelWithAdButton", {0.5f, 0}, {0, 96}, {640, 140},
                                           {"video", "CONTINUE", Widgets::LABEL_SIZE + 8}, nullptr,
                                           [&screen] { screen.ContinueLevelWithAdClicked(); });
    GameObject& face = button.gameObject();
    face.GetComponent<Image>()->SetColor(Widgets::ACCENT);
    if (GameObject* icon = face.FindInDescendants("Icon")) icon->GetComponent<Image>()->SetColor(Widgets::ON_ACCENT);
    if (GameObject* label = face.FindInDescendants("Label")) label->GetComponent<Text>()->SetColor(Widgets::ON_ACCENT);
    addSlide(object);
    return object;
}

/// The newly unlocked location: its (portrait) thumbnail and its name on a card that takes
/// the player there.
GameObject& createUnlockedLocation(GameObject& canvas, LevelScene& screen, LevelUI& ui, SubSceneUI& theme) {
    GameObject& panel = Widgets::CreateElement(canvas, "UnlockedLocationUI", {0.5f, 0.5f}, fromCentre(0, DECISION_Y),
                                               UNLOCKED_SIZE);
    Button& button = Widgets::CreateButton(panel, "NewLocationBackgroundButton", {0.5f, 0.5f}, {0, 0}, UNLOCKED_SIZE,
                                           {}, &theme, [&screen] { screen.NewLocationBackgroundClicked(); });
    GameObject& object = button.gameObject();
    const float inset = (UNLOCKED_SIZE.y - THUMBNAIL_SIZE.y) / 2;
    GameObject& thumbnail = Widgets::CreateElement(object, "UnlockedLocationThumbnail", {0, 0.5f},
                                                   {inset + THUMBNAIL_SIZE.x / 2, 0}, THUMBNAIL_SIZE);
    ui.UnlockedLocationThumbnail = &Widgets::AddImage(thumbnail, "");
    ui.UnlockedLocationThumbnail->PreserveAspect = true;

    // The words share the space right of the picture.
    const float textWidth = UNLOCKED_SIZE.x - THUMBNAIL_SIZE.x - 3 * inset;
    const float textX = (THUMBNAIL_SIZE.x + inset) / 2;
    Text& heading = Widgets::CreateText(object, "Heading", "New location!", {0.5f, 0.5f}, {textX, 110}, {textWidth, 60},
                                        Widgets::SMALL_SIZE + 4, false);
    ui.UnlockedLocationName = &Widgets::CreateText(object, "LocationName", "", {0.5f, 0.5f}, {textX, 30},
                                                   {textWidth, 100}, Widgets::HEADING_SIZE, true);
    Text& hint = Widgets::CreateText(object, "Hint", "Tap to go there", {0.5f, 0.5f}, {textX - 30, -90},
                                     {textWidth - 100, 60}, Widgets::SMALL_SIZE + 4, true);
    Image& arrow = Widgets::CreateIcon(object, "Arrow", "next", {0.5f, 0.5f}, {textX + textWidth / 2 - 60, -90},
                                       {72, 72});
    theme.ControlTexts.push_back(&heading);
    theme.ControlTexts.push_back(ui.UnlockedLocationName);
    theme.ControlTexts.push_back(&hint);
    theme.Controls.push_back(&arrow);
    addSlide(panel);
    return panel;
}

/// "New best!" on an accent ribbon that pops in and then breathes gently.
GameObject& createNewBest(GameObject& canvas) {
    GameObject& ribbon = Widgets::CreateElement(canvas, "NewBestUI", {0.5f, 0.5f}, fromCentre(0, NEW_BEST_Y),
                                                NEW_BEST_SIZE);
    Widgets::AddImage(ribbon, "", Widgets::ACCENT).CornerRadius = NEW_BEST_SIZE.y / 2;
    Image& star = Widgets::CreateIcon(ribbon, "Star", "star", {0, 0.5f}, {NEW_BEST_SIZE.y / 2 + 6, 0}, {52, 52});
    star.SetColor(Widgets::ON_ACCENT);
    Widgets::CreateText(ribbon, "Label", "New best!", {0.5f, 0.5f}, {NEW_BEST_SIZE.y / 4, 0},
                        {NEW_BEST_SIZE.x - NEW_BEST_SIZE.y * 1.5f, NEW_BEST_SIZE.y}, Widgets::LABEL_SIZE + 4, true)
        .SetColor(Widgets::ON_ACCENT);
    Animator& animator = ribbon.AddComponent<Animator>();
    Animator::Clip pop = AnimationClips::PopIn(POP_FROM * 0.5f, POP_SECONDS * 1.5f);
    Animator::Clip breathe = AnimationClips::Pulse(NEW_BEST_PULSE, NEW_BEST_PULSE_PERIOD);
    const float popSeconds = POP_SECONDS * 1.5f;
    animator.AddState(LevelUI::SHOW_STATE, [pop, breathe, popSeconds](Animator& self, float t) {
        if (t < popSeconds) {
            pop(self, t);
        } else {
            breathe(self, t - popSeconds);
        }
    });
    return ribbon;
}

/// Dims the level and holds taps back while the continue advert loads, with a turning loading
/// icon on a card of its own in the middle; the advert's placement object sits inside it, so
/// activating it starts the load.
void createContinueAd(GameObject& canvas, LevelScene& screen, SubSceneUI& theme) {
    GameObject& veil = Widgets::CreateStretched(canvas, "ContinueAd");
    Widgets::AddImage(veil, "", VEIL, true);

    Image& card = Widgets::CreateCard(veil, "LoadingIcon", {0.5f, 0.5f}, {0, 0}, {560, 380}, &theme);
    GameObject& loading = card.gameObject();
    Image& icon = Widgets::CreateIcon(loading, "Spinner", "loading", {0.5f, 0.5f}, {0, 40}, {150, 150});
    theme.Controls.push_back(&icon);
    Animator& turn = icon.gameObject().AddComponent<Animator>();
    turn.AddState("Turn", [](Animator& self, float t) {
        self.transform().SetLocalEulerAngles({0, 0, -360.0f * t / LOADING_TURN_SECONDS});
    });
    turn.Play("Turn");
    Text& label = Widgets::CreateText(loading, "Label", "Loading video", {0.5f, 0}, {0, 70}, {500, 60},
                                      Widgets::SMALL_SIZE, true);
    theme.ControlTexts.push_back(&label);

    AddContinueAdPlacement(veil);
    veil.SetActive(false);
    screen.ContinueAd = &veil;
    screen.LoadingIcon = &loading;
}

/// The control that leaves the level once it has ended. The back key (Escape) presses the
/// top-most "CloseButton", and the level's own close control is hidden while this one shows, so
/// an unseen one inside it makes the back key leave too.
GameObject& createNextButton(GameObject& canvas, LevelScene& screen, SubSceneUI& theme) {
    GameObject& next = Widgets::CreateButton(canvas, "NextButton", {0.5f, 0.5f}, fromCentre(0, NEXT_Y), NEXT_SIZE,
                                             {"next", "NEXT"}, &theme, [&screen] { screen.CloseClicked(); })
                           .gameObject();
    // Of no size and off the centre, where a tap or a scripted click of the next control lands.
    GameObject& backKey = Widgets::CreateElement(next, "CloseButton", {1, 1}, {0, 0}, {0, 0});
    backKey.AddComponent<Button>().AddOnClick([&screen] { screen.CloseClicked(); });
    addSlide(next);
    return next;
}

/// The level's close control pauses it. An unseen "PauseButton" inside it is what losing the
/// focus presses, so the game stands still exactly when the close control could pause it.
GameObject& createPauseControl(GameObject& canvas, LevelScene& screen, SubSceneUI& theme) {
    GameObject& close = Widgets::CreateCloseButton(canvas, &theme, [&screen] { screen.PauseClicked(); }).gameObject();
    GameObject& focus = Widgets::CreateElement(close, InputSystem::PAUSE_BUTTON_NAME, {1, 1}, {0, 0}, {0, 0});
    focus.AddComponent<Button>().AddOnClick([&screen] { screen.PauseClicked(); });
    return close;
}

/// The pause card over a veil that holds every tap back: resume (also the back key) or leave.
GameObject& createPauseCard(GameObject& canvas, LevelScene& screen, LevelUI& ui, SubSceneUI& theme) {
    GameObject& veil = Widgets::CreateStretched(canvas, "PauseUI");
    Widgets::AddImage(veil, "", VEIL, true);
    Image& card = Widgets::CreateCard(veil, "PauseCard", {0.5f, 0.5f}, {0, 0}, PAUSE_CARD_SIZE, &theme);
    GameObject& object = card.gameObject();
    Text& heading = Widgets::CreateText(object, "Heading", "Paused", {0.5f, 1}, {0, -110}, {680, 120},
                                        Widgets::HEADING_SIZE, true);
    theme.ControlTexts.push_back(&heading);
    ui.PauseHeading = &heading.gameObject();
    // In its place once the player has pressed leave.
    ui.LeaveQuestion = &Widgets::CreateText(object, "LeaveQuestion", "Leave? This tower will not count.", {0.5f, 1},
                                            {0, -110}, {660, 150}, Widgets::LABEL_SIZE + 4, true,
                                            TextAnchor::MiddleCenter, true);
    theme.ControlTexts.push_back(ui.LeaveQuestion);
    ui.LeaveQuestion->gameObject().SetActive(false);
    Widgets::CreateButton(object, "ResumeButton", {0.5f, 0.5f}, {0, -10}, {600, 160},
                          {"play", "RESUME", Widgets::LABEL_SIZE + 8, false, true}, &theme,
                          [&screen] { screen.ResumeClicked(); });
    Button& leave = Widgets::CreateButton(object, "LeaveButton", {0.5f, 0}, {0, 120}, {600, 130},
                                          {"close", "Leave level", Widgets::LABEL_SIZE, false, true}, &theme,
                                          [&screen] { screen.LeaveClicked(); });
    if (GameObject* label = leave.gameObject().FindInDescendants("Label")) ui.LeaveLabel = label->GetComponent<Text>();
    // The back key resumes: it is the top-most "CloseButton" while the card shows.
    GameObject& backKey = Widgets::CreateElement(object, "CloseButton", {0.5f, 0.5f}, {0, 0}, {0, 0});
    backKey.AddComponent<Button>().AddOnClick([&screen] { screen.ResumeClicked(); });
    object.AddComponent<Animator>().AddState(LevelUI::SHOW_STATE, AnimationClips::PopIn(0.85f, 0.25f));
    return veil;
}

/// The large 3-2-1 before play goes on after a continue.
Text& createContinueCountdown(GameObject& canvas, SubSceneUI& theme) {
    // In the sky above the top of the tower, where play is about to go on.
    Text& number = Widgets::CreateText(canvas, "ContinueCountdown", "", {0.5f, 0.5f}, {0, 380}, {600, 420},
                                       COUNTDOWN_SIZE, true);
    theme.HeaderTexts.push_back(&number);
    number.gameObject().AddComponent<Animator>().AddState(
        LevelUI::TICK_STATE, AnimationClips::PopIn(1 + COUNTDOWN_BEAT, COUNTDOWN_BEAT_SECONDS));
    return number;
}

/// The countdown of slow speed: a ring of dashes around its button that goes out dash by dash
/// as the seconds run, with the seconds in the middle in place of the icon. It is part of the
/// button, so it goes with the power-ups when the level ends.
Text& createSlowSpeedRing(GameObject& button, LevelUI& ui, SubSceneUI& theme) {
    Text& seconds = Widgets::CreateText(button, "TimerCountdown", "", {0.5f, 0.5f}, {0, 0},
                                        {POWER_UP_SIDE, POWER_UP_SIDE}, Widgets::HEADING_SIZE, true);
    theme.ControlTexts.push_back(&seconds);
    GameObject& ring = seconds.gameObject();
    for (int i = 0; i < RING_PARTS; ++i) {
        const float turn = static_cast<float>(i) / RING_PARTS;
        const float angle = turn * 2 * std::numbers::pi_v<float>;
        GameObject& part = Widgets::CreateElement(ring, "Ring" + std::to_string(i), {0.5f, 0.5f},
                                                  {RING_RADIUS * std::sin(angle), RING_RADIUS * std::cos(angle)},
                                                  RING_PART_SIZE);
        // Clockwise from the top, each dash across the ring.
        part.transform().SetLocalEulerAngles({0, 0, -360.0f * turn});
        Image& dash = Widgets::AddImage(part, "", Widgets::ACCENT);
        dash.CornerRadius = RING_PART_SIZE.x / 2;
        ui.SlowSpeedRing.push_back(&dash);
    }
    return seconds;
}

/// Why a power-up is refused, on a dark pill above the power-ups: it shows for a moment and fades.
void createPowerUpHint(GameObject& canvas, LevelUI& ui, OrientationLayout& layout) {
    GameObject& pill = Widgets::CreateElement(canvas, "PowerUpHint", {0.5f, 0.5f}, fromCentre(0, REFUSAL_Y), HINT_SIZE);
    Widgets::AddImage(pill, "", HINT_PLATE).CornerRadius = HINT_SIZE.y / 2;
    ui.PowerUpHint = &Widgets::CreateText(pill, "Reason", "", {0.5f, 0.5f}, {0, 0}, HINT_SIZE - Vector2(48, 0),
                                          Widgets::SMALL_SIZE + 4, true);
    ui.PowerUpHint->SetColor(Color::White());
    ui.PowerUpHintUI = &pill;
    pill.AddComponent<CanvasGroup>();
    pill.AddComponent<Animator>().AddState(LevelUI::SHOW_STATE, [](Animator& a, float t) {
        auto* group = a.GetComponent<CanvasGroup>();
        if (!group) return;
        const float fade = std::clamp((t - HINT_HOLD_SECONDS) / HINT_FADE_SECONDS, 0.0f, 1.0f);
        group->Alpha = 1 - fade;
        if (fade >= 1) a.gameObject().SetActive(false);
    });
    // In landscape, over the middle of the power-ups in the lower right corner.
    const float middle = static_cast<float>(POWER_UP_COUNT - 1) / 2 * (POWER_UP_SIDE + POWER_UP_GAP);
    layout.Add(*pill.GetComponent<RectTransform>(),
               Placement::At({1, 0},
                             {-(Widgets::MARGIN + POWER_UP_SIDE / 2 + middle), Widgets::MARGIN + POWER_UP_SIDE + 90},
                             HINT_SIZE));
}

/// The cheer of a match over the top of the tower: "Perfect!" and the streak under it. It pops
/// in, holds, and drifts up as it fades; the level places it where the top is seen.
void createStopCheer(GameObject& canvas, LevelUI& ui, SubSceneUI& theme) {
    GameObject& cheer = Widgets::CreateElement(canvas, "StopCheer", {0, 0}, {0, 0}, CHEER_SIZE);
    ui.StopCheer = &cheer;
    ui.PerfectWord = &Widgets::CreateText(cheer, "PerfectWord", "Perfect!", {0.5f, 1}, {0, -50}, {CHEER_SIZE.x, 100},
                                          PERFECT_SIZE, true);
    theme.HeaderTexts.push_back(ui.PerfectWord);
    ui.StreakCount = &Widgets::CreateText(cheer, "StreakCount", "", {0.5f, 0}, {0, 70}, {CHEER_SIZE.x, 140},
                                          LevelUI::STREAK_SIZE, true);
    ui.StreakCount->SetColor(Widgets::ACCENT);
    cheer.AddComponent<CanvasGroup>();
    cheer.AddComponent<Animator>().AddState(LevelUI::SHOW_STATE, [](Animator& a, float t) {
        // Back easing: a little past full size, then settle.
        const float u = std::clamp(t / CHEER_POP_SECONDS, 0.0f, 1.0f);
        constexpr float OVERSHOOT = 1.70158f;
        const float v = u - 1;
        const float pop = 1 + (OVERSHOOT + 1) * v * v * v + OVERSHOOT * v * v;
        a.transform().SetLocalScale(Vector3(0.5f + 0.5f * pop, 0.5f + 0.5f * pop, 1));
        const float total = CHEER_POP_SECONDS + CHEER_HOLD_SECONDS + CHEER_FADE_SECONDS;
        const float fade = std::clamp((t - CHEER_POP_SECONDS - CHEER_HOLD_SECONDS) / CHEER_FADE_SECONDS, 0.0f, 1.0f);
        if (auto* group = a.GetComponent<CanvasGroup>()) group->Alpha = 1 - fade * fade;
        if (auto* rect = a.GetComponent<RectTransform>()) {
            rect->Pivot.y = 0.5f - CHEER_RISE * std::min(t / total, 1.0f) / CHEER_SIZE.y;
        }
        if (t >= total) a.gameObject().SetActive(false);
    });
    cheer.SetActive(false);
}

void buildHud(GameObject& canvas, LevelScene& screen, LevelUI& ui, SubSceneUI& theme, OrientationLayout& layout) {
    // Behind everything else: a tap anywhere that no control takes is a tap of the level.
    GameObject& tapArea = Widgets::CreateStretched(canvas, "TapArea");
    auto& clickArea = tapArea.AddComponent<LevelClickArea>();
    // Until the first tap the level says how to play; the hint goes with that tap.
    Text& hint = Widgets::CreateText(canvas, "TapHint", "Tap to start", {0.5f, 0.5f}, fromCentre(0, HINT_Y), {900, 80},
                                     Widgets::LABEL_SIZE, true);
    theme.HeaderTexts.push_back(&hint);
    GameObject* hintObject = &hint.gameObject();
    tapArea.AddComponent<TapArea>().OnTap = [&screen, &clickArea, hintObject] {
        if (screen.IsPaused()) return;
        hintObject->SetActive(false);
        clickArea.OnClick();
        screen.Clicked();
    };

    // The score, the largest thing on the screen, with the best score under it.
    ui.BlockCount = &Widgets::CreateText(canvas, "BlockCount", "0", {0.5f, 0.5f}, fromCentre(0, COUNT_Y), {700, 230},
                                         Widgets::NUMBER_SIZE, true);
    theme.HeaderTexts.push_back(ui.BlockCount);
    GameObject& best = Widgets::CreateElement(canvas, "Best", {0.5f, 0.5f}, fromCentre(0, HIGH_SCORE_Y), BEST_SIZE);
    Widgets::AddImage(best, "", PLATE).CornerRadius = BEST_SIZE.y / 2;
    Image& star = Widgets::CreateIcon(best, "Star", "star", {0, 0.5f}, {BEST_SIZE.y / 2 + 4, 0}, {56, 56});
    star.SetColor(Widgets::ACCENT);
    ui.HighScore = &Widgets::CreateText(best, "HighScore", "0", {0.5f, 0.5f}, {BEST_SIZE.y / 4, 0},
                                        {BEST_SIZE.x - BEST_SIZE.y * 1.5f, BEST_SIZE.y}, Widgets::LABEL_SIZE + 8, true);
    theme.HeaderTexts.push_back(ui.HighScore);

    ui.CloseButton = &createPauseControl(canvas, screen, theme);

    // The power-ups in a row at the bottom, each with its stock on a badge; in landscape in the
    // lower right corner, clear of the tower.
    const float step = POWER_UP_SIDE + POWER_UP_GAP;
    for (size_t i = 0; i < POWER_UP_COUNT; ++i) {
        const PowerUp& powerUp = POWER_UPS[i];
        const ShopItemType type = powerUp.Type;
        const std::string id(powerUp.Id);
        const float x = (static_cast<float>(i) - static_cast<float>(POWER_UP_COUNT - 1) / 2) * step;
        Button& button = Widgets::CreateButton(canvas, id + "Button", {0.5f, 0.5f}, fromCentre(x, POWER_UP_Y),
                                               {POWER_UP_SIDE, POWER_UP_SIDE}, {std::string(powerUp.Icon), ""}, &theme,
                                               [&screen, type] { screen.PowerUpClicked(type); });
        ui.PowerUpButtons[i] = &button;
        ui.PowerUpCounts[i] = &Widgets::CreateStockBadge(button.gameObject(), id + "Count");
        // While the power-up is refused this takes the press, and the level says why.
        GameObject& refused = Widgets::CreateStretched(button.gameObject(), LevelUI::REFUSED_NAME);
        refused.AddComponent<Button>().AddOnClick([&screen, type] { screen.RefusedPowerUpClicked(type); });
        refused.SetActive(false);
        const float fromRight = Widgets::MARGIN + POWER_UP_SIDE / 2 + static_cast<float>(POWER_UP_COUNT - 1 - i) * step;
        layout.Add(*button.GetComponent<RectTransform>(),
                   Placement::At({1, 0}, {-fromRight, Widgets::MARGIN + POWER_UP_SIDE / 2},
                                 {POWER_UP_SIDE, POWER_UP_SIDE}));
        // A power-up that lasts shows its time on a ring around its button.
        if (EffectOf(type).Seconds > 0 && !ui.TimerCountdown) {
            ui.TimerCountdown = &createSlowSpeedRing(button.gameObject(), ui, theme);
        }
    }

    BuildWatchControls(canvas, screen, ui, theme, layout);
    createPowerUpHint(canvas, ui, layout);
    createStopCheer(canvas, ui, theme);

    // After a miss: the results under the count, then the offer or the new location above the
    // next control at the bottom.
    ui.AddedGemCountHolder = &createResultCard(canvas, "AddedGemCountHolder", "Gems earned", "gem", "AddedGemCount",
                                               -RESULT_X, theme, ui.AddedGemCount);
    ui.TotalCountHolder = &createResultCard(canvas, "TotalCountHolder", "Blocks in total", "", "TotalCount", RESULT_X,
                                            theme, ui.TotalCount);
    ui.NewBestUI = &createNewBest(canvas);
    // Part of the results that stays hidden: the unlocked-location card below says it all.
    ui.UnlockedLocationHolder = &Widgets::CreateElement(canvas, "UnlockedLocationHolder", {0.5f, 0.5f},
                                                        fromCentre(0, DECISION_Y), UNLOCKED_SIZE);
    ui.ContinueLevelWithAdUI = &createContinueOffer(canvas, screen, theme);
    ui.UnlockedLocationUI = &createUnlockedLocation(canvas, screen, ui, theme);

    ui.ContinueCountdown = &createContinueCountdown(canvas, theme);
    createContinueAd(canvas, screen, theme);

    // Above the loading veil: while the continue advert loads, the player may still leave.
    ui.NextButton = &createNextButton(canvas, screen, theme);
    BuildChallengeControls(canvas, screen, ui, theme);

    // Landscape: the results left of the tower, the decisions and the next control right of it.
    const float middle = Canvas::REFERENCE_HEIGHT / 2;
    layout.Add(*ui.AddedGemCountHolder->GetComponent<RectTransform>(),
               Placement::At({LANDSCAPE_LEFT, 0.5f}, {0, RESULTS_Y - middle + 10}, RESULT_SIZE));
    layout.Add(*ui.TotalCountHolder->GetComponent<RectTransform>(),
               Placement::At({LANDSCAPE_LEFT, 0.5f}, {0, RESULTS_Y - middle - RESULT_SIZE.y - 30}, RESULT_SIZE));
    layout.Add(*ui.NewBestUI->GetComponent<RectTransform>(),
               Placement::At({LANDSCAPE_LEFT, 0.5f}, {0, RESULTS_Y - middle + RESULT_SIZE.y + 40}, NEW_BEST_SIZE));
    for (GameObject* decision : {ui.ContinueLevelWithAdUI, ui.UnlockedLocationUI, ui.UnlockedLocationHolder}) {
        auto* rect = decision->GetComponent<RectTransform>();
        layout.Add(*rect, Placement::At({LANDSCAPE_RIGHT, 0.5f}, {0, 140}, rect->SizeDelta));
    }
    layout.Add(*ui.NextButton->GetComponent<RectTransform>(),
               Placement::At({LANDSCAPE_RIGHT, 0.5f}, {0, -280}, NEXT_SIZE));

    // Over everything of the level: the pause card.
    ui.PauseUI = &createPauseCard(canvas, screen, ui, theme);

    // Hidden until the level shows them, so the first frame already looks right.
    for (GameObject* hidden : {ui.AddedGemCountHolder, ui.TotalCountHolder, ui.UnlockedLocationHolder, ui.NextButton,
                               ui.ContinueLevelWithAdUI, ui.UnlockedLocationUI,
                               ui.TimerCountdown ? &ui.TimerCountdown->gameObject() : nullptr, ui.PowerUpHintUI,
                               &ui.ContinueCountdown->gameObject(), ui.NewBestUI, ui.PauseUI}) {
        if (hidden) hidden->SetActive(false);
    }
}

void buildLevel(Scene&, GameObject& root) {
    GameObject* canvas = &Widgets::AddScreenCanvas(root);
    root.AddComponent<Timer>();
    root.AddComponent<LerpUtils>();
    auto& blocks = root.AddComponent<BlockManager>();
    auto& framing = root.AddComponent<TowerFraming>();
    auto& effects = root.AddComponent<StopEffects>();
    auto& shadow = root.AddComponent<SliderShadow>();
    root.AddComponent<ChallengeMarker>();
    auto& theme = root.AddComponent<SubSceneUI>();
    auto& ui = root.AddComponent<LevelUI>();
    auto& screen = root.AddComponent<LevelScene>();
    auto& layout = canvas->AddComponent<OrientationLayout>();

    buildWorld(root, screen, blocks);
    buildHud(*canvas, screen, ui, theme, layout);
    BuildShareControls(root, *canvas, theme, layout);
    // Every stop gets its answer on screen in the frame of the tap.
    effects.World = root.Find("3d");
    shadow.World = effects.World;
    shadow.LightDirection = BLOCK_LIGHT_DIRECTION;
    effects.Framing = &framing;
    blocks.OnStopJudged = [&effects, &ui](const BlockManager::StopOutcome& outcome) {
        effects.OnStop(outcome);
        ui.ShowStop(outcome);
    };
}

} // namespace

void RegisterLevel(Engine& engine) { ScreenRegistry::Register<LevelScene>(engine, SceneType::Level, buildLevel); }

} // namespace vorlix::content

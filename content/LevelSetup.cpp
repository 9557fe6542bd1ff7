#include "content/Setups.hpp"

#include "content/AdsSetup.hpp"
#include "content/ui/Widgets.hpp"
#include "core/timer/Timer.hpp"
#include "gameplay/camera/LevelCamera.hpp"
#include "gameplay/motion/LerpUtils.hpp"
#include "gameplay/scenery/Floor.hpp"
#include "gameplay/tower/BlockManager.hpp"
#include "gameplay/tower/Tower.hpp"
#include "level/LevelClickArea.hpp"
#include "level/LevelScene.hpp"
#include "level/LevelUI.hpp"
#include "platform/animation/Animator.hpp"
#include "platform/physics/Rigidbody.hpp"
#include "platform/render/Camera.hpp"
#include "platform/scene/Engine.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/RectTransform.hpp"
#include "screens/theme/SubSceneUI.hpp"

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

// The scenery camera stands further back and shows the whole tower rising from the landscape.
// The level sets its local height to 1500 - 20 x blocks: the tower's base, which sinks 21 per
// block, then stays put near the bottom of the view while the top climbs it, reaching the
// top of the screen at about 75 blocks.
constexpr float SCENERY_PITCH = 20;
constexpr float SCENERY_HORIZONTAL_DISTANCE = 3000;
constexpr float SCENERY_VIEW_SIZE = 1000;
// Raises the camera's rig so the base sits a fifth of the way up the view.
constexpr float SCENERY_RIG_Y = 209;

// --- the HUD (reference canvas, y measured from the bottom) ---

constexpr float COUNT_Y = 1700;
constexpr float HIGH_SCORE_Y = 1560;
constexpr float PANEL_Y = 1290;
constexpr float HINT_Y = 1180;
constexpr float RESULTS_Y = 930;
constexpr float NEXT_Y = 700;
constexpr Vector2 NEXT_SIZE{460, 168};
constexpr float POWER_UP_Y = 200;
constexpr float POWER_UP_SIDE = 200;
constexpr float POWER_UP_GAP = 70;
constexpr float BADGE_SIDE = 84;
constexpr Vector2 BEST_SIZE{300, 88};
constexpr Vector2 UNLOCKED_SIZE{800, 420};
// The locations' thumbnails are portrait, 9:16.
constexpr Vector2 THUMBNAIL_SIZE{200, 356};
// A light plate that reads on every sky, under the best score.
constexpr Color PLATE{1, 1, 1, 0.35f};
// Stock badges and the high-score star keep one warm accent in every location.
constexpr Color ACCENT{1.0f, 0.54f, 0.24f, 1};
constexpr Color ON_ACCENT = Color::White();
// The loading veil dims the level and holds taps back while the continue advert loads.
constexpr Color VEIL{0, 0, 0, 0.55f};
constexpr float LOADING_TURN_SECONDS = 1.2f;
// The loading card's centre above the screen's centre.
constexpr float LOADING_CARD_Y = 80;

Vector2 fromCentre(float x, float y) { return {x, y - Canvas::REFERENCE_HEIGHT / 2}; }

Vector3 viewDirection(float pitch, float yaw) {
    return QuaternionFromEuler({pitch, yaw, 0}) * Vector3(0, 0, 1);
}

Camera& createCamera(GameObject& parent, const std::string& name, Vector3 lookAt, float pitch, float distance) {
    GameObject& object = parent.CreateChild(name);
    object.transform().SetLocalEulerAngles({pitch, VIEW_YAW, 0});
    object.transform().SetLocalPosition(lookAt - viewDirection(pitch, VIEW_YAW) * distance);
    auto& camera = object.AddComponent<Camera>();
    camera.NearClip = 10;
    camera.FarClip = 20000;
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

    world.CreateChild("Light").AddComponent<DirectionalLight>();

    Camera& towerCamera = createCamera(world, "TowerCamera", {0, TOWER_VIEW_TARGET_Y, 0}, VIEW_PITCH,
                                       TOWER_VIEW_DISTANCE);
    towerCamera.Orthographic = true;
    towerCamera.OrthographicSize = TOWER_VIEW_SIZE;
    screen.TowerCamera = &towerCamera;

    // Its height here is replaced when the level ends; x and z place it on the diagonal.
    GameObject& rig = world.CreateChild("SceneryRig");
    rig.transform().SetLocalPosition({0, SCENERY_RIG_Y, 0});
    const Vector3 back = viewDirection(0, VIEW_YAW) * -SCENERY_HORIZONTAL_DISTANCE;
    Camera& sceneryCamera = createCamera(rig, "SceneryCamera", {0, 0, 0}, SCENERY_PITCH, 0);
    sceneryCamera.transform().SetLocalPosition({back.x, LevelScene::TOP_SCENERY_CAMERA_Y, back.z});
    sceneryCamera.Orthographic = true;
    sceneryCamera.OrthographicSize = SCENERY_VIEW_SIZE;
    sceneryCamera.gameObject().SetActive(false);
    screen.SceneryCamera = &sceneryCamera;
}

/// A number on a small accent disc at the top-right corner of a power-up button.
Text& createStockBadge(GameObject& button, const std::string& countName) {
    GameObject& badge = Widgets::CreateElement(button, "Badge", {1, 1}, {-BADGE_SIDE * 0.15f, -BADGE_SIDE * 0.15f},
                                               {BADGE_SIDE, BADGE_SIDE});
    Widgets::AddImage(badge, "", ACCENT).CornerRadius = BADGE_SIDE / 2;
    Text& count = Widgets::CreateText(badge, countName, "0", {0.5f, 0.5f}, {0, 2}, {BADGE_SIDE, BADGE_SIDE},
                                      Widgets::SMALL_SIZE + 4, true);
    count.SetColor(ON_ACCENT);
    return count;
}

/// A results card: a caption over a large number, with an optional icon before the number.
GameObject& createResultCard(GameObject& canvas, const std::string& name, const std::string& caption,
                             const std::string& icon, const std::string& numberName, float x, SubSceneUI& theme,
                             Text*& number) {
    Image& card = Widgets::CreateCard(canvas, name, {0.5f, 0.5f}, fromCentre(x, RESULTS_Y), {460, 240}, &theme);
    GameObject& object = card.gameObject();
    Text& captionText = Widgets::CreateText(object, "Caption", caption, {0.5f, 1}, {0, -46}, {420, 50},
                                            Widgets::SMALL_SIZE, false);
    theme.ControlTexts.push_back(&captionText);
    const float iconSide = icon.empty() ? 0 : 72;
    if (!icon.empty()) {
        Image& image = Widgets::CreateIcon(object, "Icon", icon, {0.5f, 0}, {-110, 90}, {iconSide, iconSide});
        theme.Controls.push_back(&image);
    }
    number = &Widgets::CreateText(object, numberName, "0", {0.5f, 0}, {iconSide / 2, 90}, {420 - iconSide, 120},
                                  Widgets::HEADING_SIZE, true);
    theme.ControlTexts.push_back(number);
    return object;
}

/// The offer to continue: one line of explanation and one large button.
GameObject& createContinueOffer(GameObject& canvas, LevelScene& screen, SubSceneUI& theme) {
    Image& card = Widgets::CreateCard(canvas, "ContinueLevelWithAdUI", {0.5f, 0.5f}, fromCentre(0, PANEL_Y),
                                      {800, 360}, &theme);
    GameObject& object = card.gameObject();
    Text& heading = Widgets::CreateText(object, "Heading", "Keep building?", {0.5f, 1}, {0, -66}, {740, 90},
                                        Widgets::LABEL_SIZE + 12, true);
    Text& line = Widgets::CreateText(object, "Caption", "Watch a short video to continue this tower", {0.5f, 1},
                                     {0, -130}, {740, 50}, Widgets::SMALL_SIZE - 4, false);
    theme.ControlTexts.push_back(&heading);
    theme.ControlTexts.push_back(&line);
    Widgets::CreateButton(object, "ContinueLevelWithAdButton", {0.5f, 0}, {0, 110}, {640, 150},
                          {"video", "CONTINUE", Widgets::LABEL_SIZE + 8, false, true}, &theme,
                          [&screen] { screen.ContinueLevelWithAdClicked(); });
    return object;
}

/// The newly unlocked location: its (portrait) thumbnail on a card that takes the player there.
GameObject& createUnlockedLocation(GameObject& canvas, LevelScene& screen, LevelUI& ui, SubSceneUI& theme) {
    GameObject& panel = Widgets::CreateElement(canvas, "UnlockedLocationUI", {0.5f, 0.5f}, fromCentre(0, PANEL_Y),
                                               UNLOCKED_SIZE);
    Button& button = Widgets::CreateButton(panel, "NewLocationBackgroundButton", {0.5f, 0.5f}, {0, 0},
                                           UNLOCKED_SIZE, {}, &theme,
                                           [&screen] { screen.NewLocationBackgroundClicked(); });
    GameObject& object = button.gameObject();
    const float inset = (UNLOCKED_SIZE.y - THUMBNAIL_SIZE.y) / 2;
    GameObject& thumbnail = Widgets::CreateElement(object, "UnlockedLocationThumbnail", {0, 0.5f},
                                                   {inset + THUMBNAIL_SIZE.x / 2, 0}, THUMBNAIL_SIZE);
    ui.UnlockedLocationThumbnail = &Widgets::AddImage(thumbnail, "");
    ui.UnlockedLocationThumbnail->PreserveAspect = true;

    // The words share the space right of the picture.
    const float textWidth = UNLOCKED_SIZE.x - THUMBNAIL_SIZE.x - 3 * inset;
    const float textX = (THUMBNAIL_SIZE.x + inset) / 2;
    Text& heading = Widgets::CreateText(object, "Heading", "New location!", {0.5f, 0.5f}, {textX, 80},
                                        {textWidth, 90}, Widgets::LABEL_SIZE + 16, true);
    Text& hint = Widgets::CreateText(object, "Hint", "Tap to go there", {0.5f, 0.5f}, {textX, 0}, {textWidth, 60},
                                     Widgets::SMALL_SIZE + 4, false);
    Image& arrow = Widgets::CreateIcon(object, "Arrow", "next", {0.5f, 0.5f}, {textX, -100}, {84, 84});
    theme.ControlTexts.push_back(&heading);
    theme.ControlTexts.push_back(&hint);
    theme.Controls.push_back(&arrow);
    return panel;
}

/// Dims the level and holds taps back while the continue advert loads, with a turning loading
/// icon; the advert's placement object sits inside it, so activating it starts the load.
void createContinueAd(GameObject& canvas, LevelScene& screen, SubSceneUI& theme) {
    GameObject& veil = Widgets::CreateStretched(canvas, "ContinueAd");
    Widgets::AddImage(veil, "", VEIL, true);

    // Clear of the next control below it, which stays above the veil.
    Image& card = Widgets::CreateCard(veil, "LoadingIcon", {0.5f, 0.5f}, {0, LOADING_CARD_Y}, {560, 380}, &theme);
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
    return next;
}

void buildHud(GameObject& canvas, LevelScene& screen, LevelUI& ui, SubSceneUI& theme) {
    // Behind everything else: a tap anywhere that no control takes is a tap of the level.
    GameObject& tapArea = Widgets::CreateStretched(canvas, "TapArea");
    auto& clickArea = tapArea.AddComponent<LevelClickArea>();
    // Until the first tap the level says how to play; the hint goes with that tap.
    Text& hint = Widgets::CreateText(canvas, "TapHint", "Tap to start", {0.5f, 0.5f}, fromCentre(0, HINT_Y),
                                     {900, 80}, Widgets::LABEL_SIZE, true);
    theme.HeaderTexts.push_back(&hint);
    GameObject* hintObject = &hint.gameObject();
    tapArea.AddComponent<TapArea>().OnTap = [&screen, &clickArea, hintObject] {
        hintObject->SetActive(false);
        clickArea.OnClick();
        screen.Clicked();
    };

    // The score, the largest thing on the screen, with the best score under it.
    ui.BlockCount = &Widgets::CreateText(canvas, "BlockCount", "0", {0.5f, 0.5f}, fromCentre(0, COUNT_Y),
                                         {700, 230}, Widgets::NUMBER_SIZE, true);
    theme.HeaderTexts.push_back(ui.BlockCount);
    GameObject& best = Widgets::CreateElement(canvas, "Best", {0.5f, 0.5f}, fromCentre(0, HIGH_SCORE_Y), BEST_SIZE);
    Widgets::AddImage(best, "", PLATE).CornerRadius = BEST_SIZE.y / 2;
    Image& star = Widgets::CreateIcon(best, "Star", "star", {0, 0.5f}, {BEST_SIZE.y / 2 + 4, 0}, {56, 56});
    star.SetColor(ACCENT);
    ui.HighScore = &Widgets::CreateText(best, "HighScore", "0", {0.5f, 0.5f}, {BEST_SIZE.y / 4, 0},
                                        {BEST_SIZE.x - BEST_SIZE.y * 1.5f, BEST_SIZE.y}, Widgets::LABEL_SIZE + 8, true);
    theme.HeaderTexts.push_back(ui.HighScore);

    ui.CloseButton = &Widgets::CreateCloseButton(canvas, &theme, [&screen] { screen.CloseClicked(); }).gameObject();

    // The countdown of slow speed and of the continue, level with the close button.
    const float corner = Widgets::MARGIN + Widgets::ROUND_BUTTON / 2;
    ui.TimerCountdown = &Widgets::CreateText(canvas, "TimerCountdown", "", {1, 1}, {-corner, -corner},
                                             {Widgets::ROUND_BUTTON, Widgets::ROUND_BUTTON}, 120, true);
    theme.HeaderTexts.push_back(ui.TimerCountdown);
    Image& hourglass = Widgets::CreateIcon(ui.TimerCountdown->gameObject(), "Hourglass", "slow-speed", {0, 0.5f},
                                           {12, 0}, {72, 72});
    theme.HeaderImages.push_back(&hourglass);

    // The three power-ups in a row at the bottom, each with its stock on a badge.
    struct PowerUp {
        const char* name;
        const char* icon;
        const char* countName;
        void (LevelScene::*handler)();
        Button* LevelUI::*button;
        Text* LevelUI::*count;
    };
    const PowerUp powerUps[] = {
        {"SlowSpeedButton", "slow-speed", "SlowSpeedCount", &LevelScene::SlowSpeedClicked, &LevelUI::SlowSpeedButton,
         &LevelUI::SlowSpeedCount},
        {"IncreaseSizeButton", "increase-size", "IncreaseSizeCount", &LevelScene::IncreaseSizeClicked,
         &LevelUI::IncreaseSizeButton, &LevelUI::IncreaseSizeCount},
        {"PrecisionButton", "precision", "PrecisionCount", &LevelScene::PrecisionClicked, &LevelUI::PrecisionButton,
         &LevelUI::PrecisionCount},
    };
    float x = -(POWER_UP_SIDE + POWER_UP_GAP);
    for (const PowerUp& powerUp : powerUps) {
        auto handler = powerUp.handler;
        Button& button = Widgets::CreateButton(canvas, powerUp.name, {0.5f, 0.5f}, fromCentre(x, POWER_UP_Y),
                                               {POWER_UP_SIDE, POWER_UP_SIDE}, {powerUp.icon, ""}, &theme,
                                               [&screen, handler] { (screen.*handler)(); });
        ui.*powerUp.button = &button;
        ui.*powerUp.count = &createStockBadge(button.gameObject(), powerUp.countName);
        x += POWER_UP_SIDE + POWER_UP_GAP;
    }

    // After a miss: the results, the next control, and the offer or the new location above them.
    ui.AddedGemCountHolder = &createResultCard(canvas, "AddedGemCountHolder", "Gems earned", "gem", "AddedGemCount",
                                               -250, theme, ui.AddedGemCount);
    ui.TotalCountHolder = &createResultCard(canvas, "TotalCountHolder", "Blocks in total", "", "TotalCount", 250,
                                            theme, ui.TotalCount);
    // Part of the results that stays hidden: the unlocked-location card below says it all.
    ui.UnlockedLocationHolder = &Widgets::CreateElement(canvas, "UnlockedLocationHolder", {0.5f, 0.5f},
                                                        fromCentre(0, PANEL_Y), UNLOCKED_SIZE);
    ui.ContinueLevelWithAdUI = &createContinueOffer(canvas, screen, theme);
    ui.UnlockedLocationUI = &createUnlockedLocation(canvas, screen, ui, theme);

    createContinueAd(canvas, screen, theme);

    // Above the loading veil: while the continue advert loads, the player may still leave.
    ui.NextButton = &createNextButton(canvas, screen, theme);

    // Hidden until the level shows them, so the first frame already looks right.
    for (GameObject* hidden : {ui.AddedGemCountHolder, ui.TotalCountHolder, ui.UnlockedLocationHolder, ui.NextButton,
                               ui.ContinueLevelWithAdUI, ui.UnlockedLocationUI, &ui.TimerCountdown->gameObject()}) {
        hidden->SetActive(false);
    }
}

void buildLevel(Scene& scene) {
    GameObject* canvas = nullptr;
    GameObject& root = Widgets::CreateScreen(scene, "LevelScene", canvas);
    root.AddComponent<Timer>();
    root.AddComponent<LerpUtils>();
    auto& blocks = root.AddComponent<BlockManager>();
    auto& theme = root.AddComponent<SubSceneUI>();
    auto& ui = root.AddComponent<LevelUI>();
    auto& screen = root.AddComponent<LevelScene>();

    buildWorld(root, screen, blocks);
    buildHud(*canvas, screen, ui, theme);
}

} // namespace

void RegisterLevel() { Engine::RegisterScene(std::string(ToString(SceneType::Level)), buildLevel); }

} // namespace vorlix::content

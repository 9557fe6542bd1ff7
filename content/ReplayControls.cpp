/*
 * Builds two sets of level controls, both hidden at first: the row for watching a replay, and the
 * pieces of a challenge, which are a target plate, a verdict plate and an offer card over a veil.
 * Each function stores what the level needs later in LevelUI, adds texts to the theme's lists and
 * wires the buttons to LevelScene. The screen is captured by reference, so it has to outlive the
 * buttons.
 */
#include "content/ReplayControls.hpp"

#include "content/ui/Widgets.hpp"
#include "core/theme/SubSceneUI.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/Graphic.hpp"
#include "engine/ui/RectTransform.hpp"
#include "level/LevelScene.hpp"
#include "level/LevelUI.hpp"
#include "screens/common/OrientationLayout.hpp"

namespace vorlix::content {

namespace {
// Where the power-up row stands, which the watch controls take over.
constexpr float ROW_Y = 200;
constexpr Vector2 BUTTON_SIZE{300, 160};
constexpr float GAP = 60;
// Two buttons and their gap make 660 across; the 90 on top of the button height holds the caption,
// so the holder is 250 high.
constexpr Vector2 HOLDER_SIZE{2 * BUTTON_SIZE.x + GAP, BUTTON_SIZE.y + 90};

// Reference canvas, y from the bottom: where the new best shows after a miss stands free during
// play, and under the results cards stands free after one.
constexpr float TARGET_Y = 1452;
// Around its centre at 1452 the plate covers 1410 to 1494; the verdict, at 1160 and 96 high,
// covers 1112 to 1208.
constexpr Vector2 TARGET_SIZE{440, 84};
constexpr float VERDICT_Y = 1160;
constexpr Vector2 VERDICT_SIZE{620, 96};
constexpr Vector2 CARD_SIZE{860, 600};
constexpr Color VEIL{0, 0, 0, 0.55f};
constexpr Color PLATE{1, 1, 1, 0.35f};

Vector2 fromCentre(float x, float y) { return {x, y - Canvas::REFERENCE_HEIGHT / 2}; }
} // namespace

// Puts the caption and the two buttons into one holder, so that showing, hiding and moving the row
// takes a single object.
void BuildWatchControls(GameObject& canvas, LevelScene& screen, LevelUI& ui, SubSceneUI& theme,
                        OrientationLayout& layout) {
    // The holder is taller than its buttons, so its centre is raised by half the difference, 45,
    // to 245. It then covers 120 to 370, and the buttons, centred 80 above its lower edge, stand
    // exactly at ROW_Y.
    GameObject& holder = Widgets::CreateElement(canvas, "WatchControls", {0.5f, 0},
                                                {0, ROW_Y + (HOLDER_SIZE.y - BUTTON_SIZE.y) / 2}, HOLDER_SIZE);
    Text& caption = Widgets::CreateText(holder, "WatchCaption", "REPLAY", {0.5f, 1}, {0, -30}, {HOLDER_SIZE.x, 60},
                                        Widgets::SMALL_SIZE, true);
    theme.HeaderTexts.push_back(&caption);
    // Half a button plus half the gap, 180: the buttons cover -330 to -30 and 30 to 330, which
    // fills the holder and leaves 60 between them.
    const float x = (BUTTON_SIZE.x + GAP) / 2;
    // The escape takes exactly four hex digits, so the label is the multiplication sign followed
    // by a plain 2.
    Button& faster = Widgets::CreateButton(holder, "WatchFasterButton", {0.5f, 0}, {-x, BUTTON_SIZE.y / 2}, BUTTON_SIZE,
                                           {"", "\u00d72"}, &theme, [&screen] { screen.WatchFasterClicked(); });
    Widgets::CreateButton(holder, "WatchSkipButton", {0.5f, 0}, {x, BUTTON_SIZE.y / 2}, BUTTON_SIZE, {"next", "SKIP"},
                          &theme, [&screen] { screen.WatchSkipClicked(); });
    ui.WatchControls = &holder;
    ui.WatchSpeedLabel = faster.gameObject().GetComponentInChildren<Text>(true);
    // Landscape: in the lower right corner, where the power-ups stand.
    layout.Add(*holder.GetComponent<RectTransform>(),
               OrientationLayout::Placement::At(
                   {1, 0}, {-Widgets::MARGIN - HOLDER_SIZE.x / 2, Widgets::MARGIN + HOLDER_SIZE.y / 2}, HOLDER_SIZE));
    // LevelUI keeps the holder, so activating that one object brings up the caption and both
    // buttons.
    holder.SetActive(false);
}

// The three pieces are separate children of the canvas, so each can be shown without the others.
void BuildChallengeControls(GameObject& canvas, LevelScene& screen, LevelUI& ui, SubSceneUI& theme) {
    GameObject& target = Widgets::CreateElement(canvas, "ChallengeTarget", {0.5f, 0.5f}, fromCentre(0, TARGET_Y),
                                                TARGET_SIZE);
    // A radius of half the height rounds the ends into half circles; the verdict's plate does the
    // same.
    Widgets::AddImage(target, "", PLATE).CornerRadius = TARGET_SIZE.y / 2;
    ui.ChallengeTarget = &Widgets::CreateText(target, "ChallengeTargetText", "", {0.5f, 0.5f}, {0, 0}, TARGET_SIZE,
                                              Widgets::LABEL_SIZE, true);
    theme.HeaderTexts.push_back(ui.ChallengeTarget);
    // The plate is what gets hidden, while LevelUI keeps the text inside it. To show the target,
    // activate the text's parent; activating the text alone leaves it invisible. The verdict works
    // the same way.
    target.SetActive(false);

    GameObject& verdict = Widgets::CreateElement(canvas, "ChallengeVerdict", {0.5f, 0.5f}, fromCentre(0, VERDICT_Y),
                                                 VERDICT_SIZE);
    Widgets::AddImage(verdict, "", Widgets::ACCENT).CornerRadius = VERDICT_SIZE.y / 2;
    ui.ChallengeVerdict = &Widgets::CreateText(verdict, "ChallengeVerdictText", "", {0.5f, 0.5f}, {0, 0}, VERDICT_SIZE,
                                               Widgets::LABEL_SIZE + 8, true);
    ui.ChallengeVerdict->SetColor(Widgets::ON_ACCENT);
    verdict.SetActive(false);

    // Over the level before its first tap: the run to watch or to beat.
    GameObject& veil = Widgets::CreateStretched(canvas, "ChallengeUI");
    // The veil covers the whole canvas and takes taps itself, so one beside the card does not
    // reach the level underneath.
    Widgets::AddImage(veil, "", VEIL, true);
    Image& card = Widgets::CreateCard(veil, "ChallengeCard", {0.5f, 0.5f}, {0, 0}, CARD_SIZE, &theme);
    GameObject& object = card.gameObject();
    Text& heading = Widgets::CreateText(object, "Heading", "A tower to beat", {0.5f, 1}, {0, -90}, {760, 100},
                                        Widgets::HEADING_SIZE, true);
    theme.ControlTexts.push_back(&heading);
    ui.ChallengeOfferText = &Widgets::CreateText(object, "ChallengeOfferText", "", {0.5f, 1}, {0, -180}, {760, 60},
                                                 Widgets::LABEL_SIZE, false);
    theme.ControlTexts.push_back(ui.ChallengeOfferText);
    // Measured from the card's bottom, this button covers 185 to 315 and the one below it 35 to
    // 165, which leaves 20 between them. The offer text ends at 390, so a taller button soon runs
    // into it.
    Widgets::CreateButton(object, "WatchButton", {0.5f, 0}, {0, 250}, {620, 130},
                          {"play", "WATCH", Widgets::LABEL_SIZE + 4, false, true}, &theme,
                          [&screen] { screen.WatchChosen(); });
    // No theme is passed for this button, unlike the one above, because its face and label get the
    // fixed accent colours right below.
    Button& beat = Widgets::CreateButton(object, "BeatItButton", {0.5f, 0}, {0, 100}, {620, 130},
                                         {"", "BEAT IT", Widgets::LABEL_SIZE + 8}, nullptr,
                                         [&screen] { screen.BeatItChosen(); });
    GameObject& face = beat.gameObject();
    face.GetComponent<Image>()->SetColor(Widgets::ACCENT);
    if (GameObject* label = face.FindInDescendants("Label")) label->GetComponent<Text>()->SetColor(Widgets::ON_ACCENT);
    // The veil is the parent of the card, so this one object shows or hides the whole offer.
    ui.ChallengeOffer = &veil;
    veil.SetActive(false);
}

} // namespace vorlix::content

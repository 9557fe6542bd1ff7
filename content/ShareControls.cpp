/*
 * Builds the objects through which a level's result is shared and hands pointers to them to one
 * ShareControl on the root. The button and the pill sit on the level's canvas and get a landscape
 * placement as well; the card has a canvas of its own under the root. A tap on the button calls
 * Share on that component, and the texts left empty here are reached through its pointers. Button,
 * pill and card all start inactive, and nothing here activates them.
 */
#include "content/ShareControls.hpp"

#include "content/ui/Widgets.hpp"
#include "core/theme/SubSceneUI.hpp"
#include "engine/animation/Animator.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/Graphic.hpp"
#include "engine/ui/RectTransform.hpp"
#include "level/share/ShareControl.hpp"
#include "screens/common/OrientationLayout.hpp"

#include <algorithm>

namespace vorlix::content {

namespace {

// Reference canvas, y from the bottom: beside the next control (460 wide at 200), and the pill
// over the tower's top, clear of the results and of the decisions.
constexpr float BUTTON_X = 230 + 40 + Widgets::ROUND_BUTTON / 2;
constexpr float BUTTON_Y = 200;
constexpr float PILL_Y = 1120;
constexpr Vector2 PILL_SIZE{960, 140};
constexpr Color PILL_PLATE{0, 0, 0, 0.6f};
constexpr float PILL_HOLD_SECONDS = 3.0f;
constexpr float PILL_FADE_SECONDS = 0.5f;

// The card's canvas is 1536 x 1920 reference units (CARD_WIDTH x CARD_HEIGHT, scaled).
constexpr float CARD_SCORE_SIZE = 300;
constexpr Vector2 FOOT_SIZE{1340, 170};
constexpr Vector2 CHALLENGE_SIZE{900, 110};

// The elements are anchored to the middle of the canvas, so a height measured from the bottom
// loses half the reference height; y at exactly half gives 0.
Vector2 fromCentre(float x, float y) { return {x, y - Canvas::REFERENCE_HEIGHT / 2}; }

void buildCard(GameObject& root, ShareControl& share, SubSceneUI& theme) {
    GameObject& card = root.CreateChild("ShareCard");
    // Above every canvas of the level: only it and the backdrop are drawn on the card.
    card.AddComponent<Canvas>().SortOrder = Widgets::SCREEN_SORT_ORDER + 50;
    card.AddComponent<RectTransform>().Stretch();
    share.CardLocation = &Widgets::CreateText(card, "CardLocation", "", {0.5f, 1}, {0, -140}, {1340, 110},
                                              Widgets::HEADING_SIZE, true);
    share.CardScore = &Widgets::CreateText(card, "CardScore", "0", {0.5f, 1}, {0, -380}, {1340, 340}, CARD_SCORE_SIZE,
                                           true);
    Text& blocks = Widgets::CreateText(card, "CardBlocks", "BLOCKS", {0.5f, 1}, {0, -590}, {1340, 70},
                                       Widgets::LABEL_SIZE, true);
    // Reads two of the texts back through share, so both must have been created by now.
    theme.HeaderTexts.insert(theme.HeaderTexts.end(), {share.CardLocation, share.CardScore, &blocks});

    GameObject& challenge = Widgets::CreateElement(card, "CardChallengeHolder", {0.5f, 0}, {0, 330}, CHALLENGE_SIZE);
    Widgets::AddImage(challenge, "", Widgets::ACCENT).CornerRadius = CHALLENGE_SIZE.y / 2;
    share.CardChallenge = &Widgets::CreateText(challenge, "CardChallenge", "", {0.5f, 0.5f}, {0, 0}, CHALLENGE_SIZE,
                                               Widgets::LABEL_SIZE + 8, true);
    // This text joins neither of the theme's lists, so its colour is set here, to go with the
    // accent plate behind it.
    share.CardChallenge->SetColor(Widgets::ON_ACCENT);

    // The foot: the game's name and the day, on a plate of the location's control colours.
    Image& foot = Widgets::CreateCard(card, "CardFoot", {0.5f, 0}, {0, 48 + FOOT_SIZE.y / 2}, FOOT_SIZE, &theme);
    foot.CornerRadius = FOOT_SIZE.y / 4;
    GameObject& plate = foot.gameObject();
    // Positions are centres: 80 + 250 puts the left edge of the 500 wide box 80 from the plate's
    // left. The date mirrors this, its right edge 80 from the right, which leaves 80 between the
    // boxes on the 1340 wide plate.
    Text& name = Widgets::CreateText(plate, "CardName", "VORLIX", {0, 0.5f}, {80 + 250, 0}, {500, 110},
                                     Widgets::HEADING_SIZE, true, TextAnchor::MiddleLeft);
    share.CardDate = &Widgets::CreateText(plate, "CardDate", "", {1, 0.5f}, {-80 - 300, 0}, {600, 80},
                                          Widgets::LABEL_SIZE, false, TextAnchor::MiddleRight);
    theme.ControlTexts.insert(theme.ControlTexts.end(), {&name, share.CardDate});
    share.Card = &card;
    card.SetActive(false);
}

} // namespace

void BuildShareControls(GameObject& root, GameObject& canvas, SubSceneUI& theme, OrientationLayout& layout) {
    auto& share = root.AddComponent<ShareControl>();
    share.Hud = &canvas;
    // The click handler keeps its own copy of this pointer, so the component must live as long as
    // the button can be tapped.
    ShareControl* control = &share;
    Button& button = Widgets::CreateButton(canvas, "ShareButton", {0.5f, 0.5f}, fromCentre(BUTTON_X, BUTTON_Y),
                                           {Widgets::ROUND_BUTTON, Widgets::ROUND_BUTTON},
                                           {"photo", "", Widgets::LABEL_SIZE, true}, &theme,
                                           [control] { control->Share(); });
    share.Button = &button.gameObject();
    share.Button->SetActive(false);

    GameObject& pill = Widgets::CreateElement(canvas, "SharePill", {0.5f, 0.5f}, fromCentre(0, PILL_Y), PILL_SIZE);
    Widgets::AddImage(pill, "", PILL_PLATE).CornerRadius = PILL_SIZE.y / 4;
    share.PillText = &Widgets::CreateText(pill, "ShareWhere", "", {0.5f, 0.5f}, {0, 0}, PILL_SIZE - Vector2(64, 24),
                                          Widgets::SMALL_SIZE + 4, true, TextAnchor::MiddleCenter, true);
    share.PillText->SetColor(Color::White());
    pill.AddComponent<CanvasGroup>();
    // The state ends by deactivating its own object, so the pill has to be activated again before
    // each showing. Alpha is computed afresh from t, so a replay from 0 starts opaque although the
    // last one ended at 0.
    pill.AddComponent<Animator>().AddState("Show", [](Animator& a, float t) {
        auto* group = a.GetComponent<CanvasGroup>();
        if (!group) return;
        // Negative during the hold, hence the clamp: t = 2 gives 0 and full alpha, t = 3.25 gives
        // 0.5, and from t = 3.5 it is 1 and the pill goes.
        const float fade = std::clamp((t - PILL_HOLD_SECONDS) / PILL_FADE_SECONDS, 0.0f, 1.0f);
        group->Alpha = 1 - fade;
        if (fade >= 1) a.gameObject().SetActive(false);
    });
    share.Pill = &pill;
    pill.SetActive(false);

    // Landscape: beside the next control right of the tower, the pill under them.
    using Placement = OrientationLayout::Placement;
    // BUTTON_X serves here too, now counted from 80% of the width instead of the middle.
    layout.Add(*button.GetComponent<RectTransform>(),
               Placement::At({0.8f, 0.5f}, {BUTTON_X, -280}, {Widgets::ROUND_BUTTON, Widgets::ROUND_BUTTON}));
    layout.Add(*pill.GetComponent<RectTransform>(), Placement::At({0.8f, 0.5f}, {0, -500}, PILL_SIZE));

    buildCard(root, share, theme);
}

} // namespace vorlix::content

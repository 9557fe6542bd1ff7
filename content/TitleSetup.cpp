#include "content/Setups.hpp"

#include "content/ui/Widgets.hpp"
#include "core/scenes/ScreenRegistry.hpp"
#include "core/theme/SubSceneUI.hpp"
#include "core/timer/Timer.hpp"
#include "engine/animation/AnimationClips.hpp"
#include "engine/animation/Animator.hpp"
#include "engine/scene/Engine.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/RectTransform.hpp"
#include "screens/animation/AnimationPlayer.hpp"
#include "screens/common/CentredRow.hpp"
#include "screens/common/OpenLinkButton.hpp"
#include "screens/common/OrientationLayout.hpp"
#include "screens/title/InstructionsCaptions.hpp"
#include "screens/title/TitleScene.hpp"
#include "screens/title/TitleUI.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

namespace vorlix::content {

namespace {

constexpr const char* TITLE = "VORLIX";
constexpr float TITLE_SIZE = 200;
constexpr float TITLE_Y = 1620;
constexpr float CARDS_Y = 1390;
constexpr float START_Y = 1150;
constexpr float PANEL_Y = 540;
constexpr float ROW_Y = 200;
// In landscape the screen is two columns across the whole width: the title and its cards on
// the left, the start button over the row of round buttons on the right, where the
// instructions and the rate call open too.
constexpr float LANDSCAPE_LEFT = 0.3f;
constexpr float LANDSCAPE_RIGHT = 0.7f;
constexpr float LANDSCAPE_TITLE_Y = 260;
constexpr float LANDSCAPE_CARDS_Y = -40;
constexpr float LANDSCAPE_START_Y = 190;
constexpr float LANDSCAPE_ROW_Y = -150;
// The best score and the gems: small pills in the top corners, clear of the title.
constexpr Vector2 STAT_SIZE{330, 112};

// Advance widths of the title's letters in League Spartan Bold, as fractions of the type size
// (the V with its kerning towards the O), so the falling letters come to rest exactly where
// the still title stands.
constexpr std::array<float, 6> LETTER_WIDTHS{0.6475f, 0.7415f, 0.59f, 0.489f, 0.2695f, 0.7035f};
// Each letter falls in turn, all of them within half a second, while the splash's black
// clears and the rest of the screen comes in.
constexpr float LETTER_DELAY = 0;
constexpr float LETTER_STAGGER = 0.03f;
constexpr float LETTER_FALL_TIME = 0.35f;
constexpr float LETTER_DROP = 260;
constexpr float FADE_IN_TIME = 0.3f;
// What the title shows once the letters are falling fades in and grows to its size.
constexpr float ENTRANCE_TIME = 0.25f;
constexpr float ENTRANCE_SCALE = 0.9f;
// Over the screens, as the splash's black was.
constexpr int FADE_IN_SORT_ORDER = 1000;

// Turns a height above the bottom edge into an offset from the middle, for elements anchored at
// {0.5, 0.5}: with a reference height of 1920, 1650 becomes 690.
Vector2 fromCentre(float x, float y) { return {x, y - Canvas::REFERENCE_HEIGHT / 2}; }

// Runs from 0 at u = 0 to 1 at u = 1 but passes 1 on the way: near u = 0.58 it peaks at about 1.1,
// then comes back. Callers keep u within 0 to 1, as the cubic runs away outside that range.
float easeOutBack(float u) {
    constexpr float c1 = 1.70158f;
    constexpr float c3 = c1 + 1;
    const float v = u - 1;
    return 1 + c3 * v * v * v + c1 * v * v;
}

/// The first-visit title: the letters drop in one after another and settle with a small bounce.
GameObject& buildAnimatedTitle(GameObject& canvas, Color color) {
    GameObject& title = Widgets::CreateElement(canvas, "AnimatedTitle", {0.5f, 0.5f}, fromCentre(0, TITLE_Y),
                                               {1000, 300});
    // The widths add up to 4.17, so at size 200 the word is 834 wide and its left edge lies at
    // -417.
    float total = 0;
    for (float w : LETTER_WIDTHS) total += w * TITLE_SIZE;

    std::vector<Text*> letters;
    float x = -total / 2;
    const std::string word = TITLE;
    // LETTER_WIDTHS is indexed by the position in TITLE, so a changed title needs a width for each
    // of its letters. x holds the left edge of the current letter: the V is 155 wide and centred
    // at -339.5, then x moves on to -262.
    for (size_t i = 0; i < word.size(); ++i) {
        const float width = LETTER_WIDTHS[i] * TITLE_SIZE;
        // The box is 40 wider than the letter's advance; the text is centred in it, so the extra
        // room does not shift the letter.
        Text& letter = Widgets::CreateText(title, std::string("Letter") + word[i], std::string(1, word[i]),
                                           {0.5f, 0.5f}, {x + width / 2, 0}, {width + 40, 300}, TITLE_SIZE, true);
        // Letters start fully transparent, so none shows at its resting place before the intro
        // first moves it.
        Color hidden = color;
        hidden.a = 0;
        letter.SetColor(hidden);
        letters.push_back(&letter);
        x += width;
    }

    Animator& animator = title.AddComponent<Animator>();
    // The vector is copied into the closure because the local one is gone once this function
    // returns; its pointers stay usable while the letters exist. The colour is a copy too, fixed
    // when the screen is built.
    animator.AddState("Intro", [letters, color](Animator&, float t) {
        for (size_t i = 0; i < letters.size(); ++i) {
            // Clamping holds a letter at 0 until its turn and at 1 after landing. At t = 0.75 the
            // V is at (0.75 - 0.25) / 0.6 = 0.83 while the O is only at 0.5.
            const float u = std::clamp((t - LETTER_DELAY - LETTER_STAGGER * static_cast<float>(i)) / LETTER_FALL_TIME,
                                       0.0f, 1.0f);
            if (auto* rect = letters[i]->GetComponent<RectTransform>()) {
                // The offset falls from 320 above the resting line to 0; at the easing's peak of
                // 1.1 it is -32, which makes the bounce below the line.
                rect->AnchoredPosition.y = LETTER_DROP * (1 - easeOutBack(u));
            }
            Color shown = color;
            // Opacity is full from u = 0.4 on, so a letter is solid 0.24 seconds into its fall.
            shown.a = std::min(1.0f, u * 2.5f);
            letters[i]->SetColor(shown);
        }
    });
    animator.Play("Intro");
    title.SetActive(false);
    return title;
}

/// Makes `object` come in whenever the title shows it: it fades in and grows to its size.
void addEntrance(GameObject& object) {
    object.AddComponent<CanvasGroup>().Alpha = 0;
    Animator& animator = object.AddComponent<Animator>();
    animator.AddState("Enter", [](Animator& a, float t) {
        const float u = std::clamp(t / ENTRANCE_TIME, 0.0f, 1.0f);
        const float eased = 1 - (1 - u) * (1 - u);
        if (auto* group = a.GetComponent<CanvasGroup>()) group->Alpha = eased;
        const float scale = ENTRANCE_SCALE + (1 - ENTRANCE_SCALE) * eased;
        a.transform().SetLocalScale({scale, scale, 1});
    });
    animator.Play("Enter");
}

/// The black the splash ended on, over the whole first title, clearing as its letters fall.
GameObject& buildFadeIn(GameObject& root) {
    GameObject& fade = root.CreateChild("FadeIn");
    Canvas& canvas = fade.AddComponent<Canvas>();
    canvas.Overlay = true;
    canvas.SortOrder = FADE_IN_SORT_ORDER;
    fade.AddComponent<RectTransform>().Stretch();
    fade.AddComponent<CanvasGroup>().Alpha = 1;
    // Taps go through: the start button answers while the black clears.
    Widgets::AddImage(Widgets::CreateStretched(fade, "Black"), "", Color::Black());
    Animator& animator = fade.AddComponent<Animator>();
    animator.AddState("Clear", AnimationClips::Fade(1, 0, FADE_IN_TIME));
    animator.Play("Clear");
    fade.SetActive(false);
    return fade;
}

/// A pill in a top corner (`anchor` (0, 1) or (1, 1)): an icon or a caption before a number.
GameObject& buildStat(GameObject& canvas, const std::string& name, Vector2 anchor, const std::string& icon,
                      const std::string& caption, const std::string& numberName, SubSceneUI& theme, Text*& number) {
    const float inset = Widgets::MARGIN + STAT_SIZE.y / 2;
    const float x = anchor.x < 0.5f ? Widgets::MARGIN + STAT_SIZE.x / 2 : -Widgets::MARGIN - STAT_SIZE.x / 2;
    Image& pill = Widgets::CreateCard(canvas, name, anchor, {x, -inset}, STAT_SIZE, &theme);
    pill.CornerRadius = STAT_SIZE.y / 2;
    GameObject& object = pill.gameObject();
    constexpr float LEAD = 130; // icon or caption, left of the number
    if (!icon.empty()) {
        theme.Controls.push_back(&Widgets::CreateIcon(object, "Icon", icon, {0, 0.5f}, {LEAD / 2 + 14, 0}, {64, 64}));
    } else {
        theme.ControlTexts.push_back(&Widgets::CreateText(object, "Caption", caption, {0, 0.5f}, {LEAD / 2 + 14, 0},
                                                          {LEAD, 60}, Widgets::SMALL_SIZE, false));
    }
    number = &Widgets::CreateText(object, numberName, "0", {0, 0.5f}, {LEAD + 14 + (STAT_SIZE.x - LEAD - 40) / 2, 2},
                                  {STAT_SIZE.x - LEAD - 40, 90}, 60, true, TextAnchor::MiddleCenter);
    theme.ControlTexts.push_back(number);
    addEntrance(object);
    object.SetActive(false);
    return object;
}

/// A small card with a caption over a number; inactive until the title shows it.
GameObject& buildNumberCard(GameObject& row, const std::string& name, const std::string& caption,
                            const std::string& numberName, float x, SubSceneUI& theme, Text*& number) {
    Image& card = Widgets::CreateCard(row, name, {0.5f, 0.5f}, {x, 0}, {460, 200}, &theme);
    GameObject& object = card.gameObject();
    Text& captionText = Widgets::CreateText(object, "Caption", caption, {0.5f, 1}, {0, -42}, {420, 50},
                                            Widgets::SMALL_SIZE, false);
    number = &Widgets::CreateText(object, numberName, "0", {0.5f, 0}, {0, 68}, {420, 110}, Widgets::HEADING_SIZE, true);
    theme.ControlTexts.push_back(&captionText);
    theme.ControlTexts.push_back(number);
    addEntrance(object);
    object.SetActive(false);
    return object;
}

/// Three captions under the three panels of an instruction picture.
GameObject& buildCaptions(GameObject& panel, const std::string& name, const std::array<const char*, 3>& lines,
                          SubSceneUI& theme) {
    // Under the picture, one caption below each of its three panels.
    GameObject& row = Widgets::CreateElement(panel, name, {0.5f, 0}, {0, 240}, {840, 130});
    for (int i = 0; i < 3; ++i) {
        // The captions stand at x = -273, 0 and 273; each is 262 wide, which leaves 11 between
        // neighbours, and longer lines wrap.
        Text& text = Widgets::CreateText(row, "Caption" + std::to_string(i), lines[i], {0.5f, 0.5f},
                                         {(i - 1) * 273.0f, 0}, {262, 130}, Widgets::SMALL_SIZE, true,
                                         TextAnchor::MiddleCenter, true);
        theme.ControlTexts.push_back(&text);
    }
    return row;
}

void buildTitle(Scene&, GameObject& root) {
    GameObject& canvas = Widgets::AddScreenCanvas(root);
    root.AddComponent<Timer>();
    SubSceneUI& theme = root.AddComponent<SubSceneUI>();
    TitleUI& ui = root.AddComponent<TitleUI>();
    TitleScene& screen = root.AddComponent<TitleScene>();
    auto& layout = canvas.AddComponent<OrientationLayout>();
    auto inColumn = [&layout](GameObject& object, float column, float y) {
        auto& rect = *object.GetComponent<RectTransform>();
        layout.Add(rect,
                   OrientationLayout::Placement::At({column, 0.5f}, {rect.AnchoredPosition.x, y}, rect.SizeDelta));
    };
    auto inPanels = [&layout](GameObject& object) {
        auto& rect = *object.GetComponent<RectTransform>();
        layout.Add(rect, OrientationLayout::Placement::At({LANDSCAPE_RIGHT, 0.5f}, {0, 0}, rect.SizeDelta));
    };

    // Titles: the still one of later visits (coloured by the screen) and the first visit's intro.
    ui.TitleText = &Widgets::CreateText(canvas, "Title", TITLE, {0.5f, 0.5f}, fromCentre(0, TITLE_Y), {1000, 300},
                                        TITLE_SIZE, true);
    ui.TitleText->gameObject().SetActive(false);
    ui.AnimatedTitle = &buildAnimatedTitle(canvas, Widgets::CurrentTitleColor(canvas.GetEngine()));
    inColumn(ui.TitleText->gameObject(), LANDSCAPE_LEFT, LANDSCAPE_TITLE_Y);
    inColumn(*ui.AnimatedTitle, LANDSCAPE_LEFT, LANDSCAPE_TITLE_Y);
    ui.BestScore = &buildStat(canvas, "BestScore", {0, 1}, "", "Best", "BestScoreText", theme, ui.BestScoreText);
    ui.Gems = &buildStat(canvas, "Gems", {1, 1}, "gem", "", "GemCountText", theme, ui.GemCountText);

    // The total count and the next target: whichever of them show, centred under the title.
    GameObject& cards = Widgets::CreateElement(canvas, "Cards", {0.5f, 0.5f}, fromCentre(0, CARDS_Y), {1000, 200});
    cards.AddComponent<CentredRow>().Spacing = 40;
    ui.TotalCount = &buildNumberCard(cards, "TotalCount", "Blocks stacked", "TotalCountText", -250, theme,
                                     ui.TotalCountText);
    ui.Target = &buildNumberCard(cards, "Target", "Next location at", "TargetAmount", 250, theme, ui.TargetAmount);
    inColumn(cards, LANDSCAPE_LEFT, LANDSCAPE_CARDS_Y);

    Button& start = Widgets::CreateButton(canvas, "StartButton", {0.5f, 0.5f}, fromCentre(0, START_Y), {600, 220},
                                          {"play", "PLAY", 72}, &theme, [&screen] { screen.StartClicked(); });
    inColumn(start.gameObject(), LANDSCAPE_RIGHT, LANDSCAPE_START_Y);

    // The row of round buttons near the bottom.
    struct RowButton {
        const char* name;
        const char* icon;
        void (TitleScene::*handler)();
    };
    const std::array<RowButton, 4> row{{{"MapButton", "map", &TitleScene::MapClicked},
                                        {"ShopButton", "shop", &TitleScene::ShopClicked},
                                        {"SettingsButton", "settings", &TitleScene::SettingsClicked},
                                        {"InfoButton", "info", &TitleScene::InfoClicked}}};
    constexpr float ROW_SPACING = 270;
    for (size_t i = 0; i < row.size(); ++i) {
        const float x = (static_cast<float>(i) - 1.5f) * ROW_SPACING;
        const auto handler = row[i].handler;
        Button& button = Widgets::CreateButton(canvas, row[i].name, {0.5f, 0.5f}, fromCentre(x, ROW_Y),
                                               {Widgets::ROUND_BUTTON, Widgets::ROUND_BUTTON},
                                               {row[i].icon, "", Widgets::LABEL_SIZE, true}, &theme,
                                               [&screen, handler] { (screen.*handler)(); });
        inColumn(button.gameObject(), LANDSCAPE_RIGHT, LANDSCAPE_ROW_Y);
        if (i == 0) ui.MapButtonAnimator = &Widgets::AddPulse(button.gameObject());
        if (i == 1) ui.ShopButtonAnimator = &Widgets::AddPulse(button.gameObject());
    }

    // Instructions: a panel over the lower half; the picture, its captions and a way to close it.
    Image& panelFill = Widgets::CreateCard(canvas, "Instructions", {0.5f, 0.5f}, fromCentre(0, PANEL_Y), {1000, 960},
                                           &theme);
    GameObject& panel = panelFill.gameObject();
    inPanels(panel);
    addEntrance(panel);
    GameObject& pictureObject = Widgets::CreateElement(panel, "Picture", {0.5f, 1}, {0, -24 - 315}, {840, 630});
    ui.InstructionsHolder = &panel;
    ui.Instructions = &Widgets::AddImage(pictureObject, "");
    ui.Instructions->PreserveAspect = true;
    InstructionsCaptions& captions = panel.AddComponent<InstructionsCaptions>();
    captions.Picture = ui.Instructions;
    captions.BasicCaptions = &buildCaptions(
        panel, "BasicCaptions",
        {"A block slides over the tower", "Tap anywhere to drop it", "What hangs over is cut off"}, theme);
    captions.PowerUpCaptions = &buildCaptions(
        panel, "PowerUpCaptions",
        {"Slow speed: the block slows down", "Bigger block: back to full size", "Precision: lands dead centre"}, theme);
    Widgets::CreateButton(panel, "CloseInstructionsButton", {0.5f, 0}, {0, 100}, {420, 124},
                          {"", "Got it", Widgets::LABEL_SIZE, false, true}, &theme,
                          [&panel] { panel.SetActive(false); });
    panel.SetActive(false);

    // The one-time call to rate the game.
    Image& rateFill = Widgets::CreateCard(canvas, "RateCTA", {0.5f, 0.5f}, fromCentre(0, PANEL_Y), {920, 480}, &theme);
    GameObject& rate = rateFill.gameObject();
    inPanels(rate);
    addEntrance(rate);
    ui.RateCTA = &rate;
    theme.Controls.push_back(&Widgets::CreateIcon(rate, "Star", "star", {0.5f, 1}, {0, -90}, {110, 110}));
    theme.ControlTexts.push_back(
        &Widgets::CreateText(rate, "Question", "Enjoying Vorlix?", {0.5f, 1}, {0, -200}, {860, 80}, 64, true));
    theme.ControlTexts.push_back(&Widgets::CreateText(rate, "Reason", "A rating helps other players find the game.",
                                                      {0.5f, 1}, {0, -270}, {860, 50}, Widgets::SMALL_SIZE, false));
    Button& rateButton = Widgets::CreateButton(rate, "RateButton", {0.5f, 0}, {-200, 100}, {380, 130},
                                               {"star", "Rate", Widgets::LABEL_SIZE, false, true}, &theme);
    OpenLinkButton& rateLink = rateButton.gameObject().AddComponent<OpenLinkButton>();
    rateLink.Type = "rate";
    rateButton.AddOnClick([&rateLink] { rateLink.Clicked(); });
    ui.RateButtonAnimator = &Widgets::AddPulse(rateButton.gameObject());
    Widgets::CreateButton(rate, "CloseRateButton", {0.5f, 0}, {200, 100}, {380, 130},
                          {"", "Later", Widgets::LABEL_SIZE, false, true}, &theme, [&rate] { rate.SetActive(false); });
    rate.SetActive(false);

    ui.FadeIn = &buildFadeIn(root);
}

} // namespace

// Hands over buildTitle, which has no name outside this file, so the registry is the way to reach
// it.
void RegisterTitle(Engine& engine) { ScreenRegistry::Register<TitleScene>(engine, SceneType::Title, buildTitle); }

} // namespace vorlix::content

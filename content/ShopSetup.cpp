#include "content/Setups.hpp"

#include "content/ui/Widgets.hpp"
#include "core/data/PowerUps.hpp"
#include "core/main/GameContext.hpp"
#include "core/scenes/ScreenRegistry.hpp"
#include "core/theme/SubSceneUI.hpp"
#include "engine/animation/AnimationClips.hpp"
#include "engine/animation/Animator.hpp"
#include "engine/scene/Engine.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/RectTransform.hpp"
#include "screens/common/OrientationLayout.hpp"
#include "screens/shop/ShopItem.hpp"
#include "screens/shop/ShopScene.hpp"

#include <algorithm>
#include <array>
#include <string>

namespace vorlix::content {

namespace {

constexpr float GEMS_Y = 1500;
// The rows of power-ups stand ROW_STEP apart, centred on ROWS_Y; more rows than fit so stand
// closer, all of them between the gem count and the banner.
constexpr float ROWS_Y = 870;
constexpr float ROWS_SPAN = 1020;
constexpr float ROW_HEIGHT = 250;
constexpr float ROW_STEP = POWER_UP_COUNT < 2
                               ? 0
                               : std::min(310.0f, (ROWS_SPAN - ROW_HEIGHT) / static_cast<float>(POWER_UP_COUNT - 1));
constexpr float ICON_X = -330;
constexpr std::array<float, 2> PACK_X{10, 330};
static_assert(std::tuple_size_v<decltype(PowerUp::Packs)> == PACK_X.size(), "a place for every pack");
constexpr Vector2 PACK_SIZE{300, 250};
constexpr float BANNER_Y = 250;
constexpr Vector2 ROW_SIZE{1000, 300};
// In landscape the rows stand side by side, at most LANDSCAPE_PER_LINE to a line, further
// lines below the first.
constexpr float LANDSCAPE_ROW_STEP = 1060;
constexpr float LANDSCAPE_ROWS_Y = -60;
constexpr size_t LANDSCAPE_PER_LINE = 3;
constexpr float LANDSCAPE_LINE_STEP = 340;
// A purchase answers at once: the pack and the gem count swell once, and the stock's gain
// floats up beside the power-up's icon, in the gap before its packs, inside its own row.
constexpr float PACK_BOUNCE = 0.08f;
constexpr float GEMS_BOUNCE = 0.12f;
constexpr float BOUNCE_SECONDS = 0.3f;
constexpr float GAIN_START_Y = 20;
constexpr float GAIN_RISE = 80;
constexpr Vector2 GAIN_SIZE{110, 70};
// Midway between the icon's badge and the first pack.
constexpr float GAIN_X = (ICON_X + Widgets::ROUND_BUTTON / 2 + PACK_X[0] - PACK_SIZE.x / 2) / 2;
constexpr float GAIN_SECONDS = 1.2f;

Vector2 fromCentre(float x, float y) { return {x, y - Canvas::REFERENCE_HEIGHT / 2}; }

// How far the `index`th of `count` stands from the middle one of them (negative: above or left of it).
float fromMiddle(size_t index, size_t count) { return static_cast<float>(index) - static_cast<float>(count - 1) / 2; }

// Where row `row` stands in landscape, from the middle of the screen.
Vector2 landscapePlace(size_t row) {
    const size_t line = row / LANDSCAPE_PER_LINE;
    const size_t inLine = std::min(LANDSCAPE_PER_LINE, POWER_UP_COUNT - line * LANDSCAPE_PER_LINE);
    return {fromMiddle(row % LANDSCAPE_PER_LINE, inLine) * LANDSCAPE_ROW_STEP,
            LANDSCAPE_ROWS_Y - static_cast<float>(line) * LANDSCAPE_LINE_STEP};
}

ShopItem& buildPack(GameObject& parent, const PowerUp& powerUp, const PowerUpPack& pack, Vector2 position,
                    SubSceneUI& theme) {
    const std::string id(powerUp.Id);
    const std::string name = id + std::to_string(pack.Quantity) + "Button";
    Button& button = Widgets::CreateButton(parent, name, {0.5f, 0.5f}, position, PACK_SIZE, {}, &theme);
    GameObject& object = button.gameObject();

    Text& quantity = Widgets::CreateText(object, "Quantity", "\u00D7" + std::to_string(pack.Quantity), {0.5f, 1},
                                         {0, -75}, {280, 110}, 84, true);
    Image& gem = Widgets::CreateIcon(object, "Gem", "gem", {0.5f, 0}, {-62, 62}, {64, 64});
    Text& price = Widgets::CreateText(object, "Price", std::to_string(pack.Price), {0.5f, 0}, {34, 62}, {150, 80},
                                      Widgets::LABEL_SIZE + 8, true, TextAnchor::MiddleLeft);
    theme.ControlTexts.push_back(&quantity);
    theme.ControlTexts.push_back(&price);
    theme.Controls.push_back(&gem);

    ShopItem& item = object.AddComponent<ShopItem>();
    item.Type = powerUp.Type;
    item.Quantity = pack.Quantity;
    item.Price = pack.Price;
    item.Texts = {&quantity, &price};
    item.Images = {&gem};
    item.Face = object.GetComponent<Image>();
    object.AddComponent<Animator>().AddState(ShopItem::BOUGHT_STATE,
                                             AnimationClips::Bounce(PACK_BOUNCE, BOUNCE_SECONDS));
    button.AddOnClick([&item] { item.Clicked(); });
    return item;
}

void buildShop(Scene&, GameObject& root) {
    GameObject& canvas = Widgets::AddScreenCanvas(root);
    SubSceneUI& theme = root.AddComponent<SubSceneUI>();
    ShopScene& screen = root.AddComponent<ShopScene>();

    Widgets::CreateCloseButton(canvas, &theme, [&screen] { screen.CloseClicked(); });
    Widgets::CreateHeading(canvas, "Shop", &theme);

    // The gem count: the largest thing on the screen.
    Image& gemCard = Widgets::CreateCard(canvas, "Gems", {0.5f, 0.5f}, fromCentre(0, GEMS_Y), {640, 240}, &theme);
    theme.Controls.push_back(
        &Widgets::CreateIcon(gemCard.gameObject(), "GemIcon", "gem", {0, 0.5f}, {130, 0}, {140, 140}));
    screen.GemCountText = &Widgets::CreateText(gemCard.gameObject(), "GemCount", "0", {0, 0.5f}, {420, 0}, {400, 200},
                                               Widgets::NUMBER_SIZE * 0.8f, true);
    theme.ControlTexts.push_back(screen.GemCountText);
    screen.GemCountText->gameObject().AddComponent<Animator>().AddState(
        ShopScene::BOUGHT_STATE, AnimationClips::Bounce(GEMS_BOUNCE, BOUNCE_SECONDS));

    // One row per power-up: its icon and name, then its packs side by side.
    auto& layout = canvas.AddComponent<OrientationLayout>();
    for (size_t row = 0; row < POWER_UP_COUNT; ++row) {
        const PowerUp& powerUp = POWER_UPS[row];
        const std::string id(powerUp.Id);
        GameObject& group = Widgets::CreateElement(canvas, id + "Row", {0.5f, 0.5f},
                                                   fromCentre(0, ROWS_Y - fromMiddle(row, POWER_UP_COUNT) * ROW_STEP),
                                                   ROW_SIZE);
        layout.Add(*group.GetComponent<RectTransform>(),
                   OrientationLayout::Placement::At({0.5f, 0.5f}, landscapePlace(row), ROW_SIZE));
        const float y = 0;
        Image& badge = Widgets::CreateCard(group, id + "Badge", {0.5f, 0.5f}, {ICON_X, y + 34},
                                           {Widgets::ROUND_BUTTON, Widgets::ROUND_BUTTON}, &theme);
        badge.CornerRadius = Widgets::ROUND_BUTTON / 2;
        theme.Controls.push_back(&Widgets::CreateIcon(badge.gameObject(), "Icon", std::string(powerUp.Icon),
                                                      {0.5f, 0.5f}, {0, 0}, {96, 96}));
        // What the player owns, on the power-up's own badge as in the level.
        screen.StockTexts[row] = &Widgets::CreateStockBadge(badge.gameObject(), id + "Count");
        Text& gain = Widgets::CreateText(group, id + "Gain", "", {0.5f, 0.5f}, {GAIN_X, y + GAIN_START_Y}, GAIN_SIZE,
                                         Widgets::LABEL_SIZE + 8, true);
        // Over the sky, in the colour of the words that stand on it.
        theme.HeaderTexts.push_back(&gain);
        gain.gameObject().AddComponent<CanvasGroup>().Alpha = 0;
        gain.gameObject().AddComponent<Animator>().AddState(ShopScene::BOUGHT_STATE,
                                                            AnimationClips::RiseAndFade(GAIN_RISE, GAIN_SECONDS));
        screen.GainTexts[row] = &gain;
        theme.HeaderTexts.push_back(&Widgets::CreateText(group, id + "Name", std::string(powerUp.Name), {0.5f, 0.5f},
                                                         {ICON_X, y - 92}, {320, 60}, Widgets::SMALL_SIZE, true));
        for (size_t i = 0; i < powerUp.Packs.size(); ++i) {
            screen.Items.push_back(&buildPack(group, powerUp, powerUp.Packs[i], {PACK_X[i], y}, theme));
        }
    }

    // The rewarded-video banner; the screen shows it only while an offer is available.
    GameObject& banner = Widgets::CreateElement(canvas, "AdBanner", {0.5f, 0.5f}, fromCentre(0, BANNER_Y),
                                                {1080 - 2 * Widgets::MARGIN, 200});
    Widgets::CreateButton(banner, "AdButton", {0.5f, 0.5f}, {0, 0}, {1080 - 2 * Widgets::MARGIN, 200},
                          {"video", "Watch a video: +" + std::to_string(GameContext::GEMS_PER_REWARDED_AD) + " gems",
                           Widgets::LABEL_SIZE},
                          &theme, [&screen] { screen.AdClicked(); });
    screen.AdBanner = &banner;
    banner.SetActive(false);
}

} // namespace

void RegisterShop(Engine& engine) { ScreenRegistry::Register<ShopScene>(engine, SceneType::Shop, buildShop); }

} // namespace vorlix::content

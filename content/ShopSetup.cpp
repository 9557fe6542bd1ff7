#include "content/Setups.hpp"

#include "content/ui/Widgets.hpp"
#include "core/main/Main.hpp"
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

#include <array>
#include <string>

namespace vorlix::content {

namespace {

constexpr float GEMS_Y = 1500;
constexpr std::array<float, 3> ROW_Y{1180, 870, 560};
constexpr float ICON_X = -330;
constexpr std::array<float, 2> PACK_X{10, 330};
constexpr Vector2 PACK_SIZE{300, 250};
constexpr float BANNER_Y = 250;
constexpr Vector2 ROW_SIZE{1000, 300};
constexpr float LANDSCAPE_ROW_STEP = 1060;
constexpr float LANDSCAPE_ROWS_Y = -60;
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

struct Pack {
    int quantity;
    int price;
};

struct PowerUp {
    ShopItemType type;
    const char* id; ///< object names: "<id><quantity>Button"
    const char* icon;
    const char* name;
    std::array<Pack, 2> packs;
};

// A level of twenty to thirty blocks earns some 15 to 40 gems (5 per ten blocks, 1 per match,
// 25 for a new high score) and a rewarded video 200: a small pack every level or two, a large
// one after a video. Large packs are a little cheaper per power-up; the stronger the help,
// the dearer.
constexpr std::array<PowerUp, 3> POWER_UPS{{
    {ShopItemType::SLOW_SPEED, "SlowSpeed", "slow-speed", "Slow speed", {{{3, 45}, {10, 120}}}},
    {ShopItemType::INCREASE_SIZE, "IncreaseSize", "increase-size", "Bigger block", {{{3, 60}, {10, 160}}}},
    {ShopItemType::PRECISION, "Precision", "precision", "Precision", {{{3, 75}, {10, 200}}}},
}};

Vector2 fromCentre(float x, float y) { return {x, y - Canvas::REFERENCE_HEIGHT / 2}; }

ShopItem& buildPack(GameObject& parent, const PowerUp& powerUp, const Pack& pack, Vector2 position, SubSceneUI& theme) {
    const std::string name = std::string(powerUp.id) + std::to_string(pack.quantity) + "Button";
    Button& button = Widgets::CreateButton(parent, name, {0.5f, 0.5f}, position, PACK_SIZE, {}, &theme);
    GameObject& object = button.gameObject();

    Text& quantity = Widgets::CreateText(object, "Quantity", "\u00D7" + std::to_string(pack.quantity), {0.5f, 1},
                                         {0, -75}, {280, 110}, 84, true);
    Image& gem = Widgets::CreateIcon(object, "Gem", "gem", {0.5f, 0}, {-62, 62}, {64, 64});
    Text& price = Widgets::CreateText(object, "Price", std::to_string(pack.price), {0.5f, 0}, {34, 62}, {150, 80},
                                      Widgets::LABEL_SIZE + 8, true, TextAnchor::MiddleLeft);
    theme.ControlTexts.push_back(&quantity);
    theme.ControlTexts.push_back(&price);
    theme.Controls.push_back(&gem);

    ShopItem& item = object.AddComponent<ShopItem>();
    item.Type = powerUp.type;
    item.Quantity = pack.quantity;
    item.Price = pack.price;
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

    // One row per power-up: its icon and name, then its packs side by side. In landscape the
    // three rows stand side by side.
    auto& layout = canvas.AddComponent<OrientationLayout>();
    for (size_t row = 0; row < POWER_UPS.size(); ++row) {
        const PowerUp& powerUp = POWER_UPS[row];
        GameObject& group = Widgets::CreateElement(canvas, std::string(powerUp.id) + "Row", {0.5f, 0.5f},
                                                   fromCentre(0, ROW_Y[row]), ROW_SIZE);
        const float across = (static_cast<float>(row) - 1) * LANDSCAPE_ROW_STEP;
        layout.Add(*group.GetComponent<RectTransform>(),
                   OrientationLayout::Placement::At({0.5f, 0.5f}, {across, LANDSCAPE_ROWS_Y}, ROW_SIZE));
        const float y = 0;
        Image& badge = Widgets::CreateCard(group, std::string(powerUp.id) + "Badge", {0.5f, 0.5f}, {ICON_X, y + 34},
                                           {Widgets::ROUND_BUTTON, Widgets::ROUND_BUTTON}, &theme);
        badge.CornerRadius = Widgets::ROUND_BUTTON / 2;
        theme.Controls.push_back(
            &Widgets::CreateIcon(badge.gameObject(), "Icon", powerUp.icon, {0.5f, 0.5f}, {0, 0}, {96, 96}));
        // What the player owns, on the power-up's own badge as in the level.
        screen.StockTexts[row] = &Widgets::CreateStockBadge(badge.gameObject(), std::string(powerUp.id) + "Count");
        Text& gain = Widgets::CreateText(group, std::string(powerUp.id) + "Gain", "", {0.5f, 0.5f},
                                         {GAIN_X, y + GAIN_START_Y}, GAIN_SIZE, Widgets::LABEL_SIZE + 8, true);
        // Over the sky, in the colour of the words that stand on it.
        theme.HeaderTexts.push_back(&gain);
        gain.gameObject().AddComponent<CanvasGroup>().Alpha = 0;
        gain.gameObject().AddComponent<Animator>().AddState(ShopScene::BOUGHT_STATE,
                                                            AnimationClips::RiseAndFade(GAIN_RISE, GAIN_SECONDS));
        screen.GainTexts[row] = &gain;
        theme.HeaderTexts.push_back(&Widgets::CreateText(group, std::string(powerUp.id) + "Name", powerUp.name,
                                                         {0.5f, 0.5f}, {ICON_X, y - 92}, {320, 60}, Widgets::SMALL_SIZE,
                                                         true));
        for (size_t i = 0; i < powerUp.packs.size(); ++i) {
            screen.Items.push_back(&buildPack(group, powerUp, powerUp.packs[i], {PACK_X[i], y}, theme));
        }
    }

    // The rewarded-video banner; the screen shows it only while an offer is available.
    GameObject& banner = Widgets::CreateElement(canvas, "AdBanner", {0.5f, 0.5f}, fromCentre(0, BANNER_Y),
                                                {1080 - 2 * Widgets::MARGIN, 200});
    Widgets::CreateButton(banner, "AdButton", {0.5f, 0.5f}, {0, 0}, {1080 - 2 * Widgets::MARGIN, 200},
                          {"video", "Watch a video: +" + std::to_string(Main::GEMS_PER_REWARDED_AD) + " gems",
                           Widgets::LABEL_SIZE},
                          &theme, [&screen] { screen.AdClicked(); });
    screen.AdBanner = &banner;
    banner.SetActive(false);
}

} // namespace

void RegisterShop(Engine& engine) { ScreenRegistry::Register<ShopScene>(engine, SceneType::Shop, buildShop); }

} // namespace vorlix::content

#include "content/Setups.hpp"

#include "core/scenes/ScreenRegistry.hpp"
#include "core/splash/SplashScene.hpp"
#include "core/timer/Timer.hpp"
#include "engine/pictures/Picture.hpp"
#include "engine/scene/Engine.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/Graphic.hpp"
#include "engine/ui/RectTransform.hpp"

#include <string>

namespace vorlix::content {

namespace {

constexpr int SPLASH_SORT_ORDER = 100;
constexpr Color CARD_COLOR{0.082f, 0.106f, 0.188f, 1.0f};    // deep night blue
constexpr Color GLOW_COLOR{0.212f, 0.275f, 0.470f, 0.95f};   // soft light behind the logo
constexpr Color NAME_COLOR{0.973f, 0.953f, 0.902f, 1.0f};    // warm white
constexpr Color TAGLINE_COLOR{0.706f, 0.757f, 0.863f, 1.0f}; // muted blue-grey

Text& addText(GameObject& parent, std::string name, std::string text, Vector2 position, Vector2 size, float fontSize,
              bool bold, Color color) {
    GameObject& object = parent.CreateChild(std::move(name));
    object.AddComponent<RectTransform>().Place({0.5f, 0.5f}, position, size);
    Text& label = object.AddComponent<Text>();
    label.SetText(std::move(text));
    label.FontSize = fontSize;
    label.Bold = bold;
    label.Wrap = false;
    label.SetColor(color);
    label.RaycastTarget = false;
    return label;
}

} // namespace

void RegisterSplash(Engine& engine) {
    ScreenRegistry::Register<SplashScene>(engine, SceneType::Splash, [](Scene&, GameObject& root) {
        // The fade that ends the splash is the main scene's (its black stays up while the
        // title loads).
        root.AddComponent<Timer>();
        root.AddComponent<SplashScene>();

        GameObject& card = root.CreateChild("SplashCanvas");
        Canvas& canvas = card.AddComponent<Canvas>();
        canvas.SortOrder = SPLASH_SORT_ORDER;

        GameObject& fill = card.CreateChild("Card");
        fill.AddComponent<RectTransform>().Stretch();
        Image& fillImage = fill.AddComponent<Image>();
        fillImage.SetColor(CARD_COLOR);
        // Holds taps back from the screens below while the splash shows.
        fillImage.RaycastTarget = true;

        GameObject& glow = card.CreateChild("Glow");
        glow.AddComponent<RectTransform>().Place({0.5f, 0.5f}, {0, 200}, {760, 760});
        Image& glowImage = glow.AddComponent<Image>();
        // A disc from a picture rather than a rounded rectangle: the first frame a player sees
        // then needs one shader program, not two (a second costs 40 ms in a software driver).
        glowImage.SetSprite(Picture::Load(glow.GetEngine(), "ui/splash/glow"));
        glowImage.SetColor(GLOW_COLOR);
        glowImage.RaycastTarget = false;

        GameObject& logo = card.CreateChild("Logo");
        logo.AddComponent<RectTransform>().Place({0.5f, 0.5f}, {0, 200}, {600, 600});
        Image& logoImage = logo.AddComponent<Image>();
        logoImage.SetSprite(Picture::Load(logo.GetEngine(), "ui/splash/logo"));
        logoImage.PreserveAspect = true;
        logoImage.RaycastTarget = false;

        addText(card, "Name", "VORLIX", {0, -240}, {1000, 240}, 200, true, NAME_COLOR);
        addText(card, "Tagline", "one tap, one tower", {0, -420}, {1000, 80}, 48, false, TAGLINE_COLOR);
    });
}

} // namespace vorlix::content

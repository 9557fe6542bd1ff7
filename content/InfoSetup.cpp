/*
 * Builds the info screen: a card about the game and a column of four link buttons, under a heading
 * and a close button. RegisterInfo hands buildInfo to the screen registry, which ties it to
 * SceneType::Info. The card and the links are created at their portrait places, then given
 * landscape ones through the OrientationLayout on the canvas. Presses go to InfoScene for closing
 * and to the button's own OpenLinkButton for a link.
 */
#include "content/Setups.hpp"

#include "content/ui/Widgets.hpp"
#include "core/scenes/ScreenRegistry.hpp"
#include "core/theme/SubSceneUI.hpp"
#include "engine/scene/Engine.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/RectTransform.hpp"
#include "screens/common/OpenLinkButton.hpp"
#include "screens/common/OrientationLayout.hpp"
#include "screens/info/InfoScene.hpp"

#include <array>

namespace vorlix::content {

namespace {

constexpr Vector2 WIDE_BUTTON{840, Widgets::WIDE_BUTTON_HEIGHT};
constexpr float ABOUT_Y = 1330;
constexpr float LINKS_TOP = 900;
// Distance between the centres of neighbouring links in both orientations; at or below the button
// height they would touch or overlap.
constexpr float LINKS_STEP = 200;
// In landscape the card stands left of the middle and the links right of it.
constexpr float LANDSCAPE_CARD = 0.3f;
constexpr float LANDSCAPE_LINKS = 0.7f;

// Turns a y measured from the bottom of the reference canvas into an offset from its middle, to go
// with the {0.5, 0.5} anchors; x already counts from the middle.
Vector2 fromCentre(float x, float y) { return {x, y - Canvas::REFERENCE_HEIGHT / 2}; }

void buildInfo(Scene&, GameObject& root) {
    GameObject& canvas = Widgets::AddScreenCanvas(root);
    SubSceneUI& theme = root.AddComponent<SubSceneUI>();
    InfoScene& screen = root.AddComponent<InfoScene>();
    auto& layout = canvas.AddComponent<OrientationLayout>();

    Widgets::CreateCloseButton(canvas, &theme, [&screen] { screen.CloseClicked(); });
    Widgets::CreateHeading(canvas, "About", &theme);

    Image& about = Widgets::CreateCard(canvas, "About", {0.5f, 0.5f}, fromCentre(0, ABOUT_Y), {984, 420}, &theme);
    layout.Add(*about.GetComponent<RectTransform>(),
               OrientationLayout::Placement::At({LANDSCAPE_CARD, 0.5f}, {0, 0}, {984, 420}));
    // CreateText is not given the theme, unlike the card and the buttons, so both texts are added
    // to its list by hand.
    theme.ControlTexts.push_back(&Widgets::CreateText(about.gameObject(), "Name", "Vorlix", {0.5f, 1}, {0, -85},
                                                      {900, 100}, Widgets::HEADING_SIZE, true));
    theme.ControlTexts.push_back(&Widgets::CreateText(
        about.gameObject(), "Text",
        "A calm game of one tap. Drop each sliding block onto the tower: line it up and it keeps its size, "
        "let it hang over and the overhang is cut away. Stack high to unlock new places.",
        {0.5f, 1}, {0, -270}, {880, 230}, Widgets::SMALL_SIZE + 4, false, TextAnchor::UpperCenter, true));

    struct Link {
        const char* name;
        const char* type;
        Widgets::ButtonLook look;
    };
    const std::array<Link, 4> links{{
        {"WebsiteButton", "website", {"website", "Website"}},
        {"FacebookButton", "facebook", {"social", "Facebook"}},
        {"InstagramButton", "instagram", {"photo", "Instagram"}},
        {"RateButton", "rate", {"star", "Rate Vorlix"}},
    }};
    for (size_t i = 0; i < links.size(); ++i) {
        Button& button = Widgets::CreateButton(canvas, links[i].name, {0.5f, 0.5f},
                                               fromCentre(0, LINKS_TOP - LINKS_STEP * static_cast<float>(i)),
                                               WIDE_BUTTON, links[i].look, &theme);
        // 1.5 is the middle of the indices 0 to 3, so the rows sit at 300, 100, -100 and -300,
        // centred on the anchor. Another number of links needs another middle.
        const float landscapeY = LINKS_STEP * (1.5f - static_cast<float>(i));
        layout.Add(*button.GetComponent<RectTransform>(),
                   OrientationLayout::Placement::At({LANDSCAPE_LINKS, 0.5f}, {0, landscapeY}, WIDE_BUTTON));
        OpenLinkButton& link = button.gameObject().AddComponent<OpenLinkButton>();
        link.Type = links[i].type;
        button.AddOnClick([&link] { link.Clicked(); });
    }
}

} // namespace

void RegisterInfo(Engine& engine) { ScreenRegistry::Register<InfoScene>(engine, SceneType::Info, buildInfo); }

} // namespace vorlix::content

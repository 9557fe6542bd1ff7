#pragma once

#include "engine/scene/Math.hpp"
#include "engine/ui/Graphic.hpp"

#include <functional>
#include <string>

namespace vorlix {

class AnimationPlayer;
class Button;
class GameObject;
class SubSceneUI;

namespace content {

/// Building blocks of the screens' layouts, so every screen has the same type sizes, button
/// shapes and theme groups. Positions and sizes are reference-canvas units (1080 x 1920, y up).
/// Wherever a `SubSceneUI` is passed (it may be null), the parts are entered in its groups:
/// headings in HeaderTexts, button faces and card fills in ControlBackgrounds, icons in
/// Controls, their labels in ControlTexts.
class Widgets {
public:
    // Type sizes and spacing of the art direction.
    static constexpr float NUMBER_SIZE = 180;
    static constexpr float HEADING_SIZE = 84;
    static constexpr float LABEL_SIZE = 48;
    static constexpr float SMALL_SIZE = 36;
    static constexpr float MARGIN = 48;
    /// Screens draw above the backdrop and the 3D world, below the fade and the splash.
    static constexpr int SCREEN_SORT_ORDER = 10;
    /// Round buttons of a screen's corners and bottom rows.
    static constexpr float ROUND_BUTTON = 168;
    /// Height of the wide buttons of the settings and information columns.
    static constexpr float WIDE_BUTTON_HEIGHT = 168;
    /// Stock badges, stars and celebrations keep one warm accent in every location.
    static constexpr Color ACCENT{1.0f, 0.54f, 0.24f, 1};
    static constexpr Color ON_ACCENT = Color::White();
    static constexpr float BADGE_SIDE = 84;

    /// A child "Canvas" of a screen's root object that spans the screen; layout goes below it.
    static GameObject& AddScreenCanvas(GameObject& root);

    /// A child with a rectangle of `size` whose centre is `position` away from the point
    /// `anchor` of its parent (anchor (0.5, 1): the middle of the parent's top edge).
    static GameObject& CreateElement(GameObject& parent, const std::string& name, Vector2 anchor, Vector2 position,
                                     Vector2 size);
    /// A child stretched over its parent, with insets.
    static GameObject& CreateStretched(GameObject& parent, const std::string& name, float left = 0, float bottom = 0,
                                       float right = 0, float top = 0);

    /// An image on `object`, drawn from the picture at `picturePath` (none when empty).
    /// Decoration: taps go through it unless `catchesTaps`.
    static Image& AddImage(GameObject& object, const std::string& picturePath, Color color = Color::White(),
                           bool catchesTaps = false);
    /// An icon from "ui/icons/<icon>" on a new child, kept in its proportions.
    static Image& CreateIcon(GameObject& parent, const std::string& name, const std::string& icon, Vector2 anchor,
                             Vector2 position, Vector2 size);
    /// A label on a new child, one line unless `wrap`.
    static Text& CreateText(GameObject& parent, const std::string& name, const std::string& text, Vector2 anchor,
                            Vector2 position, Vector2 size, float fontSize, bool bold,
                            TextAnchor alignment = TextAnchor::MiddleCenter, bool wrap = false);

    /// The screen's heading, centred at the top below the safe margin (HeaderTexts).
    static Text& CreateHeading(GameObject& canvas, const std::string& text, SubSceneUI* theme);
    /// A rounded card in the control background colour (ControlBackgrounds).
    static Image& CreateCard(GameObject& parent, const std::string& name, Vector2 anchor, Vector2 position,
                             Vector2 size, SubSceneUI* theme);

    /// What a button shows: an icon, a label, or both (icon left of the label on wide buttons).
    struct ButtonLook {
        std::string icon;  ///< name under "ui/icons/", or empty
        std::string label; ///< or empty
        float labelSize = LABEL_SIZE;
        bool round = false; ///< a circle of the smaller side; otherwise radius a quarter of the height
        /// A button on a card: a translucent light face over the card's fill instead of a
        /// face of its own colour (only its icon and label are themed).
        bool inset = false;
    };
    /// A button named `name` (named after its handler without "Clicked", e.g. "StartButton"):
    /// face (ControlBackgrounds), icon (Controls) and label (ControlTexts); `onClick` is bound
    /// to its tap when given.
    static Button& CreateButton(GameObject& parent, const std::string& name, Vector2 anchor, Vector2 position,
                                Vector2 size, const ButtonLook& look, SubSceneUI* theme,
                                std::function<void()> onClick = nullptr);
    /// The icon and label of `look` on `target`, a rectangle of `size` (a button, or one of
    /// the states a button switches between).
    static void CreateButtonContent(GameObject& target, Vector2 size, const ButtonLook& look, SubSceneUI* theme);
    /// The round close button at the top left, "CloseButton".
    static Button& CreateCloseButton(GameObject& canvas, SubSceneUI* theme, std::function<void()> onClick);

    /// A number on a small accent disc at the top-right corner of `parent` (a power-up's
    /// button or icon): how many the player owns. The label is named `countName`.
    static Text& CreateStockBadge(GameObject& parent, const std::string& countName);

    /// Makes `button` able to pulse: an Animator whose "IsPulsing" state breathes its scale,
    /// a Timer, and the AnimationPlayer that drives them.
    static AnimationPlayer& AddPulse(GameObject& button);

    /// The current location's title colour (SubSceneUI has no group for it); white before the
    /// game data exists.
    static Color CurrentTitleColor(Engine& engine);
};

} // namespace content
} // namespace vorlix

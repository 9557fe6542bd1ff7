/*
 * Assembles screen parts out of engine components, the larger builders resting on the smaller
 * ones: icons, texts, cards and buttons take their rectangle from CreateElement, and pictures and
 * plain fills alike go through AddImage. Each call adds new objects or components and returns a
 * reference for the caller to adjust or keep. Builders that take a theme append the addresses of
 * their parts to its groups, so a part has to stay alive as long as the theme lists it.
 */
#include "content/ui/Widgets.hpp"

#include "core/data/GameData.hpp"
#include "core/main/GameContext.hpp"
#include "core/theme/ColorUtils.hpp"
#include "core/theme/SubSceneUI.hpp"
#include "core/timer/Timer.hpp"
#include "engine/animation/AnimationClips.hpp"
#include "engine/animation/Animator.hpp"
#include "engine/pictures/Picture.hpp"
#include "engine/scene/GameObject.hpp"
#include "engine/scene/Scene.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/RectTransform.hpp"
#include "screens/animation/AnimationPlayer.hpp"

#include <algorithm>

namespace vorlix::content {

namespace {
// How far a pulsing button grows, and how long one breath takes.
constexpr float PULSE_AMPLITUDE = 0.08f;
constexpr float PULSE_PERIOD = 0.9f;
// Lightens whatever card lies under it, in every location's colours.
constexpr Color INSET_FACE{1, 1, 1, 0.2f};
} // namespace

GameObject& Widgets::AddScreenCanvas(GameObject& root) {
    GameObject& canvas = root.CreateChild("Canvas");
    canvas.AddComponent<Canvas>().SortOrder = SCREEN_SORT_ORDER;
    canvas.AddComponent<RectTransform>().Stretch();
    return canvas;
}

// Adds a child with its own RectTransform. With y pointing up and the pivot in the middle, an
// element anchored to a top edge needs a negative y of at least half its height to stay inside its
// parent.
GameObject& Widgets::CreateElement(GameObject& parent, const std::string& name, Vector2 anchor, Vector2 position,
                                   Vector2 size) {
    GameObject& object = parent.CreateChild(name);
    RectTransform& rect = object.AddComponent<RectTransform>();
    rect.Place(anchor, position, size);
    // Positions name the element's centre: layouts read the same whatever the anchor.
    rect.Pivot = {0.5f, 0.5f};
    return object;
}

GameObject& Widgets::CreateStretched(GameObject& parent, const std::string& name, float left, float bottom, float right,
                                     float top) {
    GameObject& object = parent.CreateChild(name);
    object.AddComponent<RectTransform>().Stretch(left, bottom, right, top);
    return object;
}

// An empty path loads no picture and leaves a plain fill of `color`, which is how cards, button
// faces and badges are made.
Image& Widgets::AddImage(GameObject& object, const std::string& picturePath, Color color, bool catchesTaps) {
    Image& image = object.AddComponent<Image>();
    if (!picturePath.empty()) image.SetSprite(Picture::Load(object.GetEngine(), picturePath));
    image.SetColor(color);
    image.RaycastTarget = catchesTaps;
    return image;
}

Image& Widgets::CreateIcon(GameObject& parent, const std::string& name, const std::string& icon, Vector2 anchor,
                           Vector2 position, Vector2 size) {
    GameObject& object = CreateElement(parent, name, anchor, position, size);
    Image& image = AddImage(object, "ui/icons/" + icon);
    image.PreserveAspect = true;
    return image;
}

Text& Widgets::CreateText(GameObject& parent, const std::string& name, const std::string& text, Vector2 anchor,
                          Vector2 position, Vector2 size, float fontSize, bool bold, TextAnchor alignment, bool wrap) {
    GameObject& object = CreateElement(parent, name, anchor, position, size);
    Text& label = object.AddComponent<Text>();
    label.SetText(text);
    label.FontSize = fontSize;
    label.Bold = bold;
    label.Alignment = alignment;
    label.Wrap = wrap;
    // Text lets taps through, so a tap on a button's label still lands on the face beneath it.
    label.RaycastTarget = false;
    return label;
}

Text& Widgets::CreateHeading(GameObject& canvas, const std::string& text, SubSceneUI* theme) {
    // Level with the round close button of the top-left corner.
    Text& heading = CreateText(canvas, "Heading", text, {0.5f, 1.0f}, {0, -MARGIN - ROUND_BUTTON / 2},
                               {1080 - 2 * (MARGIN + ROUND_BUTTON), 120}, HEADING_SIZE, true);
    if (theme) theme->HeaderTexts.push_back(&heading);
    return heading;
}

Image& Widgets::CreateCard(GameObject& parent, const std::string& name, Vector2 anchor, Vector2 position, Vector2 size,
                           SubSceneUI* theme) {
    GameObject& object = CreateElement(parent, name, anchor, position, size);
    // Cards hold taps back from what lies under them.
    Image& fill = AddImage(object, "", Color::White(), true);
    // The shorter side sets the radius, so a 460 x 200 card gets 36. Callers may replace it
    // afterwards, as the title's stat pills do to get fully round ends.
    fill.CornerRadius = std::min(size.x, size.y) * 0.18f;
    if (theme) theme->ControlBackgrounds.push_back(&fill);
    return fill;
}

// Lays out the icon and label from the button's size alone. A 600 x 220 button with both gets an
// icon of side 110 centred 121 from the left edge, and a label running from 200 to 534, which
// leaves 66 free on the right. An icon alone is slightly larger, 0.56 of the shorter side.
void Widgets::CreateButtonContent(GameObject& target, Vector2 size, const ButtonLook& look, SubSceneUI* theme) {
    const bool hasIcon = !look.icon.empty();
    const bool hasLabel = !look.label.empty();
    const float iconSide = std::min(size.x, size.y) * (hasLabel ? 0.5f : 0.56f);
    if (hasIcon) {
        // Alone the icon is centred; beside a label it leads it from the left.
        const Vector2 iconAnchor = hasLabel ? Vector2{0, 0.5f} : Vector2{0.5f, 0.5f};
        const Vector2 iconPosition = hasLabel ? Vector2{size.y * 0.3f + iconSide / 2, 0} : Vector2{0, 0};
        Image& icon = CreateIcon(target, "Icon", look.icon, iconAnchor, iconPosition, {iconSide, iconSide});
        if (theme) theme->Controls.push_back(&icon);
    }
    if (hasLabel) {
        const float left = hasIcon ? size.y * 0.3f + iconSide + 24 : 24;
        const float right = hasIcon ? size.y * 0.3f : 24;
        // The label is anchored to the middle, so half the difference of the two margins moves it
        // to the centre of the space they leave. Without an icon both margins are 24 and it stays
        // centred.
        Text& label = CreateText(target, "Label", look.label, {0.5f, 0.5f}, {(left - right) / 2, 0},
                                 {size.x - left - right, size.y}, look.labelSize, true, TextAnchor::MiddleCenter);
        if (theme) theme->ControlTexts.push_back(&label);
    }
}

Button& Widgets::CreateButton(GameObject& parent, const std::string& name, Vector2 anchor, Vector2 position,
                              Vector2 size, const ButtonLook& look, SubSceneUI* theme, std::function<void()> onClick) {
    GameObject& object = CreateElement(parent, name, anchor, position, size);
    Image& face = AddImage(object, "", look.inset ? INSET_FACE : Color::White(), true);
    face.CornerRadius = look.round ? std::min(size.x, size.y) / 2 : size.y / 4;
    // An inset face stays out of the theme's groups, since it must keep its translucent white to
    // let the card's own fill show through.
    if (theme && !look.inset) theme->ControlBackgrounds.push_back(&face);

    CreateButtonContent(object, size, look, theme);

    Button& button = object.AddComponent<Button>();
    // Without a handler the button is still complete, and the caller can bind one later, as the
    // title does for its rate button once the link component exists.
    if (onClick) button.AddOnClick(std::move(onClick));
    return button;
}

Button& Widgets::CreateCloseButton(GameObject& canvas, SubSceneUI* theme, std::function<void()> onClick) {
    const float inset = MARGIN + ROUND_BUTTON / 2;
    return CreateButton(canvas, "CloseButton", {0, 1}, {inset, -inset}, {ROUND_BUTTON, ROUND_BUTTON},
                        ButtonLook{"close", "", LABEL_SIZE, true}, theme, std::move(onClick));
}

Text& Widgets::CreateStockBadge(GameObject& parent, const std::string& countName) {
    // The badge's centre sits 12.6 inside the corner on both axes. With a half side of 42 it
    // therefore sticks out 29.4 beyond the parent's edges, so leave that much room around the
    // parent.
    GameObject& badge = CreateElement(parent, "Badge", {1, 1}, {-BADGE_SIDE * 0.15f, -BADGE_SIDE * 0.15f},
                                      {BADGE_SIDE, BADGE_SIDE});
    AddImage(badge, "", ACCENT).CornerRadius = BADGE_SIDE / 2;
    Text& count = CreateText(badge, countName, "0", {0.5f, 0.5f}, {0, 2}, {BADGE_SIDE, BADGE_SIDE}, SMALL_SIZE + 4,
                             true);
    count.SetColor(ON_ACCENT);
    return count;
}

// Each call adds a new Animator, Timer and AnimationPlayer without looking for existing ones, so
// call it once per button. The state is registered under the player's own parameter constant,
// which ties the two together.
AnimationPlayer& Widgets::AddPulse(GameObject& button) {
    Animator& animator = button.AddComponent<Animator>();
    animator.AddBoolState(AnimationPlayer::BUTTON_PROMPT_PARAM, AnimationClips::Pulse(PULSE_AMPLITUDE, PULSE_PERIOD));
    button.AddComponent<Timer>();
    return button.AddComponent<AnimationPlayer>();
}

// Returns the colour as it is at the time of the call. The title's intro copies it while being
// built, so a later change of location does not reach those letters.
Color Widgets::CurrentTitleColor(Engine& engine) {
    Color color = Color::White();
    const GameContext* main = GameContext::In(engine);
    // The context, its data and the user must all be present before the current location is asked
    // for; if one is missing, white is returned.
    if (main && main->HasData() && main->Data().UserPtr()) {
        ColorUtils::TryParseHtmlString(main->Data().CurrentLocationInfo().titleColor, color);
    }
    return color;
}

} // namespace vorlix::content

/*
 * Adds the two replay buttons and their caption to a level screen, inside one holder so that a
 * single switch of the holder shows or hides them together. The taps go straight to the level
 * screen, while the level's UI component receives the holder and the speed label to work with
 * later. The layout also gets a second placement of the holder for landscape.
 */
#include "content/WatchControls.hpp"

#include "content/ui/Widgets.hpp"
#include "core/theme/SubSceneUI.hpp"
#include "level/LevelScene.hpp"
#include "level/LevelUI.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/Graphic.hpp"
#include "platform/ui/RectTransform.hpp"
#include "screens/common/OrientationLayout.hpp"

namespace vorlix::content {

namespace {
// Where the power-up row stands, which the watch controls take over.
constexpr float ROW_Y = 200;
constexpr Vector2 BUTTON_SIZE{300, 160};
constexpr float GAP = 60;
constexpr Vector2 HOLDER_SIZE{2 * BUTTON_SIZE.x + GAP, BUTTON_SIZE.y + 90};
} // namespace

void BuildWatchControls(GameObject& canvas, LevelScene& screen, LevelUI& ui, SubSceneUI& theme,
                        OrientationLayout& layout) {
    // The extra 90 units of height hold the caption above the buttons. Raising the centre by half
    // of that, to 245, puts the holder's bottom at 120 and the button centres at 120 + 80 = 200,
    // which is ROW_Y.
    GameObject& holder = Widgets::CreateElement(canvas, "WatchControls", {0.5f, 0},
                                                {0, ROW_Y + (HOLDER_SIZE.y - BUTTON_SIZE.y) / 2}, HOLDER_SIZE);
    Text& caption = Widgets::CreateText(holder, "WatchCaption", "REPLAY", {0.5f, 1}, {0, -30}, {HOLDER_SIZE.x, 60},
                                        Widgets::SMALL_SIZE, true);
    theme.HeaderTexts.push_back(&caption);
    const float x = (BUTTON_SIZE.x + GAP) / 2;
    Button& faster = Widgets::CreateButton(holder, "WatchFasterButton", {0.5f, 0}, {-x, BUTTON_SIZE.y / 2}, BUTTON_SIZE,
                                           {"", "\u00d72"}, &theme, [&screen] { screen.WatchFasterClicked(); });
    Widgets::CreateButton(holder, "WatchSkipButton", {0.5f, 0}, {x, BUTTON_SIZE.y / 2}, BUTTON_SIZE, {"next", "SKIP"},
                          &theme, [&screen] { screen.WatchSkipClicked(); });
    ui.WatchControls = &holder;
    // This button has no icon, so its label is the only text under it to be found.
    ui.WatchSpeedLabel = faster.gameObject().GetComponentInChildren<Text>(true);
    // Landscape: in the lower right corner, where the power-ups stand.
    layout.Add(*holder.GetComponent<RectTransform>(),
               OrientationLayout::Placement::At(
                   {1, 0}, {-Widgets::MARGIN - HOLDER_SIZE.x / 2, Widgets::MARGIN + HOLDER_SIZE.y / 2}, HOLDER_SIZE));
    holder.SetActive(false);
}

} // namespace vorlix::content

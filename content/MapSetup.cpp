/*
 * Lays out the location map: a heading, the total of stacked blocks, a strip of location cards
 * that scrolls sideways, and a hint below it. RegisterMap gives buildMap to the screen registry;
 * buildMap creates the components first, then calls buildLocationCard once per location and passes
 * the resulting buttons to MapUI in game data order. A tap on a card ends either in a request for
 * the location's resource pack or in MapScene, which gets the location's index. The cards come
 * from the game data as it stands while buildMap runs, so the data has to be read before that.
 */
#include "content/Setups.hpp"

#include "content/LocationPacks.hpp"
#include "content/ui/Widgets.hpp"
#include "core/data/GameData.hpp"
#include "core/main/GameContext.hpp"
#include "core/scenes/ScreenRegistry.hpp"
#include "core/theme/SubSceneUI.hpp"
#include "engine/animation/AnimationClips.hpp"
#include "engine/animation/Animator.hpp"
#include "engine/resources/ResourcePacks.hpp"
#include "engine/scene/Engine.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/ScrollRect.hpp"
#include "screens/map/LocationButton.hpp"
#include "screens/map/MapScene.hpp"
#include "screens/map/MapUI.hpp"

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

namespace vorlix::content {

namespace {

// Both heights are centres measured from the bottom of the reference canvas. The total's card, 240
// high, covers 1380 to 1620 and the strip covers 410 to 1230, which leaves 150 between them.
constexpr float TOTAL_Y = 1500;
constexpr float STRIP_Y = 820;
constexpr float STRIP_HEIGHT = 820;
constexpr float CARD_INSET = 24;
// Thumbnails are portrait, like the screen they preview.
constexpr Vector2 THUMBNAIL_SIZE{392, 697};
// The inset counts on both sides, so a card is 440 by 745 and stands in the 820 high strip with
// 37.5 free above and below.
constexpr Vector2 CARD_SIZE{THUMBNAIL_SIZE.x + 2 * CARD_INSET, THUMBNAIL_SIZE.y + 2 * CARD_INSET};
constexpr float CARD_GAP = 40;
// The name sits on a plate of its own so that it reads on the dark cards and on the light
// selected one alike.
constexpr Color NAME_PLATE{0, 0, 0, 0.3f};
constexpr Color NAME_COLOR{1, 1, 1, 1};
// A tap on a locked location makes the hint swell once as it tells what the location asks for.
constexpr float HINT_BOUNCE = 0.1f;
constexpr float HINT_BOUNCE_SECONDS = 0.3f;

// The ring that fills while a location's pictures download, around the place of its lock.
constexpr int RING_DOTS = 24;
// The 24 dots lie about 34 apart along a circle of this radius (2 * pi * 130 / 24), so dots 22
// wide leave gaps of about 12. More dots or larger ones soon touch.
constexpr float RING_RADIUS = 130;
constexpr float RING_DOT = 22;
// The same offset as the lock icon in buildLocationCard, which has it written out as {0, 140};
// move both together.
constexpr Vector2 RING_CENTRE{0, 140};

// Turns a y counted from the canvas's bottom into the offset an element anchored at the centre
// needs: half the reference height becomes 0, and anything lower becomes negative.
Vector2 fromCentre(float x, float y) { return {x, y - Canvas::REFERENCE_HEIGHT / 2}; }

/// The locations of the game data, when the game controller has read it.
const std::vector<LocationInfo>* configuredLocations(Engine& engine) {
    // Null stands for both a missing controller and data not read yet. The pointer refers to the
    // game data's own list, not to a copy, so use it at once and do not keep it.
    const GameContext* main = GameContext::In(engine);
    return main && main->HasData() ? &main->Data().Locations() : nullptr;
}

// Builds one card centred at x in the content row and returns its button component, so that
// buildMap can still set the viewport on it. The index goes into the object's name, which
// vorlix_location_card looks up, and into the tap handler, so it has to be the location's position
// in the game data.
LocationButton& buildLocationCard(GameObject& content, int index, float x, const LocationInfo& location,
                                  MapScene& screen) {
    GameObject& card = Widgets::CreateElement(content, "Location" + std::to_string(index) + "Button", {0.5f, 0.5f},
                                              {x, 0}, CARD_SIZE);
    Image& background = Widgets::AddImage(card, "", Color::White(), true);
    background.CornerRadius = 64;

    GameObject& thumbnail = Widgets::CreateElement(card, LocationButton::THUMBNAIL_IMAGE_PATH, {0.5f, 0.5f}, {0, 0},
                                                   THUMBNAIL_SIZE);
    // The thumbnail's name is the foreground's path with a suffix: "a/b" gives "a/b-thumbnail".
    // ThumbnailPath below is built the same way and has to stay equal to it.
    Widgets::AddImage(thumbnail, location.foreground + "-thumbnail").PreserveAspect = true;

    // The centre lies 94 above the card's bottom edge and the plate is 140 high, so it covers 24
    // to 164 and ends flush with the thumbnail's lower edge.
    GameObject& plate = Widgets::CreateElement(card, "NamePlate", {0.5f, 0}, {0, CARD_INSET + 70},
                                               {THUMBNAIL_SIZE.x, 140});
    Widgets::AddImage(plate, "", NAME_PLATE);
    Widgets::CreateText(plate, "Name", location.name, {0.5f, 0.5f}, {0, 0}, {THUMBNAIL_SIZE.x - 40, 100},
                        Widgets::LABEL_SIZE + 8, true)
        .SetColor(NAME_COLOR);

    Widgets::CreateIcon(card, LocationButton::LOCK_ICON_PATH, "lock", {0.5f, 0.5f}, {0, 140}, {170, 170});
    Widgets::CreateText(card, LocationButton::TOTAL_TO_UNLOCK_PATH, "", {0.5f, 0.5f}, {0, -20}, {THUMBNAIL_SIZE.x, 110},
                        Widgets::HEADING_SIZE, true);
    Widgets::CreateText(card, LocationButton::TOTAL_CAPTION_PATH, "blocks in total", {0.5f, 0.5f}, {0, -95},
                        {THUMBNAIL_SIZE.x, 56}, Widgets::SMALL_SIZE, true);

    // The lock, the ring and the texts are created under LocationButton's path constants, and
    // vorlix_location_card finds the ring and the note by the same ones. That hook counts each
    // child of the ring with an Image as a dot, so put no other pictures in here.
    GameObject& ring = Widgets::CreateElement(card, LocationButton::PACK_RING_PATH, {0.5f, 0.5f}, RING_CENTRE,
                                              {2 * RING_RADIUS, 2 * RING_RADIUS});
    for (int i = 0; i < RING_DOTS; ++i) {
        // Clockwise from the top, as a clock fills.
        const float angle = std::numbers::pi_v<float> / 2 -
                            2 * std::numbers::pi_v<float> * static_cast<float>(i) / static_cast<float>(RING_DOTS);
        // Dot 0 sits at (0, 130), the top. Each step takes 15 degrees off the angle, so dot 6 is
        // at (130, 0) on the right, dot 12 at the bottom and dot 18 on the left.
        GameObject& dot = Widgets::CreateElement(ring, "Dot" + std::to_string(i), {0.5f, 0.5f},
                                                 {RING_RADIUS * std::cos(angle), RING_RADIUS * std::sin(angle)},
                                                 {RING_DOT, RING_DOT});
        Widgets::AddImage(dot, "").CornerRadius = RING_DOT / 2;
    }
    // The ring and the note below both start hidden, so a new card shows neither a download nor a
    // missing connection.
    ring.SetActive(false);
    GameObject& note = Widgets::CreateText(card, LocationButton::PACK_NOTE_PATH, LocationButton::NEEDS_CONNECTION,
                                           {0.5f, 0.5f}, {0, -160}, {THUMBNAIL_SIZE.x - 24, 60}, Widgets::SMALL_SIZE,
                                           true)
                           .gameObject();
    note.SetActive(false);

    LocationButton& entry = card.AddComponent<LocationButton>();
    // Empty for a location whose backdrop lies outside "locations/", as LocationPack returns no
    // name for it.
    entry.Pack = LocationPack(location);
    entry.ThumbnailPath = location.foreground + "-thumbnail";
    Button& button = card.AddComponent<Button>();
    // A location whose pictures have not arrived cannot be played yet: the tap asks for them.
    // A locked one still gets the map's answer to a locked location.
    button.AddOnClick([&screen, &entry, index, locked = location.blockCountToUnlock] {
        const GameContext* main = GameContext::In(screen.GetEngine());
        // Worked out at the tap, so blocks stacked since the card was built count. With 500 asked
        // for, a total of 499 is locked and 500 is open. Without a controller, data or user the
        // location counts as open, and only its pack is checked.
        const bool isLocked = main && main->HasData() && main->Data().UserPtr() &&
                              main->Data().User().TotalCount < locked;
        if (!isLocked && !entry.PackReady()) {
            // This tap only asks for the pack and does not change the location; once the pack is
            // ready, another tap does.
            ResourcePacks::Request(entry.Pack);
            return;
        }
        screen.ChangeCurrentLocation(index);
    });
    return entry;
}

// The components go onto the root before the widgets, because the close button's handler and the
// cards hold on to the screen, and the theme and MapUI collect pointers to the texts made below.
void buildMap(Scene&, GameObject& root) {
    GameObject& canvas = Widgets::AddScreenCanvas(root);
    SubSceneUI& theme = root.AddComponent<SubSceneUI>();
    MapUI& ui = root.AddComponent<MapUI>();
    MapScene& screen = root.AddComponent<MapScene>();

    Widgets::CreateCloseButton(canvas, &theme, [&screen] { screen.CloseClicked(); });
    Widgets::CreateHeading(canvas, "Locations", &theme);

    Image& totalCard = Widgets::CreateCard(canvas, "Total", {0.5f, 0.5f}, fromCentre(0, TOTAL_Y), {600, 240}, &theme);
    theme.ControlTexts.push_back(&Widgets::CreateText(totalCard.gameObject(), "Caption", "Blocks stacked", {0.5f, 1},
                                                      {0, -45}, {560, 50}, Widgets::SMALL_SIZE, false));
    ui.TotalCount = &Widgets::CreateText(totalCard.gameObject(), "TotalCount", "0", {0.5f, 0}, {0, 80}, {560, 140}, 120,
                                         true);
    theme.ControlTexts.push_back(ui.TotalCount);

    // The strip: a viewport as wide as the screen over a content row of one card per location.
    // As wide as the screen whatever its shape: a landscape screen shows more of the strip.
    GameObject& scroller = Widgets::CreateElement(canvas, "LocationScroller", {0.5f, 0.5f}, fromCentre(0, STRIP_Y),
                                                  {0, STRIP_HEIGHT});
    {
        // The element was created with both anchors at the middle and a width of 0. Spreading the
        // anchors from 0 to 1 makes that 0 an addition to the parent's width; without it the strip
        // would have no width at all.
        auto& rect = *scroller.GetComponent<RectTransform>();
        rect.AnchorMin.x = 0;
        rect.AnchorMax.x = 1;
    }
    ScrollRect& scrollRect = scroller.AddComponent<ScrollRect>();
    scrollRect.Horizontal = true;
    scrollRect.Vertical = false;
    GameObject& viewport = Widgets::CreateStretched(scroller, "Viewport");
    // Drags start anywhere on the strip, also between the cards.
    Widgets::AddImage(viewport, "", Color::Clear(), true);

    // Without data the count is 0: the screen still gets its total, an empty strip and the hint,
    // and nothing here adds cards later.
    const std::vector<LocationInfo>* locations = configuredLocations(root.GetEngine());
    const int count = locations ? static_cast<int>(locations->size()) : 0;
    // There is one gap fewer than there are cards, and the max keeps an empty list from taking 40
    // off the width. Three cards need 3 * 440 + 2 * 40 = 1400 plus the two margins.
    const float contentWidth = 2 * Widgets::MARGIN + static_cast<float>(count) * CARD_SIZE.x +
                               static_cast<float>(std::max(count - 1, 0)) * CARD_GAP;
    GameObject& content = Widgets::CreateElement(viewport, "Content", {0.5f, 0.5f}, {0, 0},
                                                 {contentWidth, STRIP_HEIGHT});
    scrollRect.Viewport = viewport.GetComponent<RectTransform>();
    scrollRect.Content = content.GetComponent<RectTransform>();

    std::vector<LocationButton*> buttons;
    for (int i = 0; i < count; ++i) {
        // Offsets count from the middle of the content, so the row starts at minus half its width.
        // The margin cancels out: three cards stand at -480, 0 and 480.
        const float x = -contentWidth / 2 + Widgets::MARGIN + CARD_SIZE.x / 2 +
                        static_cast<float>(i) * (CARD_SIZE.x + CARD_GAP);
        buttons.push_back(&buildLocationCard(content, i, x, (*locations)[static_cast<size_t>(i)], screen));
        buttons.back()->Viewport = viewport.GetComponent<RectTransform>();
    }
    // The order is that of the game data, so a button's place in the list equals the index its tap
    // reports.
    ui.SetLocationButtons(std::move(buttons));
    ui.LocationScroller = &scrollRect;

    ui.Hint = &Widgets::CreateText(canvas, "Hint", "Tap a location to play there", {0.5f, 0.5f},
                                   fromCentre(0, STRIP_Y - STRIP_HEIGHT / 2 - 80), {984, 80}, Widgets::SMALL_SIZE + 4,
                                   false);
    theme.HeaderTexts.push_back(ui.Hint);
    // The animator sits on the hint's own object, so the bounce moves that text alone. The state
    // is named by MapUI's constant, which whoever plays it has to use as well.
    ui.Hint->gameObject().AddComponent<Animator>().AddState(MapUI::LOCKED_HINT_STATE,
                                                            AnimationClips::Bounce(HINT_BOUNCE, HINT_BOUNCE_SECONDS));
}

} // namespace

void RegisterMap(Engine& engine) { ScreenRegistry::Register<MapScene>(engine, SceneType::Map, buildMap); }

} // namespace vorlix::content

/*
 * Takes the location map from a stored player record to the choice that is saved. openMap stores
 * the record before it starts the game, then opens the map from the title. The helpers find a
 * location's card by its name, such as "Location3Button", and read the images and texts beneath
 * it. Expected colours come from the loaded configuration, and most of them from the current
 * location rather than the card's own. The picking tests count raises of OnChangeCurrentLocation
 * with a probe and read stored() to see what was saved.
 */
#include "ScreenFixture.hpp"
#include "core/events/ProgressEvents.hpp"
#include "core/theme/ColorUtils.hpp"
#include "engine/testing/LogCapture.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/ScrollRect.hpp"
#include "platform/system/Debug.hpp"
#include "screens/map/LocationButton.hpp"
#include "screens/map/MapScene.hpp"
#include "screens/map/ScrollRectUtils.hpp"

#include <gtest/gtest.h>

#include <string>

namespace vorlix {
namespace {

// A string that does not parse fails the test but still returns a colour, so the comparison that
// asked for it goes on.
Color parse(const std::string& html) {
    Color color;
    EXPECT_TRUE(ColorUtils::TryParseHtmlString(html, color)) << html;
    return color;
}

class MapTest : public test::ScreenFixture {
protected:
    /// Opens the map for a player with `total` blocks whose current location is `current`.
    void openMap(int total, int current = 0) {
        UserData record;
        record.TotalCount = total;
        record.CurrentLocation = current;
        StoreUserData(record);
        StartGame();
        Click("MapButton");
        ASSERT_EQ(CurrentScreen(), SceneType::Map);
    }
    static std::string button(int index) { return "Location" + std::to_string(index) + "Button"; }
    // Dereferences the search result, so the map must be open and the index must name a location.
    GameObject& card(int index) const { return *Find(button(index)); }
    // Finds hidden children as well, and gives null when the child or its Image is absent. Tests
    // use it to read the colour of a lock that is not on show.
    Image* part(int index, const std::string& child) const {
        GameObject* object = card(index).Find(child);
        return object ? object->GetComponent<Image>() : nullptr;
    }
    // False both for a child that is absent and for one hidden by itself or by a parent.
    bool partShown(int index, const std::string& child) const {
        GameObject* object = card(index).Find(child);
        return object && object->ActiveInHierarchy();
    }
    Color background(int index) const { return card(index).GetComponent<Image>()->GetColor(); }
    const std::vector<LocationInfo>& locations() const { return data().Locations(); }
    int threshold(int index) const { return locations()[static_cast<size_t>(index)].blockCountToUnlock; }
};

TEST_F(MapTest, ThereIsOneButtonPerLocationAndTheTotalIsShown) {
    openMap(321);
    EXPECT_EQ(TextOf("TotalCount"), "321");
    for (size_t i = 0; i < locations().size(); ++i) EXPECT_TRUE(Shown(button(static_cast<int>(i)))) << i;
    // Asks for the button one past the end: with seven locations they run from 0 to 6, and
    // "Location7Button" must not show.
    EXPECT_FALSE(Shown(button(static_cast<int>(locations().size()))));
}

TEST_F(MapTest, ATotalEqualToTheThresholdUnlocksWhileOneBelowLocks) {
    // The total is exactly the threshold of index 2, so this location must already be open, while
    // index 3, the next one up, is still locked.
    openMap(250);
    const int exact = 2;
    ASSERT_EQ(threshold(exact), 250) << "the configuration's third location";
    EXPECT_FLOAT_EQ(part(exact, "thumbnail")->GetColor().a, LocationButton::NORMAL_ALPHA);
    EXPECT_FALSE(partShown(exact, "lock"));
    EXPECT_FALSE(partShown(exact, "total-to-unlock"));

    const int next = 3;
    EXPECT_FLOAT_EQ(part(next, "thumbnail")->GetColor().a, LocationButton::LOCKED_ALPHA);
    EXPECT_TRUE(partShown(next, "lock"));
    EXPECT_TRUE(partShown(next, "total-to-unlock"));
    EXPECT_EQ(card(next).Find("total-to-unlock")->GetComponent<Text>()->GetText(), std::to_string(threshold(next)));
    // The number says what it counts, and goes and comes with it.
    EXPECT_TRUE(partShown(next, "total-caption"));
    EXPECT_EQ(card(next).Find("total-caption")->GetComponent<Text>()->GetText(), "blocks in total");
    EXPECT_FALSE(partShown(exact, "total-caption"));
}

TEST_F(MapTest, AZeroThresholdIsNeverLocked) {
    // With no blocks at all, a total of 0 meets a threshold of 0, so the first location is open
    // and the second is not.
    openMap(0);
    ASSERT_EQ(threshold(0), 0);
    EXPECT_FLOAT_EQ(part(0, "thumbnail")->GetColor().a, 1.0f);
    EXPECT_FALSE(partShown(0, "lock"));
    EXPECT_FALSE(partShown(0, "total-to-unlock"));
    EXPECT_TRUE(partShown(1, "lock"));
}

TEST_F(MapTest, TheSelectedButtonIsLightAndTheOthersDarkWhileLocksAndTotalsStayLight) {
    // Has to exist before the map opens, since the lines counted below are logged while the cards
    // get their colours.
    LogCapture log;
    openMap(120, 1);
    const LocationInfo& current = locations()[1];
    for (int i = 0; i < static_cast<int>(locations().size()); ++i) {
        SCOPED_TRACE(i);
        // Both colours belong to the current location, index 1: its card takes the control colour
        // and the others its background colour.
        EXPECT_EQ(background(i), parse(i == 1 ? current.controlColor : current.controlBGColor));
        Color lock = part(i, "lock")->GetColor();
        EXPECT_EQ(lock, parse(current.controlColor));
    }
    int lines = 0;
    // Each comparison adds 0 or 1. The count expected is that of all the cards, the selected one
    // included.
    for (const auto& line : log.Lines()) lines += line == "setting background color to " + current.controlBGColor;
    EXPECT_EQ(lines, static_cast<int>(locations().size())) << "one line per button";
}

TEST_F(MapTest, PickingTakesTheNewColoursBeforeTheMapClosesAndReturnsToTheTitle) {
    openMap(5000, 0);
    test::EventProbe<int> changes(ProgressEvents::Of(*engine).OnChangeCurrentLocation);
    // The map is no longer found by name once it is asked to close; its objects live on to
    // the end of the frame.
    Image* picked = card(4).GetComponent<Image>();
    // These pointers are taken before the press and are good only until Settle, so all the colours
    // are read before that call.
    Image* other = card(0).GetComponent<Image>();
    Text* heading = Get<Text>("Heading");
    Press(button(4));

    const LocationInfo& location = locations()[4];
    EXPECT_EQ(changes.count, 1);
    EXPECT_EQ(stored().CurrentLocation, 4);
    // The colours expected are those of location 4, the new choice, which shows that the cards
    // were coloured again after the change and not before it.
    EXPECT_EQ(picked->GetColor(), parse(location.controlColor));
    EXPECT_EQ(other->GetColor(), parse(location.controlBGColor));
    EXPECT_EQ(heading->GetColor(), parse(location.headerTextColor)) << "the screen is themed again";
    EXPECT_EQ(CurrentScreen(), SceneType::Title);
    Settle();
    EXPECT_TRUE(Shown("TitleScene"));
}

TEST_F(MapTest, PickingTheCurrentLocationStillRaisesSavesAndCloses) {
    openMap(0, 0);
    test::EventProbe<int> changes(ProgressEvents::Of(*engine).OnChangeCurrentLocation);
    user().GemCount = 77; // a change nobody has saved yet: a save writes it
    Click(button(0));
    // The location is 0 before and after, so the stored location could not tell whether a save
    // took place. The probe shows the raise and the gem count shows the save.
    EXPECT_EQ(changes.count, 1);
    EXPECT_EQ(stored().GemCount, 77);
    EXPECT_EQ(CurrentScreen(), SceneType::Title);
}

TEST_F(MapTest, ATapOnALockedLocationChangesNothingButTellsWhatUnlocksIt) {
    // One block short of the second location's 100, so the hint must say 100 - 99 = 1 more to go.
    openMap(99, 0);
    test::EventProbe<int> changes(ProgressEvents::Of(*engine).OnChangeCurrentLocation);
    Click(button(1));
    EXPECT_EQ(changes.count, 0);
    EXPECT_EQ(CurrentScreen(), SceneType::Map);
    EXPECT_EQ(user().CurrentLocation, 0);
    EXPECT_EQ(TextOf("Hint"), locations()[1].name + " opens at 100 blocks in total: 1 more to go");
    // A second locked card replaces the hint, with its own name and its own remainder.
    Click(button(3));
    EXPECT_EQ(TextOf("Hint"), locations()[3].name + " opens at " + std::to_string(threshold(3)) +
                                  " blocks in total: " + std::to_string(threshold(3) - 99) + " more to go");
}

TEST_F(MapTest, AnIndexThatNamesNoLocationIsRefused) {
    openMap(100000, 0);
    test::EventProbe<int> changes(ProgressEvents::Of(*engine).OnChangeCurrentLocation);
    auto* screen = Get<MapScene>("MapScene");
    ASSERT_NE(screen, nullptr);
    // Called directly, since no card carries such an index. These are the nearest values outside
    // the valid range on either side, and the large total means that a lock is not what stops
    // them.
    screen->ChangeCurrentLocation(-1);
    screen->ChangeCurrentLocation(static_cast<int>(locations().size()));
    Settle();
    EXPECT_EQ(changes.count, 0);
    EXPECT_EQ(stored().CurrentLocation, 0);
    EXPECT_EQ(CurrentScreen(), SceneType::Map);
}

TEST_F(MapTest, TheCurrentLocationIsScrolledIntoView) {
    // The last card is the telling case: it needs the most scrolling, and going too far would show
    // empty space beyond it.
    const int last = 6;
    openMap(100000, last);
    ASSERT_EQ(static_cast<int>(locations().size()), last + 1);
    auto* scroller = Get<ScrollRect>("LocationScroller");
    ASSERT_NE(scroller, nullptr);
    const Rect viewport = scroller->Viewport->GetRect();
    // The card's rectangle is brought into the viewport's own space, so that the edges of the two
    // can be compared directly.
    const Rect lastCard = ScrollRectUtils::TransformRectFromTo(card(last).transform(), scroller->Viewport->transform());
    EXPECT_GE(lastCard.x, viewport.x);
    // The small allowance is for rounding in the transforms.
    EXPECT_LE(lastCard.xMax(), viewport.xMax() + 0.01f);
    const Rect content = ScrollRectUtils::TransformRectFromTo(scroller->Content->transform(),
                                                              scroller->Viewport->transform());
    // Equal right edges mean that the content is scrolled to its very end and no further.
    EXPECT_NEAR(content.xMax(), viewport.xMax(), 0.01f) << "no gap opens at the right edge";
}

TEST_F(MapTest, CloseReturnsToTheTitle) {
    openMap(0);
    Click("CloseButton");
    EXPECT_EQ(CurrentScreen(), SceneType::Title);
}

} // namespace
} // namespace vorlix

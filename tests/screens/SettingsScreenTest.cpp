/*
 * Checks the settings screen through its buttons: the audio switch, the column of buttons with and
 * without a store, and the statistics card. openSettings() writes a record, starts a run on it and
 * enters the screen. The tests then look at which objects are shown, and compare the live record
 * with the one on disk where saving matters. The last test calls the card's text function
 * directly, without a game.
 */
#include "ScreenFixture.hpp"
#include "screens/settings/SettingsScene.hpp"
#include "screens/settings/StatsCard.hpp"

#include "engine/ui/RectTransform.hpp"

#include <gtest/gtest.h>

namespace vorlix {
namespace {

class SettingsTest : public test::ScreenFixture {
protected:
    void openSettings(bool audioOn, UserData record = {}) {
        // The flag replaces whatever audio setting the passed record carries.
        record.IsAudioOn = audioOn;
        StoreUserData(record);
        StartGame();
        Click("SettingsButton");
        ASSERT_EQ(CurrentScreen(), SceneType::Settings);
    }
    /// Where the column places a button (reference canvas, y up).
    float columnY(const std::string& name) const { return Get<RectTransform>(name)->AnchoredPosition.y; }
};

TEST_F(SettingsTest, WithAudioOffTheOffPictureShowsAndTheOnPictureIsHidden) {
    openSettings(false);
    EXPECT_TRUE(Shown("AudioOff"));
    EXPECT_FALSE(Shown("AudioOn"));
}

TEST_F(SettingsTest, TwoTapsRestoreBothThePictureAndTheStoredSetting) {
    openSettings(true);
    EXPECT_TRUE(Shown("AudioOn"));

    Click("ToggleAudioButton");
    EXPECT_TRUE(Shown("AudioOff"));
    EXPECT_FALSE(Shown("AudioOn"));
    // stored() reads the file again, so this proves that the tap was saved and not just shown.
    EXPECT_FALSE(stored().IsAudioOn);

    Click("ToggleAudioButton");
    EXPECT_TRUE(Shown("AudioOn"));
    EXPECT_FALSE(Shown("AudioOff"));
    EXPECT_TRUE(stored().IsAudioOn);
}

TEST_F(SettingsTest, TheSettingShownFollowsTheStoreOnTheNextVisit) {
    openSettings(true);
    Click("ToggleAudioButton");
    Click("CloseButton");
    EXPECT_EQ(CurrentScreen(), SceneType::Title);
    // Entering again must show the saved setting, not the one the screen was first opened with.
    Click("SettingsButton");
    EXPECT_TRUE(Shown("AudioOff"));
}

TEST_F(SettingsTest, RemoveAdsIsOfferedOnlyWhereAStoreCanSellItAndTheColumnClosesUp) {
    openSettings(true);
    EXPECT_FALSE(Shown("NoAdsButton")) << "no store on this build";
    const float audioY = columnY("ToggleAudioButton");
    // y grows upwards, so the distance from a button to a lower one is positive.
    const float step = audioY - columnY("StatsButton");
    EXPECT_GT(step, 0.0f);
    EXPECT_FLOAT_EQ(audioY - columnY("InfoButton"), 2 * step) << "no gap where the button would be";

    // The flag takes effect with the next run, so the game is started again; the data folder stays
    // the same.
    hasStore = true;
    StartGame();
    Click("SettingsButton");
    ASSERT_TRUE(Shown("NoAdsButton"));
    // The longer column draws closer, evenly.
    const float storeStep = audioY - columnY("NoAdsButton");
    EXPECT_GT(storeStep, 0.0f);
    EXPECT_LE(storeStep, step);
    // The offer now sits between audio and statistics, which makes statistics the second step
    // down. audioY comes from the run without a store, so this also requires the top button to
    // stay where it was.
    EXPECT_FLOAT_EQ(audioY - columnY("StatsButton"), 2 * storeStep);
    const UserData before = user();
    Click("NoAdsButton");
    EXPECT_EQ(user(), before) << "the purchase belongs to the store's own build";
    EXPECT_EQ(CurrentScreen(), SceneType::Settings);
}

TEST_F(SettingsTest, StatisticsShowTheStoredFiguresOnACardThatClosesAgain) {
    UserData record;
    record.HighScore = 37;
    record.TotalCount = 412;
    record.GemCount = 1250;
    record.UnlockedLocation = 2;
    openSettings(true, record);
    EXPECT_FALSE(Shown("StatsPanel"));
    Click("StatsButton");
    ASSERT_TRUE(Shown("StatsPanel"));
    EXPECT_EQ(TextOf("HighScoreText"), "37");
    EXPECT_EQ(TextOf("TotalCountText"), "412");
    EXPECT_EQ(TextOf("GemCountText"), "1250");
    const size_t locations = data().Locations().size();
    // The stored location counts from zero: 2 means that three are unlocked.
    EXPECT_EQ(TextOf("LocationsText"), "3 of " + std::to_string(locations));
    EXPECT_EQ(user(), stored()) << "looking changes nothing";

    // Its own close control, then a tap beside the card.
    Button* close = Find("StatsCard")->FindInDescendants("CloseButton")->GetComponent<Button>();
    // The settings screen has a CloseButton too, so this one is looked up inside the card and
    // pressed directly. No frame follows, so the panel must hide at once.
    ASSERT_TRUE(close->IsPressable());
    close->Click();
    EXPECT_FALSE(Shown("StatsPanel"));
    EXPECT_EQ(CurrentScreen(), SceneType::Settings);
    Click("StatsButton");
    Click("StatsBackdrop");
    EXPECT_FALSE(Shown("StatsPanel"));

    // Shown again, it reads the record afresh.
    user().GemCount = 7;
    Click("StatsButton");
    // The 7 was set on the live record without saving, so the card reads that record and not the
    // file.
    EXPECT_EQ(TextOf("GemCountText"), "7");
}

TEST(StatsCard, LocationsCountTheFirstAndNeverMoreThanThereAre) {
    EXPECT_EQ(StatsCard::LocationsLine(0, 7), "1 of 7");
    EXPECT_EQ(StatsCard::LocationsLine(6, 7), "7 of 7");
    // Values out of range are clamped: 9 of 7 becomes 7 and -1 counts as the first location. With
    // no locations the upper limit wins, so the result is 0 and not 1.
    EXPECT_EQ(StatsCard::LocationsLine(9, 7), "7 of 7");
    EXPECT_EQ(StatsCard::LocationsLine(-1, 7), "1 of 7");
    EXPECT_EQ(StatsCard::LocationsLine(0, 0), "0 of 0");
}

} // namespace
} // namespace vorlix

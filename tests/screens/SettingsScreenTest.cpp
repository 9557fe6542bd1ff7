#include "screens/settings/SettingsScene.hpp"
#include "ScreenFixture.hpp"

#include <gtest/gtest.h>

namespace vorlix {
namespace {

class SettingsTest : public test::ScreenFixture {
protected:
    void openSettings(bool audioOn) {
        UserData record;
        record.IsAudioOn = audioOn;
        StoreUserData(record);
        StartGame();
        Click("SettingsButton");
        ASSERT_EQ(CurrentScreen(), SceneType::Settings);
    }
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
    Click("SettingsButton");
    EXPECT_TRUE(Shown("AudioOff"));
}

TEST_F(SettingsTest, NoAdsAndStatsChangeNothing) {
    openSettings(true);
    const UserData before = user();
    Click("NoAdsButton");
    Click("StatsButton");
    EXPECT_EQ(user(), before);
    EXPECT_EQ(CurrentScreen(), SceneType::Settings);
}

} // namespace
} // namespace vorlix

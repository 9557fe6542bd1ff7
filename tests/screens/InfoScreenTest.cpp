/*
 * Opens the information screen from the title and from the settings, and checks that closing it
 * leads back to the one it came from. Its link buttons must open the configured links and leave
 * the screen up.
 */
#include "ScreenFixture.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vorlix {
namespace {

using InfoTest = test::ScreenFixture;

TEST_F(InfoTest, ClosingReturnsToTheScreenThatOpenedIt) {
    StartGame();
    Click("InfoButton"); // from the title
    ASSERT_EQ(CurrentScreen(), SceneType::Info);
    Click("CloseButton");
    EXPECT_EQ(CurrentScreen(), SceneType::Title);

    // Carries on from the title, where the first close led.
    Click("SettingsButton");
    Click("InfoButton"); // from the settings
    ASSERT_EQ(CurrentScreen(), SceneType::Info);
    Click("CloseButton");
    EXPECT_EQ(CurrentScreen(), SceneType::Settings);
}

TEST_F(InfoTest, EachLinkButtonOpensItsLink) {
    StartGame();
    Click("InfoButton");
    const std::pair<const char*, const char*> links[] = {{"WebsiteButton", "website"},
                                                         {"FacebookButton", "facebook"},
                                                         {"InstagramButton", "instagram"},
                                                         {"RateButton", "rate"}};
    std::vector<std::string> expected;
    for (const auto& [button, key] : links) {
        Click(button);
        expected.push_back(data().GetLink(key));
    }
    // Comparing whole lists also catches a link opened twice, left out or out of turn.
    EXPECT_EQ(opened, expected);
    EXPECT_EQ(CurrentScreen(), SceneType::Info);
}

} // namespace
} // namespace vorlix

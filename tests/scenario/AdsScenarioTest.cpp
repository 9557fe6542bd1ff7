// The adverts as a player meets them: the real program, headless, with the desktop test
// adverts and each of their outcomes (--ads), driven by automation scripts.

#include "support/GameProcess.hpp"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>


#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>


namespace {

namespace fs = std::filesystem;

using AdsRun = vorlix::test::ProcessRun;

// From start-up to the end of the first level: two taps at once, so the first stop misses and
// the continue offer shows.
const char* const FIRST_LEVEL_MISSED = R"(wait 4
expect-scene Title
click StartButton
wait 0.5
expect-scene Level
tap
tap
wait 0.5
expect-scene Level
)";

// The offer taken; the advert loads in a second.
const char* const OFFER_TAKEN = R"(click ContinueLevelWithAdButton
wait 1.2
)";

// From start-up to the shop's banner pressed; the advert loads in a second.
const char* const SHOP_BANNER_PRESSED = R"(wait 4
click ShopButton
wait 0.5
expect-scene Shop
click AdButton
wait 0.3
expect-scene RewardedGems
wait 1.2
)";

class AdsScenarioTest : public ::testing::Test {
protected:
    AdsScenarioTest() {
        std::string pattern = (fs::temp_directory_path() / "vorlix-ads-scenario-XXXXXX").string();
        if (::mkdtemp(pattern.data())) folder = pattern;
    }
    ~AdsScenarioTest() override {
        std::error_code ignored;
        fs::remove_all(folder, ignored);
    }

    /// Runs the game on `script` with these extra arguments, in a fresh data folder, at 60
    /// fixed frames a second; "{DUMP}" in the script names this test's dump file.
    AdsRun Play(const std::string& script, std::vector<std::string> args = {}) {
        ++runs;
        const fs::path data = folder / ("data" + std::to_string(runs));
        fs::create_directories(data);
        std::string text = script;
        for (auto at = text.find("{DUMP}"); at != std::string::npos; at = text.find("{DUMP}")) {
            text.replace(at, 6, DumpFile().string());
        }
        const fs::path scriptFile = folder / ("run" + std::to_string(runs) + ".script");
        std::ofstream(scriptFile) << text;
        std::vector<std::string> all{"--script", scriptFile.string()};
        all.insert(all.end(), args.begin(), args.end());
        return vorlix::test::RunGame(data, all, folder / "log.txt");
    }

    fs::path DumpFile() const { return folder / ("dump" + std::to_string(runs) + ".json"); }
    nlohmann::json Dump() const {
        std::ifstream in(DumpFile());
        return nlohmann::json::parse(in, nullptr, false);
    }
    /// The first object of that name in a dump, depth first through every scene, or null.
    static const nlohmann::json* Find(const nlohmann::json& node, const std::string& name) {
        if (node.is_object() && node.value("name", "") == name && node.contains("active")) return &node;
        if (node.is_object() || node.is_array()) {
            for (const auto& child : node) {
                if (const auto* found = Find(child, name)) return found;
            }
        }
        return nullptr;
    }

    fs::path folder;
    int runs = 0;
};

TEST_F(AdsScenarioTest, TheFirstLevelLeftWithoutAContinueShowsATestInterstitialThenTheTitle) {
    const AdsRun run = Play(std::string(FIRST_LEVEL_MISSED) + R"(tap
wait 0.3
expect-scene Interstitial
wait 1.2
expect-text TestAdvertLabel "Test advert"
expect-text TestAdvert/Countdown/Label 3
wait 3.1
click CloseAdButton
wait 0.3
expect-scene Title
quit
)");
    EXPECT_EQ(run.exitCode, 0) << run.log;
    EXPECT_TRUE(run.Logged("TestAds: vorlix-interstitial showing")) << run.log;
}

TEST_F(AdsScenarioTest, EscapeActsOnTheAdvertAsItsCloseControlWouldNotOnTheScreenBelow) {
    // An interstitial cannot be closed while it counts down, with Escape neither.
    AdsRun run = Play(std::string(FIRST_LEVEL_MISSED) + R"(tap
wait 1.5
expect-scene Interstitial
key Escape
wait 0.2
expect-text TestAdvertLabel "Test advert"
wait 3
key Escape
wait 0.3
expect-scene Title
quit
)");
    EXPECT_EQ(run.exitCode, 0) << run.log;
    EXPECT_TRUE(run.Logged("TestAds: vorlix-interstitial closed")) << run.log;

    // Over the level, Escape closes the rewarded advert (early: no reward), not the level.
    run = Play(std::string(FIRST_LEVEL_MISSED) + OFFER_TAKEN + R"(key Escape
wait 0.5
expect-scene Level
wait 1
expect-scene Title
quit
)");
    EXPECT_EQ(run.exitCode, 0) << run.log;
    EXPECT_TRUE(run.Logged("TestAds: vorlix-continue-level closed\n")) << run.log;
}

TEST_F(AdsScenarioTest, TheContinueOfferPlaysARewardedAdvertAndTheLevelResumesAfterThreeTwoOne) {
    const AdsRun run = Play(std::string(FIRST_LEVEL_MISSED) + OFFER_TAKEN + R"(expect-text TestAdvert/Countdown/Label "Reward in 5"
# taps and Space on the advert do not reach the level under it
tap
key Space
wait 5
expect-text TestAdvert/Countdown/Label "Reward earned"
click CloseAdButton
wait 0.1
expect-scene Level
expect-text TimerCountdown 3
wait 1
expect-text TimerCountdown 2
wait 1
expect-text TimerCountdown 1
wait 1.2
dump {DUMP}
quit
)");
    ASSERT_EQ(run.exitCode, 0) << run.log;
    EXPECT_TRUE(run.Logged("TestAds: vorlix-continue-level closed, reward earned")) << run.log;
    const nlohmann::json state = Dump();
    ASSERT_FALSE(state.is_discarded());
    EXPECT_EQ(state["scene"], "Level");
    const auto* countdown = Find(state["scenes"], "TimerCountdown");
    ASSERT_NE(countdown, nullptr);
    EXPECT_EQ((*countdown)["shown"], false) << "play goes on after the countdown";
    const auto* offer = Find(state["scenes"], "ContinueLevelWithAdUI");
    ASSERT_NE(offer, nullptr);
    EXPECT_EQ((*offer)["shown"], false);
    EXPECT_EQ(Find(state["scenes"], "TestAdvert"), nullptr) << "the advert is gone";
}

TEST_F(AdsScenarioTest, TheShopBannerPlaysARewardedAdvertAndCredits200Gems) {
    const AdsRun run = Play(std::string(SHOP_BANNER_PRESSED) + R"(expect-text TestAdvertLabel "Test advert"
wait 5
click CloseAdButton
wait 1.2
expect-scene Shop
dump {DUMP}
quit
)");
    ASSERT_EQ(run.exitCode, 0) << run.log;
    const nlohmann::json state = Dump();
    ASSERT_FALSE(state.is_discarded());
    EXPECT_EQ(state["userData"]["GemCount"], 200);
    const auto* banner = Find(state["scenes"], "AdBanner");
    ASSERT_NE(banner, nullptr);
    EXPECT_EQ((*banner)["shown"], false) << "offered again only after 20 minutes";
}

// Each --ads outcome sends the player where the game's rules say.
TEST_F(AdsScenarioTest, EveryChosenOutcomeOfTheContinueAdvertLeavesTheLevelWithoutAContinue) {
    struct Case {
        const char* outcome;
        const char* steps; // after the offer is taken and the advert had time to load
        const char* logged;
    };
    for (const Case& c : {Case{"no-fill", "", "vorlix-continue-level failed to load"},
                          Case{"fail-show", "", "vorlix-continue-level failed to show"},
                          Case{"leave", "wait 1.2\n", "vorlix-continue-level left the game through the advert"},
                          Case{"no-reward", "wait 5\nclick CloseAdButton\nwait 1.2\n", "vorlix-continue-level closed"}}) {
        SCOPED_TRACE(c.outcome);
        const AdsRun run = Play(std::string(FIRST_LEVEL_MISSED) + OFFER_TAKEN + c.steps + R"(wait 0.3
expect-scene Title
quit
)",
                                {"--ads", c.outcome});
        EXPECT_EQ(run.exitCode, 0) << run.log;
        EXPECT_TRUE(run.Logged(std::string("TestAds: ") + c.logged)) << run.log;
        EXPECT_FALSE(run.Logged("reward earned")) << run.log;
    }
}

TEST_F(AdsScenarioTest, EveryFailedInterstitialStillReturnsToTheTitle) {
    for (const char* outcome : {"no-fill", "fail-show", "leave"}) {
        SCOPED_TRACE(outcome);
        const AdsRun run = Play(std::string(FIRST_LEVEL_MISSED) + R"(tap
wait 0.3
expect-scene Interstitial
wait 2.5
expect-scene Title
quit
)",
                                {"--ads", outcome});
        EXPECT_EQ(run.exitCode, 0) << run.log;
    }
}

TEST_F(AdsScenarioTest, TheRewardedGemsScreenGrantsNothingWithoutARewardAndWaitsOutAFailure) {
    // Closed without a reward: back to the shop a second later, no gems.
    AdsRun run = Play(std::string(SHOP_BANNER_PRESSED) + R"(wait 5
click CloseAdButton
wait 1.2
expect-scene Shop
dump {DUMP}
quit
)",
                      {"--ads", "no-reward"});
    ASSERT_EQ(run.exitCode, 0) << run.log;
    const nlohmann::json afterNoReward = Dump();
    ASSERT_FALSE(afterNoReward.is_discarded());
    EXPECT_EQ(afterNoReward["userData"]["GemCount"], 0);

    // A failure does not end the screen: it waits for its time-out with the loading icon.
    for (const char* outcome : {"no-fill", "fail-show"}) {
        SCOPED_TRACE(outcome);
        run = Play(std::string(SHOP_BANNER_PRESSED) + R"(wait 3
expect-scene RewardedGems
dump {DUMP}
quit
)",
                   {"--ads", outcome});
        ASSERT_EQ(run.exitCode, 0) << run.log;
        const nlohmann::json state = Dump();
        const auto* icon = Find(state["scenes"], "LoadingIcon");
        ASSERT_NE(icon, nullptr);
        EXPECT_EQ((*icon)["shown"], std::string(outcome) == "no-fill") << "hidden once the advert has loaded";
    }
}

TEST_F(AdsScenarioTest, OnIOSThereAreNoAdvertsAnywhere) {
    // The level never offers the continue, and leaving it goes straight to the title.
    AdsRun run = Play(std::string(FIRST_LEVEL_MISSED) + R"(dump {DUMP}
tap
wait 0.5
expect-scene Title
quit
)",
                      {"--platform", "ios"});
    ASSERT_EQ(run.exitCode, 0) << run.log;
    EXPECT_FALSE(run.Logged("TestAds:")) << run.log;
    const nlohmann::json level = Dump();
    const auto* offer = Find(level["scenes"], "ContinueLevelWithAdUI");
    ASSERT_NE(offer, nullptr);
    EXPECT_EQ((*offer)["shown"], false);

    // The shop hides its advert banner.
    run = Play(R"(wait 4
click ShopButton
wait 0.5
expect-scene Shop
dump {DUMP}
quit
)",
               {"--platform", "ios"});
    ASSERT_EQ(run.exitCode, 0) << run.log;
    EXPECT_FALSE(run.Logged("TestAds:")) << run.log;
    const nlohmann::json shop = Dump();
    const auto* banner = Find(shop["scenes"], "AdBanner");
    ASSERT_NE(banner, nullptr);
    EXPECT_EQ((*banner)["shown"], false);
}

} // namespace

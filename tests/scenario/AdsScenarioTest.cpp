// The adverts as a player meets them: the real program, headless, with the desktop test
// adverts and each of their outcomes (--ads), driven by automation scripts; and the release
// (no --ads) and the iOS build, which have none.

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

// The test adverts that fill: what a run has unless a test says otherwise.
const std::vector<std::string> TEST_ADS{"--ads", "fill"};

// From start-up to the end of the first level: two taps at once, so the first stop misses and
// the continue offer shows after the beat that follows a miss.
const char* const FIRST_LEVEL_MISSED = R"(wait 4
expect-scene Title
click StartButton
wait 0.5
expect-scene Level
tap
tap
wait 1
expect-scene Level
)";

// The offer taken; the advert loads in a second.
const char* const OFFER_TAKEN = R"(click ContinueLevelWithAdButton
wait 1.2
)";

// From start-up to the shop's banner pressed; the advert loads in a second.
const char* const SHOP_BANNER_PRESSED = R"(wait 3.5
click CloseInstructionsButton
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
    AdsRun Play(const std::string& script, std::vector<std::string> args = TEST_ADS) {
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
    const AdsRun run = Play(std::string(FIRST_LEVEL_MISSED) + OFFER_TAKEN +
                            R"(expect-text TestAdvert/Countdown/Label "Reward in 5"
# taps and Space on the advert do not reach the level under it
tap
key Space
wait 5
expect-text TestAdvert/Countdown/Label "Reward earned"
click CloseAdButton
wait 0.1
expect-scene Level
expect-text ContinueCountdown 3
wait 1
expect-text ContinueCountdown 2
wait 1
expect-text ContinueCountdown 1
wait 1.2
dump {DUMP}
quit
)");
    ASSERT_EQ(run.exitCode, 0) << run.log;
    EXPECT_TRUE(run.Logged("TestAds: vorlix-continue-level closed, reward earned")) << run.log;
    const nlohmann::json state = Dump();
    ASSERT_FALSE(state.is_discarded());
    EXPECT_EQ(state["scene"], "Level");
    const auto* countdown = Find(state["scenes"], "ContinueCountdown");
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
    for (const Case& c :
         {Case{"no-fill", "", "vorlix-continue-level failed to load"},
          Case{"fail-show", "", "vorlix-continue-level failed to show"},
          // Back from the other app, the player closes the advert: no reward came.
          Case{"leave", "wait 1.2\nclick CloseAdButton\nwait 1.2\n",
               "vorlix-continue-level left the game through the advert"},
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

TEST_F(AdsScenarioTest, TheRewardedGemsScreenGrantsNothingWithoutARewardAndReturnsAtOnceOnAFailure) {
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

    // A failure ends the screen at once (the advert loads in a second), and the offer stays:
    // the banner is there again and leads to another try.
    for (const char* outcome : {"no-fill", "fail-show"}) {
        SCOPED_TRACE(outcome);
        run = Play(std::string(SHOP_BANNER_PRESSED) + R"(expect-scene Shop
dump {DUMP}
click AdButton
wait 0.3
expect-scene RewardedGems
quit
)",
                   {"--ads", outcome});
        ASSERT_EQ(run.exitCode, 0) << run.log;
        const nlohmann::json state = Dump();
        ASSERT_FALSE(state.is_discarded());
        EXPECT_EQ(state["userData"]["GemCount"], 0);
        const auto* banner = Find(state["scenes"], "AdBanner");
        ASSERT_NE(banner, nullptr);
        EXPECT_EQ((*banner)["shown"], true) << "a failed advert does not use up the offer";
    }
}

// Whatever the advert service does, the player is never left more than a second without a way
// out, through the shop's banner, the continue offer and the interstitial: while the advert loads
// the close control (the next control over the level) and the back key leave, and a failure
// returns at once. The test adverts take a second to load or to fail.
TEST_F(AdsScenarioTest, NoAdvertOutcomeLeavesThePlayerWithoutAWayOut) {
    struct Outcome {
        const char* name;
        std::vector<const char*> waits; // moments to try the way out, while the screen still waits
        const char* leftAlone;          // what then happens without the player
    };
    const Outcome outcomes[] = {
        {"fail-show", {"0.1", "0.6"}, "wait 1.2\n"},
        {"no-fill", {"0.1", "0.6"}, "wait 1.2\n"},
        // Nothing ever comes: the way out stays, long after an advert would have loaded.
        {"silent", {"0.1", "0.6", "1.1", "2.9", "20"}, nullptr},
    };
    struct Way {
        const char* name;
        const char* onGems;  // on the rewarded-gems screen
        const char* onLevel; // over the level, while the continue advert loads
    };
    const Way ways[] = {{"control", "click CloseButton\n", "click NextButton\n"},
                        {"back key", "key Escape\n", "key Escape\n"}};
    const std::string toShopBanner =
        "wait 4\nclick CloseInstructionsButton\nclick ShopButton\nwait 0.5\nexpect-scene Shop\nclick AdButton\n";
    const std::string toOffer = std::string(FIRST_LEVEL_MISSED) + "click ContinueLevelWithAdButton\n";
    // The offer declined: the first level of the run is followed by an interstitial.
    const std::string toInterstitial = std::string(FIRST_LEVEL_MISSED) + "tap\n";

    for (const Outcome& outcome : outcomes) {
        const std::vector<std::string> ads{"--ads", outcome.name};
        for (const Way& way : ways) {
            for (const char* wait : outcome.waits) {
                SCOPED_TRACE(std::string(outcome.name) + ", " + way.name + " after " + wait + " s");
                AdsRun run = Play(toShopBanner + "wait " + wait + "\nexpect-scene RewardedGems\n" + way.onGems +
                                      "wait 0.3\nexpect-scene Shop\nquit\n",
                                  ads);
                EXPECT_EQ(run.exitCode, 0) << "shop banner: " << run.log;
                run = Play(toOffer + "wait " + wait + "\nexpect-scene Level\n" + way.onLevel +
                               "wait 0.3\nexpect-scene Title\nquit\n",
                           ads);
                EXPECT_EQ(run.exitCode, 0) << "continue offer: " << run.log;
                run = Play(toInterstitial + "wait " + wait + "\nexpect-scene Interstitial\n" + way.onGems +
                               "wait 0.3\nexpect-scene Title\nquit\n",
                           ads);
                EXPECT_EQ(run.exitCode, 0) << "interstitial: " << run.log;
            }
        }
        if (!outcome.leftAlone) continue;
        SCOPED_TRACE(std::string(outcome.name) + ", left alone");
        AdsRun run = Play(toShopBanner + outcome.leftAlone + "expect-scene Shop\nquit\n", ads);
        EXPECT_EQ(run.exitCode, 0) << "shop banner: " << run.log;
        run = Play(toOffer + outcome.leftAlone + "expect-scene Title\nquit\n", ads);
        EXPECT_EQ(run.exitCode, 0) << "continue offer: " << run.log;
        run = Play(toInterstitial + outcome.leftAlone + "expect-scene Title\nquit\n", ads);
        EXPECT_EQ(run.exitCode, 0) << "interstitial: " << run.log;
    }
}

TEST_F(AdsScenarioTest, TheReleaseAndTheIOSBuildHaveNoAdvertsAnywhere) {
    struct Case {
        const char* what;
        std::vector<std::string> args;
        const char* isIOS;
        int rateLink; ///< the store page that rating the game opens: the build's own
    };
    const Case cases[] = {
        {"the release", {}, "False", 0},
        {"iOS, even with test adverts asked for", {"--platform", "ios", "--ads", "fill"}, "True", 1},
    };
    std::ifstream config(fs::path(VORLIX_SOURCE_DIR) / "resources" / "data" / "game.json");
    const nlohmann::json rateLinks = nlohmann::json::parse(config, nullptr, false)["links"]["rate"];
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The level never offers the continue, and leaving it goes straight to the title.
        AdsRun run = Play(std::string(FIRST_LEVEL_MISSED) + R"(dump {DUMP}
tap
wait 0.5
expect-scene Title
quit
)",
                          c.args);
        ASSERT_EQ(run.exitCode, 0) << run.log;
        EXPECT_TRUE(run.Logged(std::string("Main/init: isIOS = ") + c.isIOS)) << run.log;
        EXPECT_FALSE(run.Logged("TestAds:")) << run.log;
        const nlohmann::json level = Dump();
        const auto* offer = Find(level["scenes"], "ContinueLevelWithAdUI");
        ASSERT_NE(offer, nullptr);
        EXPECT_EQ((*offer)["shown"], false);

        // The shop hides its advert banner.
        run = Play(R"(wait 4
click CloseInstructionsButton
click ShopButton
wait 0.5
expect-scene Shop
dump {DUMP}
quit
)",
                   c.args);
        ASSERT_EQ(run.exitCode, 0) << run.log;
        EXPECT_FALSE(run.Logged("TestAds:")) << run.log;
        const nlohmann::json shop = Dump();
        const auto* banner = Find(shop["scenes"], "AdBanner");
        ASSERT_NE(banner, nullptr);
        EXPECT_EQ((*banner)["shown"], false);

        // Everything else is as in the build with adverts: the information screen rates the game.
        run = Play("wait 4\nclick CloseInstructionsButton\nclick InfoButton\nwait 0.5\nclick RateButton\nquit\n",
                   c.args);
        ASSERT_EQ(run.exitCode, 0) << run.log;
        EXPECT_TRUE(run.Logged("not opening " + rateLinks.at(c.rateLink)["url"].get<std::string>())) << run.log;
    }
}

} // namespace

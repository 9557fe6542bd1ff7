// A tour of every menu screen and back, played by the real program through its automation
// script, headless, as a new player would take it.

#include "support/GameProcess.hpp"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

class TourScenarioTest : public ::testing::Test {
protected:
    // mkdtemp writes the unique name over the six X's in place, which is why the pattern is a
    // modifiable string. `folder` is set only once the directory exists.
    TourScenarioTest() {
        std::string pattern = (fs::temp_directory_path() / "vorlix-tour-XXXXXX").string();
        if (::mkdtemp(pattern.data())) folder = pattern;
    }
    ~TourScenarioTest() override {
        // The overload with an error code reports trouble without throwing, as a destructor must
        // not let an exception out.
        std::error_code ignored;
        fs::remove_all(folder, ignored);
    }

    /// Runs the game headless at 60 fixed frames a second on `script`; returns its exit code
    /// and leaves its output in `log`.
    int Play(const std::string& script) {
        const fs::path scriptFile = folder / "tour.txt";
        // The temporary stream closes at the end of this statement, so the game finds the whole
        // script on disk.
        std::ofstream(scriptFile) << script;
        const fs::path data = folder / "data";
        // A test that calls this once starts with an empty data folder, which is what makes its
        // player a new one.
        fs::create_directories(data);
        const vorlix::test::ProcessRun run = vorlix::test::RunGame(data, {"--script", scriptFile.string()},
                                                                   folder / "log.txt");
        log = run.log;
        return run.exitCode;
    }

    // A missing or broken file gives a discarded value instead of an exception, so callers check
    // is_object() before they read from it.
    nlohmann::json Dump(const std::string& name) const {
        std::ifstream in(folder / name);
        return nlohmann::json::parse(in, nullptr, false);
    }

    fs::path folder;
    std::string log;
};

// Every screen change is followed by a short wait so that the next screen has loaded.
TEST_F(TourScenarioTest, ANewPlayerVisitsEveryScreenAndComesBack) {
    // The path is only known at run time, so it is spliced in between two raw strings, at the
    // script's dump step.
    const std::string dumpFile = (folder / "end.json").string();
    const std::string script = R"(# the splash, then the first title with its intro
wait 3.4
expect-scene Title
wait 3.2
expect-text TotalCountText 0
click CloseInstructionsButton
click MapButton
wait 0.2
expect-scene Map
expect-text TotalCount 0
click Location1Button
wait 0.2
expect-scene Map
click Location0Button
wait 0.2
expect-scene Title
# the second title brings the power-up instructions
click CloseInstructionsButton
click ShopButton
wait 0.2
expect-scene Shop
expect-text GemCount 0
click CloseButton
wait 0.2
expect-scene Title
# the third brings the rate call
click CloseRateButton
click SettingsButton
wait 0.2
expect-scene Settings
click ToggleAudioButton
wait 0.1
click StatsButton
wait 0.1
expect-text GemCountText 0
# the back key closes the card first, and the screen under it is there again
key Escape
wait 0.1
expect-scene Settings
click InfoButton
wait 0.2
expect-scene Info
click CloseButton
wait 0.2
expect-scene Settings
click CloseButton
wait 0.2
expect-scene Title
# the information opened from the title returns to the title
click InfoButton
wait 0.2
expect-scene Info
click CloseButton
wait 0.2
expect-scene Title
dump )" + dumpFile + R"(
quit
)";
    // The script's steps run inside the game, and the test sees only the exit code; the log is
    // printed to tell which step went wrong.
    ASSERT_EQ(Play(script), 0) << log;

    const nlohmann::json end = Dump("end.json");
    ASSERT_TRUE(end.is_object()) << log;
    EXPECT_EQ(end["scene"], "Title");
    const nlohmann::json& user = end["userData"];
    // The tour presses ToggleAudioButton once, and the change must have outlasted the screens
    // visited after it.
    EXPECT_EQ(user["IsAudioOn"], false);
    // The tap on Location1Button left the player on the map, since nothing was stacked yet. Only
    // the later pick of location 0 counted.
    EXPECT_EQ(user["CurrentLocation"], 0);
    EXPECT_EQ(user["IsBasicInstructionsSeen"], true);
    EXPECT_EQ(user["IsPowerUpInstructionsSeen"], true);
    EXPECT_EQ(user["IsRateCTASeen"], true);
    EXPECT_EQ(user["IsMapPromptSeen"], true);
    EXPECT_EQ(user["IsShopPromptSeen"], true);
}

TEST_F(TourScenarioTest, AButtonHiddenByTheInstructionsCannotBePressed) {
    // The tour finds the instructions open after 3.4 + 3.2 = 6.6 seconds, so at 6.8 they cover the
    // title. Unlike the tour, this script does not close them before it reaches for MapButton.
    const std::string script = R"(wait 6.8
expect-scene Title
click MapButton
quit
)";
    EXPECT_NE(Play(script), 0);
    // Ties the failure to the click, as a run could also end badly for another reason.
    EXPECT_NE(log.find("click MapButton"), std::string::npos) << log;
}

} // namespace

// Whole levels played by the real program, headless, through its automation scripts and its bot.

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

using GameRun = vorlix::test::ProcessRun;

// One run of the game in a fresh data folder of its own.
class LevelScenarioTest : public ::testing::Test {
protected:
    // mkdtemp writes the random letters over the six X's in the string's own buffer, so pattern
    // holds the real path once the call succeeds. On failure folder stays empty.
    LevelScenarioTest() {
        std::string pattern = (fs::temp_directory_path() / "vorlix-scenario-XXXXXX").string();
        if (::mkdtemp(pattern.data())) folder = pattern;
    }
    ~LevelScenarioTest() override {
        // The error_code overload reports instead of throwing, so a failed clean-up can't end the
        // test program from inside a destructor.
        std::error_code ignored;
        fs::remove_all(folder, ignored);
    }

    fs::path Write(const std::string& name, const std::string& text) const {
        const fs::path path = folder / name;
        // The unnamed stream is closed at the end of this statement, so the text is on disk before
        // the game opens the file.
        std::ofstream(path) << text;
        return path;
    }

    /// Runs the executable with these arguments after the common ones (headless, 60 frames a
    /// second of fixed length, this test's data folder); its output goes into the run's log.
    GameRun Game(std::vector<std::string> args, const std::string& dataName = "data") const {
        // A test that runs the game twice passes two data names, so that the second run doesn't
        // load what the first one saved.
        const fs::path data = folder / dataName;
        fs::create_directories(data);
        return vorlix::test::RunGame(data, args, folder / "log.txt");
    }

    // Parsing without exceptions turns a missing or malformed file into a discarded value, so the
    // tests check is_discarded() before they look inside.
    static nlohmann::json ReadJson(const fs::path& path) {
        std::ifstream in(path);
        return nlohmann::json::parse(in, nullptr, false);
    }

    /// The first object of that name in a dump, depth first through every scene.
    static const nlohmann::json* FindInDump(const nlohmann::json& node, const std::string& name) {
        // The name alone isn't enough: a node without an "active" key is passed over, even when
        // its name matches, and the search goes on among its children. The pointer returned leads
        // into the document passed in, so that must outlive it.
        if (node.is_object() && node.value("name", "") == name && node.contains("active")) return &node;
        if (node.is_object() || node.is_array()) {
            for (const auto& child : node) {
                if (const auto* found = FindInDump(child, name)) return found;
            }
        }
        return nullptr;
    }

    fs::path folder;
};

// Starts a level from the title, lands two blocks, misses the third and reads the results.
const char* const TAP_UNTIL_A_MISS = R"(# splash, fade, title
wait 4
expect-scene Title
click StartButton
wait 0.5
expect-scene Level
expect-text BlockCount 0
# the first tap starts a block 450 units out; at 300 units a second it is over the top after 1.5 s
tap
wait 1.5
tap
wait 1.5
tap
# the next block has only just started far out: this stop misses, and the results come after a beat
tap
wait 1
expect-scene Level
expect-text BlockCount 2
expect-text TotalCount 2
expect-text HighScore "•2"
dump {DUMP}
click NextButton
wait 0.2
expect-scene Interstitial
quit
)";

std::string withDump(std::string script, const fs::path& dump) {
    // The six characters of {DUMP} give way to the path. A script without that marker makes
    // replace throw, as find then returns npos. The script is taken by value, so the shared
    // constant stays as it is.
    script.replace(script.find("{DUMP}"), 6, dump.string());
    return script;
}

TEST_F(LevelScenarioTest, AScriptedLevelStartsFromTheTitleAndEndsWithTheResultsAfterAMiss) {
    const fs::path dump = folder / "after-miss.json";
    const GameRun run = Game(
        {"--ads", "fill", "--script", Write("level.script", withDump(TAP_UNTIL_A_MISS, dump)).string()});
    ASSERT_EQ(run.exitCode, 0) << run.log;
    // The data folder started out empty, so two blocks are already a new high score, though they
    // unlock no location.
    EXPECT_NE(run.log.find("playEndOfLevelSound, isNewLocationUnlocked = False, isNewHighScore = True"),
              std::string::npos)
        << run.log;

    const nlohmann::json state = ReadJson(dump);
    ASSERT_FALSE(state.is_discarded());
    const auto& user = state["userData"];
    EXPECT_EQ(user["TotalCount"], 2);
    EXPECT_EQ(user["HighScore"], 2);
    // The results: the gems the level earned, and the offer to continue (the first miss, not iOS).
    const int gems = user["GemCount"];
    // The number of gems is taken from the saved data rather than fixed here. The label must agree
    // with it: 3 gems read "+3", while none reads "0" with no sign.
    const auto* added = FindInDump(state["scenes"], "AddedGemCount");
    ASSERT_NE(added, nullptr);
    EXPECT_EQ((*added)["text"], gems > 0 ? std::string("+").append(std::to_string(gems)) : "0");
    const auto* offer = FindInDump(state["scenes"], "ContinueLevelWithAdUI");
    ASSERT_NE(offer, nullptr);
    EXPECT_EQ((*offer)["shown"], true);
    // While the offer to continue is up, the close button must be in the scene but not shown.
    const auto* close = FindInDump(state["scenes"], "CloseButton");
    ASSERT_NE(close, nullptr);
    EXPECT_EQ((*close)["shown"], false);
}

TEST_F(LevelScenarioTest, TheSameScriptGivesTheSameLevelTwice) {
    const fs::path first = folder / "first.json";
    const fs::path second = folder / "second.json";
    // Each run has its own data folder, a or b. On a shared one the second run would start from a
    // total of 2, and the script's check of TotalCount would fail.
    for (const auto& [dump, name] : {std::pair{first, "a"}, std::pair{second, "b"}}) {
        const fs::path script = Write(std::string(name) + ".script", withDump(TAP_UNTIL_A_MISS, dump));
        ASSERT_EQ(Game({"--ads", "fill", "--script", script.string()}, name).exitCode, 0);
    }
    nlohmann::json a = ReadJson(first);
    nlohmann::json b = ReadJson(second);
    ASSERT_FALSE(a.is_discarded());
    // Just the scenes and the user data are compared, not the rest of the dump.
    EXPECT_EQ(a["scenes"], b["scenes"]);
    EXPECT_EQ(a["userData"], b["userData"]);
}

// A test can check what was heard and where a block stands, without patching the program.
TEST_F(LevelScenarioTest, AScriptHearsEachStopAndSeesWhereTheLandedBlockStands) {
    const fs::path dump = folder / "landed.json";
    // The raw string ends right after "dump ", so the path joined on completes that command, and
    // quit follows on a line of its own.
    const std::string script = R"(wait 4
expect-sound title
click StartButton
wait 0.5
tap
wait 1.5
tap
expect-sound audio/block-matched
wait 0.5
dump )" + dump.string() + "\nquit\n";
    const GameRun run = Game({"--script", Write("heard.script", script).string()});
    ASSERT_EQ(run.exitCode, 0) << run.log;

    const nlohmann::json state = ReadJson(dump);
    ASSERT_FALSE(state.is_discarded());
    std::vector<std::string> clips;
    for (const auto& sound : state["sounds"]) clips.push_back(sound["clip"]);
    // The whole list is compared, so an extra sound or a different order fails too.
    EXPECT_EQ(clips, (std::vector<std::string>{"audio/title", "locations/meadow/music", "audio/block-matched"}));
    const auto* landed = FindInDump(state["scenes"], "block0");
    ASSERT_NE(landed, nullptr);
    // The JSON library compares integers with floating-point numbers by value, so -21 equals
    // -21.0, but there is no tolerance: the block must stand exactly there.
    EXPECT_EQ((*landed)["position"], nlohmann::json::array({0, -21, 0})) << "on the centre, one step down";
    EXPECT_EQ((*landed)["scale"], nlohmann::json::array({1, 1, 1}));
    EXPECT_EQ((*landed)["sleeping"], true) << "a landed block rests";
    // Once block0 has landed, block1 is already on its way, so it must still be awake.
    const auto* sliding = FindInDump(state["scenes"], "block1");
    ASSERT_NE(sliding, nullptr);
    EXPECT_EQ((*sliding)["sleeping"], false);
}

TEST_F(LevelScenarioTest, OnIOSTheLevelIsOverAtOnceAndLeavesForTheTitle) {
    // No wait separates the two taps, so the first block is stopped almost where it started and
    // misses. That is why both counts read 0.
    const std::string script = R"(wait 4
click StartButton
wait 0.5
tap
tap
wait 1
expect-text BlockCount 0
expect-text AddedGemCount 0
click NextButton
wait 0.5
expect-scene Title
quit
)";
    const GameRun run = Game({"--platform", "ios", "--script", Write("ios.script", script).string()});
    EXPECT_EQ(run.exitCode, 0) << run.log;
}

TEST_F(LevelScenarioTest, TheBotEndsEachLevelAfterTheBlocksItWasToldAndPlaysAgain) {
    // About 38 seconds: start-up, three short levels, the interstitial after the first.
    const GameRun run = Game({"--ads", "fill", "--autoplay", "--autoplay-until", "3", "--frames", "2300"});
    ASSERT_EQ(run.exitCode, 0) << run.log;
    // Level 3 can end only if the bot started again twice, once of them past the advert.
    EXPECT_NE(run.log.find("AutoPlayer: level 1 over after 3 blocks"), std::string::npos) << run.log;
    EXPECT_NE(run.log.find("AutoPlayer: level 3 over after 3 blocks"), std::string::npos) << run.log;
    EXPECT_NE(run.log.find("vorlix-interstitial closed"), std::string::npos) << "the advert was closed";
}

TEST_F(LevelScenarioTest, AnAutoplayAccuracyThatIsNotANumberIsRefused) {
    // The word "close" stands where the accuracy goes. A single frame keeps the run short even if
    // the value were accepted, and the exit code then tells the two apart.
    const GameRun run = Game({"--autoplay", "close", "--frames", "1"});
    EXPECT_NE(run.exitCode, 0);
}

} // namespace

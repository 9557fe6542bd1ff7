// The game's own replay option, as a player or a script runs it: the run the game kept plays back
// headless and in a window with the same stops, and a file that is no sound replay is refused.

#include "level/replay/ReplayCode.hpp"
#include "level/replay/ReplayFiles.hpp"
#include "platform/system/RegularFile.hpp"
#include "support/GameProcess.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

namespace vorlix::test {
namespace {

std::string Game() { return std::string(VORLIX_BUILD_DIR) + "/vorlix"; }

std::vector<std::uint8_t> Bytes(const std::filesystem::path& file) { return RegularFile::Read(file, 1 << 20).Bytes; }

class ReplayScenario : public ::testing::Test {
protected:
    void SetUp() override {
        // A level of the bot, aiming loosely (cuts), at 60 frames a second.
        const ProcessRun played = RunGame(data, {"--autoplay=25", "--autoplay-until", "8", "--frames", "1500"},
                                          folder.Path() / "play.txt");
        ASSERT_EQ(played.exitCode, 0) << played.log;
        ASSERT_TRUE(played.Logged("AutoPlayer: level 1 over")) << played.log;
        const ReplayCode::Decoded kept = ReplayFiles::Read(kept_);
        ASSERT_TRUE(kept.record) << kept.refusal;
        record = *kept.record;
    }

    ProcessRun Replay(const std::filesystem::path& file, std::vector<std::string> extra = {"--headless"}) {
        std::vector<std::string> argv{Game(), "--replay", file.string(), "--data-dir", data.string()};
        argv.insert(argv.end(), extra.begin(), extra.end());
        return RunProcess(argv, folder.Path() / "replay.txt");
    }

    std::string Expected() const {
        return "replay: " + std::to_string(record.blocks) + " blocks, " + std::to_string(record.matches) +
               " matches, as recorded";
    }

    TempFolder folder{"vorlix-replay-scenario"};
    std::filesystem::path data = folder.Path() / "data";
    std::filesystem::path kept_ = data / ReplayFiles::LAST_RUN;
    ReplayRecord record;
};

TEST_F(ReplayScenario, TheKeptRunPlaysBackHeadlessAndInAWindowAsRecordedAndSavesNothing) {
    ASSERT_EQ(record.blocks, 8);
    const auto save = Bytes(data / "user-data");
    const ProcessRun headless = Replay(kept_);
    EXPECT_EQ(headless.exitCode, 0) << headless.log;
    EXPECT_TRUE(headless.Logged(Expected() + "\n")) << headless.log;
    // A window, at six times the pace (no frame is like the recording's), where the player
    // chooses to watch.
    const std::filesystem::path script = folder.Path() / "watch.txt";
    std::ofstream(script) << "wait 4\nclick WatchButton\n";
    const ProcessRun windowed = Replay(kept_, {"--window", "390x844", "--fixed-dt", "0.1", "--frames", "400",
                                               "--script", script.string()});
    EXPECT_EQ(windowed.exitCode, 0) << windowed.log;
    EXPECT_TRUE(windowed.Logged(Expected() + "\n")) << windowed.log;
    EXPECT_EQ(Bytes(data / "user-data"), save) << "watching saves nothing";
}

TEST_F(ReplayScenario, AnAlteredRunSaysWhereItPartsAndANoReplayFileIsRefusedInOneLine) {
    ReplayRecord later = record;
    for (ReplayEvent& e : later.events) {
        if (e.action == ReplayAction::Stop) e.step += 41;
    }
    const std::filesystem::path altered = folder.Path() / "altered.vorlix-replay";
    std::ofstream(altered) << ReplayCode::Encode(later) << "\n";
    const ProcessRun differs = Replay(altered);
    EXPECT_EQ(differs.exitCode, 1) << differs.log;
    EXPECT_TRUE(differs.Logged("replay: differs from the recording at stop ")) << differs.log;

    const auto bytes = Bytes(kept_);
    const std::string code(bytes.begin(), bytes.end());
    const std::filesystem::path cut = folder.Path() / "cut.vorlix-replay";
    std::ofstream(cut) << code.substr(0, code.size() / 2);
    const ProcessRun refused = Replay(cut);
    EXPECT_EQ(refused.exitCode, 1) << refused.log;
    EXPECT_TRUE(refused.Logged("replay: refused " + cut.string() + ": it is damaged or cut short")) << refused.log;
    EXPECT_FALSE(refused.Logged("Main/init")) << "nothing starts";
}

} // namespace
} // namespace vorlix::test

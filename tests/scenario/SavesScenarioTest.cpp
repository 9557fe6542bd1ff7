// The real program against what can go wrong around its saves: a second game on the same data
// folder, what a killed game left, a file-size limit, a save path that is no file, a broken
// screenshot target and a configuration naming blocks that do not exist.

#include "core/data/DataIOController.hpp"
#include "engine/resources/Resources.hpp"
#include "platform/system/DataFolderLock.hpp"
#include "support/GameProcess.hpp"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>

// posix_spawn takes the child's environment as an argument, and POSIX leaves it to the program to
// declare this variable.
extern char** environ;

namespace vorlix {
namespace {

namespace fs = std::filesystem;
using test::ProcessRun;
using test::TempFolder;

// A file that can't be opened reads as an empty string. The wait for the first game's log relies
// on this, as the file may not exist yet at the first look.
std::string readText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Looks at the folder itself, not its subfolders, and throws if the folder doesn't exist.
std::vector<std::string> temporariesIn(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) {
        if (entry.path().filename().string().find(".tmp-") != std::string::npos)
            names.push_back(entry.path().filename());
    }
    return names;
}

class SavesScenarioTest : public ::testing::Test {
protected:
    // This just names the path. Tests that need something in the data folder before the game
    // starts create it first.
    fs::path Data() const { return folder.Path() / "data"; }
    fs::path UserDataFile() const { return Data() / "user-data"; }
    // The counter gives each run its own log, log1.txt, then log2.txt, so a test with several runs
    // keeps their output apart.
    ProcessRun Play(const std::vector<std::string>& args) {
        return test::RunGame(Data(), args, folder.Path() / ("log" + std::to_string(++runs) + ".txt"));
    }
    ProcessRun PlayWithFileSizeLimit(const std::vector<std::string>& args, std::uint64_t bytes) {
        fs::create_directories(Data());
        return test::RunProcessWithFileSizeLimit(test::GameCommand(Data(), args), bytes);
    }

    TempFolder folder{"vorlix-saves-scenario"};
    int runs = 0;
};

TEST_F(SavesScenarioTest, ASecondGameOnTheSameDataFolderIsRefusedUntilTheFirstIsGoneHoweverItEnded) {
    fs::create_directories(Data());
    // The first game plays in real time, long enough to be caught holding the folder.
    std::vector<std::string> first{
        std::string(VORLIX_BUILD_DIR) + "/vorlix", "--headless", "--data-dir", Data().string(), "--frames", "3600"};
    // The pointers lead into the strings of first, which must stay unchanged until the spawn has
    // returned. The null pointer marks the end of the list.
    std::vector<char*> argv;
    for (auto& a : first) argv.push_back(a.data());
    argv.push_back(nullptr);
    const fs::path firstLog = folder.Path() / "first.txt";
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Descriptor 2 is standard error: the game's log lines go to a file that this test can read
    // while the game is still running.
    posix_spawn_file_actions_addopen(&actions, 2, firstLog.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    pid_t holder = 0;
    ASSERT_EQ(::posix_spawn(&holder, argv[0], &actions, nullptr, argv.data(), environ), 0);
    posix_spawn_file_actions_destroy(&actions);
    // It holds the folder once it has read its data (locking from here would race with it).
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    // The loop also ends after 20 seconds, so a first game that never gets this far fails the
    // check below instead of hanging the test.
    while (readText(firstLog).find("dataUrl = ") == std::string::npos && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_EQ(DataFolderLock::Acquire(Data()).GetState(), DataFolderLock::State::HeldByAnother);

    const ProcessRun second = Play({"--frames", "5"});
    EXPECT_EQ(second.exitCode, 1) << second.log;
    // The log is compared whole: the refusal must be the one thing the second game prints.
    EXPECT_EQ(second.log, "Another Vorlix is using the data folder " + Data().string() +
                              "; close it first, or start this one with its own --data-dir.\n");

    ::kill(holder, SIGKILL);
    ::waitpid(holder, nullptr, 0);
    // SIGKILL leaves the first game no chance to tidy up, and waitpid returns once it is gone. The
    // third run therefore shows that the hold on the folder ends with the process.
    const ProcessRun third = Play({"--frames", "5"});
    EXPECT_EQ(third.exitCode, 0) << third.log;
}

TEST_F(SavesScenarioTest, TemporariesOfAKilledSaveAreClearedAtStartUp) {
    fs::create_directories(Data());
    // One leftover for each of two saved files, named with the ".tmp-" that temporariesIn looks
    // for. They account for the 2 in the log line expected below.
    std::ofstream(Data() / ".user-data.tmp-k1LLed") << "half a record";
    std::ofstream(Data() / ".settings.json.tmp-k1LLed") << "{\"half";
    const ProcessRun run = Play({"--frames", "2"});
    EXPECT_EQ(run.exitCode, 0) << run.log;
    EXPECT_TRUE(temporariesIn(Data()).empty());
    EXPECT_TRUE(run.Logged("removed 2 temporary files left in " + Data().string())) << run.log;
}

// A size limit on files (ulimit -f) is a save that fails, not a game that dies: the old file
// stays whole and the game plays on.
TEST_F(SavesScenarioTest, UnderAFileSizeLimitSavesFailAndTheGamePlaysOnWithTheOldFileWhole) {
    UserData old;
    old.HighScore = 77;
    old.TotalCount = 1234;
    fs::create_directories(Data());
    // The old record is written by the game's own code, so it is one the game can load, and its
    // bytes are kept for the comparison at the end.
    ASSERT_TRUE(DataIOController().Save(UserDataFile().string(), old));
    const std::string before = readText(UserDataFile());

    const ProcessRun run = PlayWithFileSizeLimit({"--autoplay-until", "2", "--frames", "900"}, 300);
    // By default the signal sent for passing the size limit kills the process, so a normal exit
    // shows that the game outlived it.
    EXPECT_EQ(run.exitCode, 0) << run.log;
    EXPECT_TRUE(run.Logged("AutoPlayer: level 2 over")) << run.log;
    EXPECT_TRUE(run.Logged("could not save the user data, the previous file is kept")) << run.log;
    // This is the system's text for EFBIG, which shows that the save failed because of the limit
    // and not for some other reason.
    EXPECT_TRUE(run.Logged("File too large")) << run.log;
    EXPECT_EQ(readText(UserDataFile()), before);
    EXPECT_TRUE(temporariesIn(Data()).empty());
}

TEST_F(SavesScenarioTest, ASavePathThatIsNoFileStartsANewRecordAndTheFirstSaveSetsItAside) {
    // Each case is given the save path and puts something there that isn't a regular file.
    struct Case {
        const char* what;
        std::function<void(const fs::path&)> make;
    };
    const Case cases[] = {
        {"a folder", [](const fs::path& at) { fs::create_directories(at / "inside"); }},
        {"a FIFO", [](const fs::path& at) { ::mkfifo(at.c_str(), 0600); }},
        {"a link to a FIFO",
         [](const fs::path& at) {
             ::mkfifo((at.parent_path() / "pipe").c_str(), 0600);
             // A relative target is resolved from the link's own folder, so this leads to the FIFO
             // just made beside it.
             fs::create_symlink("pipe", at);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::error_code ignored;
        // Each case begins with an empty data folder, or the record and the set-aside item of the
        // previous one would still be there.
        fs::remove_all(Data(), ignored);
        fs::create_directories(Data());
        c.make(UserDataFile());
        // The interstitial after the level holds the bot back: one level in the run.
        const ProcessRun run = Play({"--ads", "fill", "--autoplay-until", "1", "--frames", "600"});
        EXPECT_EQ(run.exitCode, 0) << run.log;
        EXPECT_TRUE(run.Logged("DataIOController: derialization execption encountered: ")) << run.log;
        // The match stops at ".unreadable-" and leaves the rest of the name open.
        EXPECT_TRUE(run.Logged("DataIOController: " + UserDataFile().string() + " could not be read; it is kept as " +
                               UserDataFile().string() + ".unreadable-"))
            << run.log;
        // symlink_status doesn't follow links, so in the last case the link itself must have been
        // replaced, not merely pointed at a regular file.
        EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(UserDataFile())));
        UserData saved;
        DataIOController().Load(UserDataFile().string(), [&](std::shared_ptr<UserData> data, bool) { saved = *data; });
        // The bot was told to end its level after one block, so a record that started from zero
        // holds a total of 1.
        EXPECT_EQ(saved.TotalCount, 1);
    }
}

TEST_F(SavesScenarioTest, AScreenshotIsReplacedWholeOrNotAtAllAndAFailedOneFailsTheRun) {
    const fs::path shot = folder.Path() / "shot.png";
    const ProcessRun taken = Play({"--frames", "3", "--screenshot", shot.string()});
    ASSERT_EQ(taken.exitCode, 0) << taken.log;
    const std::string picture = readText(shot);
    // A PNG file starts with one byte outside ASCII, followed by these three letters.
    ASSERT_EQ(picture.substr(1, 3), "PNG");

    // The picture needs more than 1000 bytes, so writing it again fails partway.
    const ProcessRun failed = PlayWithFileSizeLimit({"--frames", "3", "--screenshot", shot.string()}, 1000);
    EXPECT_EQ(failed.exitCode, 1) << failed.log;
    EXPECT_TRUE(failed.Logged("GameApp: no screenshot: cannot write")) << failed.log;
    EXPECT_EQ(readText(shot), picture) << "the old picture is whole";
    // The picture lies in the test's folder rather than the data folder, so that is where a
    // leftover would be.
    EXPECT_TRUE(temporariesIn(folder.Path()).empty());
}

TEST_F(SavesScenarioTest, ALocationWhoseBlocksDoNotExistStopsStartUpWithTheConfigurationMessage) {
    // The packaged resources, with a configuration naming blocks that no template makes.
    const fs::path resources = folder.Path() / "resources";
    fs::create_directories(resources / "data");
    // Everything but data is linked to the packaged resources. The data folder is a real one, so
    // the changed configuration can be written there without touching the packaged file.
    for (const auto& entry : fs::directory_iterator(Resources::Root())) {
        if (entry.path().filename() != "data") fs::create_symlink(entry.path(), resources / entry.path().filename());
    }
    nlohmann::json document = nlohmann::json::parse(readText(Resources::Root() / "data" / "game.json"));
    // Only the first location is changed, which is why the message below points to
    // /locations/0/blockType.
    document["locations"][0]["blockType"] = "obsidian";
    std::ofstream(resources / "data" / "game.json") << document.dump(2);

    ::setenv("VORLIX_RESOURCES", resources.c_str(), 1);
    // The game inherits the variable from this process. It is set just around this run, so later
    // tests find the usual resources again.
    const ProcessRun run = Play({"--frames", "5"});
    ::unsetenv("VORLIX_RESOURCES");
    EXPECT_EQ(run.exitCode, 1) << run.log;
    EXPECT_TRUE(run.Logged("Main/init: cannot start: " + (resources / "data" / "game.json").string() +
                           ": /locations/0/blockType: no block template named \"obsidian\""))
        << run.log;
}

} // namespace
} // namespace vorlix

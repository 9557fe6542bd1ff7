// The game as a desktop process meets it: standard streams closed at start or read by a program
// that stops reading, and the signals a desktop session or a terminal sends when it ends.

#include "core/data/DataIOController.hpp"
#include "support/GameProcess.hpp"

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <poll.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace vorlix {
namespace {

namespace fs = std::filesystem;

// A game started with its output into a pipe that the test reads, or lets go of.
class RunningGame {
public:
    explicit RunningGame(std::vector<std::string> args) {
        int output[2];
        if (::pipe(output) != 0) return;
        std::vector<char*> argv;
        for (std::string& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, output[1], 1);
        posix_spawn_file_actions_adddup2(&actions, output[1], 2);
        posix_spawn_file_actions_addclose(&actions, output[0]);
        if (::posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) pid = -1;
        posix_spawn_file_actions_destroy(&actions);
        ::close(output[1]);
        reader = output[0];
    }
    ~RunningGame() {
        if (pid > 0) {
            ::kill(pid, SIGKILL);
            Wait();
        }
        StopReading();
    }
    RunningGame(const RunningGame&) = delete;
    RunningGame& operator=(const RunningGame&) = delete;

    // Reads until `text` is in the log (true), or the output ends or `seconds` pass (false).
    bool ReadUntil(const std::string& text, int seconds = 60) {
        for (int waited = 0; log.find(text) == std::string::npos;) {
            pollfd ready{reader, POLLIN, 0};
            if (::poll(&ready, 1, 100) == 0) {
                if (++waited > seconds * 10) return false;
                continue;
            }
            char buffer[4096];
            const ssize_t got = ::read(reader, buffer, sizeof buffer);
            if (got < 0 && errno == EINTR) continue;
            if (got <= 0) return false;
            log.append(buffer, static_cast<std::size_t>(got));
        }
        return true;
    }
    void StopReading() {
        if (reader >= 0) ::close(reader);
        reader = -1;
    }
    void Signal(int signal) const { ::kill(pid, signal); }
    // The exit status, or -signal when a signal ended it.
    int Wait() {
        if (reader >= 0) ReadUntil("\x01 never logged");
        int status = 0;
        while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {}
        pid = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
    }
    const std::string& Log() const { return log; }

private:
    pid_t pid = -1;
    int reader = -1;
    std::string log;
};

std::optional<UserData> savedRecord(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    auto decoded = DataIOController::Decode(
        std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
    if (decoded) return decoded.Value();
    return std::nullopt;
}

class StreamsAndSignalsTest : public ::testing::Test {
protected:
    // The games started here get the stop signals at their defaults, whatever this was given.
    void SetUp() override {
        for (const int signal : {SIGTERM, SIGINT, SIGHUP}) std::signal(signal, SIG_DFL);
    }

    test::TempFolder temp{"vorlix-process"};
    fs::path data = temp.Path() / "data";
};

// `vorlix 2>&1 | head -1`: the reader leaves after one line, and the game plays on and saves.
TEST_F(StreamsAndSignalsTest, AReaderThatStopsReadingDoesNotEndTheGame) {
    fs::create_directories(data);
    RunningGame game(test::GameCommand(data, {"--autoplay-until", "2", "--frames", "2400"}));
    ASSERT_TRUE(game.ReadUntil("\n"));
    game.StopReading();
    EXPECT_EQ(game.Wait(), 0) << "not SIGPIPE (-13 here)";
    const auto record = savedRecord(data / "user-data");
    ASSERT_TRUE(record);
    EXPECT_GT(record->TotalCount, 0) << "both levels saved";
}

// With standard error closed, the first file the game opened (its lock) took descriptor 2 and
// the log with it.
TEST_F(StreamsAndSignalsTest, ClosedStandardDescriptorsAreNotTakenByTheGamesFiles) {
    for (const int lastClosed : {2, 0}) {
        SCOPED_TRACE(lastClosed == 2 ? "standard error closed" : "all three closed");
        fs::remove_all(data);
        fs::create_directories(data);
        std::vector<std::string> args = test::GameCommand(data, {"--autoplay-until", "1", "--frames", "1200"});
        std::vector<char*> argv;
        for (std::string& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        for (int fd = lastClosed; fd <= 2; ++fd) posix_spawn_file_actions_addclose(&actions, fd);
        pid_t pid = 0;
        ASSERT_EQ(::posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ), 0);
        posix_spawn_file_actions_destroy(&actions);
        int status = 0;
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
        EXPECT_EQ(fs::file_size(data / "vorlix.lock"), 0u) << "the log went into the lock file";
        const auto record = savedRecord(data / "user-data");
        ASSERT_TRUE(record);
        EXPECT_GT(record->TotalCount, 0);
    }
}

// Logging out sends SIGTERM or SIGHUP, Ctrl-C SIGINT: the game ends with 128 + the signal
// after one line, headless and in a window, with what it saved before whole.
TEST_F(StreamsAndSignalsTest, StopSignalsEndTheGameWithTheirStatusAndItsSavesWhole) {
    const bool window = std::getenv("DISPLAY") != nullptr;
    for (const bool headless : {true, false}) {
        if (!headless && !window) {
            std::cout << "no display: the windowed cases are skipped\n";
            continue;
        }
        for (const int signal : {SIGTERM, SIGINT, SIGHUP}) {
            SCOPED_TRACE(std::string(headless ? "headless, " : "in a window, ") + ::strsignal(signal));
            fs::remove_all(data);
            fs::create_directories(data);
            std::vector<std::string> args = test::GameCommand(data, {"--autoplay-until", "100", "--frames", "1000000"});
            if (!headless) std::erase(args, std::string("--headless"));
            RunningGame game(args);
            // Headless, the first level has ended and been saved; in a window, the game is up.
            ASSERT_TRUE(game.ReadUntil(headless ? "AutoPlayer: level 1 over" : "GameApp: first frame presented"))
                << game.Log();
            game.Signal(signal);
            EXPECT_EQ(game.Wait(), 128 + signal) << game.Log();
            const std::string line = "received: the game ends here";
            EXPECT_NE(game.Log().find(line), std::string::npos) << game.Log();
            EXPECT_EQ(game.Log().find(line), game.Log().rfind(line)) << "one line";
            if (headless) {
                const auto record = savedRecord(data / "user-data");
                ASSERT_TRUE(record);
                EXPECT_GT(record->TotalCount, 0);
            }
            for (const auto& entry : fs::directory_iterator(data)) {
                EXPECT_EQ(entry.path().filename().string().find(".tmp-"), std::string::npos) << entry.path();
            }
        }
    }
}

// nohup: a signal the game was started with ignored stays ignored.
TEST_F(StreamsAndSignalsTest, ASignalIgnoredAtStartStaysIgnored) {
    fs::create_directories(data);
    std::signal(SIGHUP, SIG_IGN);
    RunningGame game(test::GameCommand(data, {"--autoplay-until", "100", "--frames", "1000000"}));
    std::signal(SIGHUP, SIG_DFL);
    ASSERT_TRUE(game.ReadUntil("AutoPlayer: level 1 over")) << game.Log();
    game.Signal(SIGHUP);
    ASSERT_TRUE(game.ReadUntil("AutoPlayer: level 3 over")) << "plays on\n" << game.Log();
    game.Signal(SIGTERM);
    EXPECT_EQ(game.Wait(), 128 + SIGTERM) << game.Log();
}

} // namespace
} // namespace vorlix

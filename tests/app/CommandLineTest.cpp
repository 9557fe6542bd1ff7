/*
 * Runs the built game as a child process and judges it from outside, by its exit code and the
 * output collected in a log. Exit code 0 goes with the version and the help, 2 with options and
 * scripts that are refused, and 1 with a missing display. Every run gets a temporary folder for
 * its log, and the runs that could reach the game also get a data folder there. A refusal has to
 * be a single printable line, which `linesOf` and `printable` check.
 */
#include "support/GameProcess.hpp"

#include <gmock/gmock.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

namespace vorlix {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;

// The build passes its folder in as a string macro, so the tests run the program of the same build
// wherever they are started from.
const std::string GAME = std::string(VORLIX_BUILD_DIR) + "/vorlix";

// A closing newline ends the last line and does not begin an empty one: "a\n" is one line, "a\n\n"
// is two, and empty text is none. A last line without a newline still counts.
std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < text.size()) {
        const size_t end = text.find('\n', start);
        lines.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
        start = end == std::string::npos ? text.size() : end + 1;
    }
    return lines;
}

// Accepts the newline and the bytes 0x20 to 0x7e. Tabs, carriage returns, escape codes and
// anything beyond ASCII fail, so bytes echoed from bad input must have been escaped first.
bool printable(const std::string& text) {
    for (const char ch : text) {
        const auto byte = static_cast<unsigned char>(ch);
        if (ch != '\n' && (byte < 0x20 || byte >= 0x7f)) return false;
    }
    return true;
}

TEST(CommandLine, VersionPrintsTheOneVersionOfTheBuild) {
    test::TempFolder dir("vorlix-cli");
    const test::ProcessRun run = test::RunProcess({GAME, "--version"}, dir.Path() / "out.txt");
    EXPECT_EQ(run.exitCode, 0);
    // The whole log is compared, so any extra output next to the version fails as well.
    EXPECT_EQ(run.log, "vorlix " VORLIX_VERSION "\n");
}

TEST(CommandLine, HelpListsTheExitCodesAndTheEnvironment) {
    test::TempFolder dir("vorlix-cli");
    const test::ProcessRun run = test::RunProcess({GAME, "--help"}, dir.Path() / "out.txt");
    EXPECT_EQ(run.exitCode, 0);
    for (const char* text : {"--version", "Exit codes:", "  2  bad usage", "VORLIX_RESOURCES", "XDG_DATA_HOME",
                             "DISPLAY", "SDL_VIDEODRIVER"}) {
        EXPECT_THAT(run.log, HasSubstr(text));
    }
}

// Every refused option or script: one printable line that names what is wrong, and the usage exit code.
TEST(CommandLine, AnOptionOrScriptThatCannotBeUsedIsRefusedInOneLineWithExitCodeTwo) {
    test::TempFolder dir("vorlix-cli");
    const fs::path data = dir.Path() / "data";
    fs::create_directories(data);
    const std::string folder = dir.Path().string();
    const std::string plainFile = (dir.Path() / "plain.txt").string();
    // The unnamed stream is destroyed at the end of the statement, which flushes and closes the
    // file before the game is started.
    std::ofstream(plainFile) << "text";
    const std::string fifo = (dir.Path() / "fifo").string();
    // Opening a pipe for reading blocks until someone writes to it. A game that opened it without
    // looking at the file type first would hang here instead of refusing it.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const std::string missing = (dir.Path() / "missing.txt").string();
    const std::string longWait = (dir.Path() / "wait.txt").string();
    // 1e308 is still a finite double, so it reads as a number and has to be refused by the range
    // check.
    std::ofstream(longWait) << "wait 1e308\n";
    const std::string bytes = (dir.Path() / "bytes.txt").string();
    {
        std::ofstream out(bytes, std::ios::binary);
        // Since 167 is odd, 256 steps in a row give every byte value once, and 512 give each
        // twice. The file starts with 13, 180, 91, 2, 169, 80; after the leading carriage return
        // that is the `\xb4[\x02\xa9P` expected in the refusal.
        for (int i = 0; i < 512; ++i) out.put(static_cast<char>((i * 167 + 13) % 256));
    }

    struct Case {
        std::string option;
        std::optional<std::string> value; ///< none: the option stands alone
        std::string message;
        int exitCode;
    };
    // Some rows sit just past a limit or look valid at first: 1e-50 is above 0 as a double but
    // becomes 0 as a float, 2027 is no leap year and has no 29 February, and 12x5000 fails by its
    // width, as 5000 is within 64 to 8192.
    const Case cases[] = {
        {"--frames", "-5", "vorlix: --frames must be a whole number, 0 or more, not '-5' (see vorlix --help)", 2},
        {"--frames", "1e3", "--frames must be a whole number, 0 or more, not '1e3'", 2},
        {"--frames", std::nullopt, "vorlix: --frames: 1 required N missing", 2},
        {"--fixed-dt", "0", "--fixed-dt must be a number of seconds above 0, at most 0.1, not '0'", 2},
        {"--fixed-dt", "nan", "--fixed-dt must be a number of seconds above 0, at most 0.1, not 'nan'", 2},
        {"--fixed-dt", "-0.5", "--fixed-dt must be a number of seconds above 0, at most 0.1, not '-0.5'", 2},
        {"--fixed-dt", "1e-50", "--fixed-dt must be a number of seconds above 0, at most 0.1, not '1e-50'", 2},
        {"--fixed-dt", "0.11", "--fixed-dt must be a number of seconds above 0, at most 0.1, not '0.11'", 2},
        {"--autoplay", "nan", "--autoplay must be a number of world units above 0, not 'nan'", 2},
        {"--autoplay", "inf", "--autoplay must be a number of world units above 0, not 'inf'", 2},
        {"--autoplay-until", "-1", "--autoplay-until must be a whole number, 0 or more, not '-1'", 2},
        {"--render-scale", "0.5", "--render-scale must be a number from 0.7072 to 1, not '0.5'", 2},
        {"--render-scale", "1.5", "--render-scale must be a number from 0.7072 to 1, not '1.5'", 2},
        {"--today", "2027-02-29", "--today must be a date YYYY-MM-DD, not '2027-02-29'", 2},
        {"--today", "2027-13-01", "--today must be a date YYYY-MM-DD, not '2027-13-01'", 2},
        {"--today", "27-01-04", "--today must be a date YYYY-MM-DD, not '27-01-04'", 2},
        {"--window", "12x5000", "--window must have each side 64 to 8192", 2},
        {"--window", "big", "--window must be WIDTHxHEIGHT, such as 540x960", 2},
        {"--platform", "pc", "--platform: pc not in {android,ios}", 2},
        {"--data-dir", "", "--data-dir must name a folder, not be empty", 2},
        {"--data-dir", plainFile, "--data-dir must name a folder; '" + plainFile + "' is not one", 2},
        {"--script", folder, "--script must name a regular file; '" + folder + "' is not one", 2},
        {"--script", fifo, "--script must name a regular file; '" + fifo + "' is not one", 2},
        {"--script", missing, "--script must name a file; there is no '" + missing + "'", 2},
        {"--script", longWait,
         "vorlix: --script " + longWait + ": line 1 (wait 1e308): wait takes one number of seconds, 0 to 3600", 2},
        {"--script", bytes, "vorlix: --script " + bytes + ": line 1 (\\xb4[\\x02\\xa9P", 2},
        {"--scene", "nowhere", "there is no scene named 'nowhere'", 2},
        {"--bogus", std::nullopt, "vorlix: The following argument was not expected: --bogus", 2},
        {"extra", std::nullopt, "The following argument was not expected: extra", 2},
    };
    for (const Case& c : cases) {
        std::vector<std::string> argv{GAME, "--headless"};
        // Left out when it is the option under test, so that the row's value is the one the game
        // sees and not a second one beside a good folder.
        if (c.option != "--data-dir") argv.insert(argv.end(), {"--data-dir", data.string()});
        // A value let through by mistake ends the run at once rather than playing on.
        if (c.option != "--frames") argv.insert(argv.end(), {"--frames", "1"});
        argv.push_back(c.option);
        // No value and an empty value are different cases: the first adds no argument at all, the
        // second adds an empty one.
        if (c.value) argv.push_back(*c.value);
        const test::ProcessRun run = test::RunProcess(argv, dir.Path() / "out.txt");
        const std::string row = c.option + " " + c.value.value_or("");
        EXPECT_EQ(run.exitCode, c.exitCode) << row << "\n" << run.log;
        EXPECT_THAT(run.log, HasSubstr(c.message)) << row;
        EXPECT_EQ(linesOf(run.log).size(), 1u) << row << "\n" << run.log;
        EXPECT_TRUE(printable(run.log)) << row;
    }
}

TEST(CommandLine, WithNoDisplayAndNoHeadlessTheGameSaysSoInOneLineAndExitsOne) {
    test::TempFolder dir("vorlix-cli");
    const std::string data = (dir.Path() / "data").string();
    // No display named, and one named that nobody answers (SDL would fall back to drawing offscreen).
    const std::vector<std::vector<std::string>> environments = {
        {"-u", "DISPLAY", "-u", "WAYLAND_DISPLAY"},
        {"-u", "WAYLAND_DISPLAY", "DISPLAY=:7919", "XDG_RUNTIME_DIR=" + dir.Path().string()},
    };
    // The second environment also points XDG_RUNTIME_DIR at the temporary folder, because a
    // Wayland client without WAYLAND_DISPLAY still looks for a default socket there.
    for (const auto& environment : environments) {
        // SDL_VIDEODRIVER is removed because it could choose a driver that needs no display, and
        // the game would then start.
        std::vector<std::string> argv{"/usr/bin/env", "-u", "SDL_VIDEODRIVER"};
        // `env` takes its `-u` options first, then the assignments, then the command, so the
        // pieces must be joined in this order.
        argv.insert(argv.end(), environment.begin(), environment.end());
        // The frame limit ends the run even if a window does open.
        argv.insert(argv.end(), {GAME, "--frames", "3", "--data-dir", data});
        const test::ProcessRun run = test::RunProcess(argv, dir.Path() / "out.txt");
        EXPECT_EQ(run.exitCode, 1) << run.log;
        ASSERT_EQ(linesOf(run.log).size(), 1u) << run.log;
        EXPECT_THAT(run.log, HasSubstr("no display to open a window on"));
        EXPECT_THAT(run.log, HasSubstr("run with --headless"));
    }
}

} // namespace
} // namespace vorlix

/*
 * Tests the vorlix-save command line tool by running the real program against files in a temporary
 * folder. Each test passes arguments to runTool, then checks the exit status, the two output
 * streams and often the file's bytes. The set and show commands are checked against each other,
 * and refused input must leave the file as it was.
 */
#include "core/data/DataIOController.hpp"
#include "core/data/ProgressBackup.hpp"
#include "core/data/UserData.hpp"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <poll.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;

struct ToolRun {
    // Stays -1 when the tool could not be started or did not exit normally, so it never matches an
    // expected status.
    int status = -1;
    std::string out;
    std::string err;
};

// Runs build/vorlix-save with `args` directly (no shell), collecting both output streams.
ToolRun runTool(const std::vector<std::string>& args) {
    const std::string program = std::string(VORLIX_BUILD_DIR) + "/vorlix-save";
    ToolRun run;
    // ADD_FAILURE records the failure without leaving the function, and ASSERT macros cannot be
    // used where a value is returned, hence the explicit returns.
    if (!fs::exists(program)) {
        ADD_FAILURE() << program << " is missing: build the vorlix-save target";
        return run;
    }
    int outPipe[2], errPipe[2];
    if (::pipe(outPipe) != 0 || ::pipe(errPipe) != 0) {
        ADD_FAILURE() << "pipe failed";
        return run;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // These actions run in the child in the order added: its standard output and error become the
    // write ends, then it drops the read ends it has no use for.
    posix_spawn_file_actions_adddup2(&actions, outPipe[1], 1);
    posix_spawn_file_actions_adddup2(&actions, errPipe[1], 2);
    posix_spawn_file_actions_addclose(&actions, outPipe[0]);
    posix_spawn_file_actions_addclose(&actions, errPipe[0]);
    std::vector<std::string> argvStrings{program};
    argvStrings.insert(argvStrings.end(), args.begin(), args.end());
    // The pointers refer into argvStrings, so they are taken only once that vector is complete. A
    // null pointer ends the list, as posix_spawn requires.
    std::vector<char*> argv;
    for (auto& arg : argvStrings) argv.push_back(arg.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    const int spawned = ::posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(outPipe[1]);
    ::close(errPipe[1]);
    if (spawned != 0) {
        ADD_FAILURE() << "cannot start " << program;
        ::close(outPipe[0]);
        ::close(errPipe[0]);
        return run;
    }
    // Both pipes are watched together. Reading one to its end first could leave the child blocked
    // on a full second pipe. End of file can arrive only because the parent closed its own write
    // ends above.
    pollfd fds[2] = {{outPipe[0], POLLIN, 0}, {errPipe[0], POLLIN, 0}};
    std::string* sinks[2] = {&run.out, &run.err};
    int open = 2;
    while (open > 0) {
        // Gives up on an error or after 10 seconds without an event on either stream. The limit
        // applies to each wait, not to the whole run.
        if (::poll(fds, 2, 10000) <= 0) break;
        for (int i = 0; i < 2; ++i) {
            // A hang-up also sets revents, so a closed stream reaches read, which returns 0 and
            // retires it.
            if (fds[i].fd < 0 || fds[i].revents == 0) continue;
            char buffer[4096];
            const ssize_t got = ::read(fds[i].fd, buffer, sizeof buffer);
            if (got > 0) {
                sinks[i]->append(buffer, static_cast<std::size_t>(got));
            } else {
                ::close(fds[i].fd);
                // poll skips negative descriptors, so the other entry keeps its index and its
                // sink.
                fds[i].fd = -1;
                --open;
            }
        }
    }
    // Only a loop that ended early leaves descriptors to close here.
    for (auto& fd : fds) {
        if (fd.fd >= 0) ::close(fd.fd);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

// Gives each test its own folder and a path in it where no file exists yet, so a test's first set
// starts from nothing.
class SaveToolTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "vorlix-savetool-XXXXXX").string();
        // mkdtemp replaces the X characters in place, so the pattern must be writable and
        // afterwards holds the real path.
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        folder = pattern;
        file = (folder / "u").string();
    }
    void TearDown() override { fs::remove_all(folder); }

    // Reads raw bytes, so comparisons catch any change to the file, not just changes to decoded
    // values.
    std::string contents() const {
        std::ifstream in(file, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    fs::path folder;
    std::string file;
};

TEST_F(SaveToolTest, SetOnANewFileThenShowPrintsTheRecordWithThatValue) {
    const ToolRun set = runTool({"set", file, "HighScore=5"});
    ASSERT_EQ(set.status, 0) << set.err;
    const ToolRun show = runTool({"show", file});
    ASSERT_EQ(show.status, 0) << show.err;

    // The ordered variant keeps the printed key order, so the comparison below checks the order of
    // members as well as their names.
    const auto record = nlohmann::ordered_json::parse(show.out);
    std::vector<std::string> names;
    for (const auto& member : vorlix::UserData::Members()) names.emplace_back(member.Name);
    std::vector<std::string> shown;
    for (const auto& item : record.items()) shown.push_back(item.key());
    EXPECT_EQ(shown, names);
    EXPECT_EQ(record["HighScore"], 5);
    // Members that were not set must show their defaults, such as 3 and true here, not simply
    // zero.
    EXPECT_EQ(record["SlowSpeedCount"], 3);
    EXPECT_EQ(record["IsAudioOn"], true);
    EXPECT_EQ(record["IsShopPromptSeen"], false);
}

TEST_F(SaveToolTest, SetChangesOnlyTheNamedMembersOfAnExistingFile) {
    ASSERT_EQ(runTool({"set", file, "GemCount=-20", "IsAudioOn=false"}).status, 0);
    // The second call names other members, so GemCount and IsAudioOn below can only come from the
    // first. 2147483647 is the largest 32-bit signed value.
    ASSERT_EQ(runTool({"set", file, "TotalCount=2147483647", "IsMapPromptSeen=true"}).status, 0);
    const auto record = nlohmann::json::parse(runTool({"show", file}).out);
    EXPECT_EQ(record["GemCount"], -20);
    EXPECT_EQ(record["IsAudioOn"], false);
    EXPECT_EQ(record["TotalCount"], 2147483647);
    EXPECT_EQ(record["IsMapPromptSeen"], true);
    EXPECT_EQ(record["HighScore"], 0);
}

TEST_F(SaveToolTest, UnknownMembersAndBadValuesAreRefusedAndNothingIsWritten) {
    ASSERT_EQ(runTool({"set", file, "HighScore=7"}).status, 0);
    const std::string before = contents();
    // Covers a name in the wrong case, text, one past the 32-bit maximum, an empty value, a word
    // that is not a boolean, and an argument without an equals sign.
    const std::pair<const char*, const char*> cases[] = {
        {"Highscore=1", "unknown member \"Highscore\""},
        {"HighScore=abc", "HighScore takes a 32-bit integer"},
        {"HighScore=2147483648", "HighScore takes a 32-bit integer"},
        {"HighScore=", "HighScore takes a 32-bit integer"},
        {"IsAudioOn=yes", "IsAudioOn takes true or false"},
        {"HighScore", "is not Name=Value"},
    };
    for (const auto& [assignment, message] : cases) {
        // A valid assignment comes before the bad one. Unchanged bytes therefore show that one bad
        // argument rejects the whole command, including the part that was fine.
        const ToolRun run = runTool({"set", file, "GemCount=99", assignment});
        EXPECT_EQ(run.status, 1) << assignment;
        EXPECT_NE(run.err.find(message), std::string::npos) << assignment << ": " << run.err;
        EXPECT_EQ(contents(), before) << assignment;
    }
}

TEST_F(SaveToolTest, UnreadableFilesAreReportedAndLeftAlone) {
    const ToolRun missing = runTool({"show", file});
    EXPECT_EQ(missing.status, 1);
    EXPECT_NE(missing.err.find("no such file"), std::string::npos) << missing.err;

    { std::ofstream(file, std::ios::binary) << "not a save file"; }
    // The stream above was a temporary, so its text was flushed and closed before the tool starts.
    const ToolRun show = runTool({"show", file});
    EXPECT_EQ(show.status, 1);
    EXPECT_NE(show.err.find("not a user-data file"), std::string::npos) << show.err;
    const ToolRun set = runTool({"set", file, "HighScore=1"});
    EXPECT_EQ(set.status, 1);
    // A failed set must not replace a file it cannot decode with a new record.
    EXPECT_EQ(contents(), "not a save file");

    // A path that exists but is a folder must also fail with status 1; the message is left open.
    const ToolRun folderAsFile = runTool({"show", folder.string()});
    EXPECT_EQ(folderAsFile.status, 1);
}

TEST_F(SaveToolTest, ShowReadsTheSaveInABackupWhichSetLeavesAlone) {
    vorlix::UserData user;
    user.HighScore = 9;
    user.GemCount = 26;
    // Wraps an encoded record in a backup, so show has to find the save inside it.
    const auto backup = vorlix::ProgressBackup::Write(vorlix::DataIOController::Encode(user), "{}\n");
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char*>(backup.data()), static_cast<std::streamsize>(backup.size()));

    const ToolRun show = runTool({"show", file});
    ASSERT_EQ(show.status, 0) << show.err;
    const auto record = nlohmann::ordered_json::parse(show.out);
    EXPECT_EQ(record["HighScore"], 9);
    EXPECT_EQ(record["GemCount"], 26);

    const std::string before = contents();
    // Set refuses a backup by name, and the bytes must stay identical.
    const ToolRun set = runTool({"set", file, "HighScore=1"});
    EXPECT_EQ(set.status, 1);
    EXPECT_NE(set.err.find("is a progress backup"), std::string::npos) << set.err;
    EXPECT_EQ(contents(), before);
}

TEST_F(SaveToolTest, AWrongCommandLineShowsTheUsage) {
    // No command, show without a file, set without an assignment, and an unknown command. These
    // exit with 2, while the refusals tested above exit with 1.
    for (const auto& args : std::vector<std::vector<std::string>>{{}, {"show"}, {"set", "x"}, {"dump", "x"}}) {
        const ToolRun run = runTool(args);
        EXPECT_EQ(run.status, 2);
        EXPECT_NE(run.err.find("usage: vorlix-save"), std::string::npos);
    }
}

} // namespace

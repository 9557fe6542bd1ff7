/*
 * Checks that the game finds its resources wherever its program stands: in the build folder, in an
 * install prefix made here, and in that same prefix after it has been moved. The stages build on
 * one another, since the moved copy is the installed one and the last two runs use it with its
 * configuration removed. Each start of the game goes through playToTheTitle and is judged by its
 * exit code.
 */
#include "support/GameProcess.hpp"

#include <gmock/gmock.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace vorlix {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;

// The program at `game` starts, shows the title and quits; VORLIX_RESOURCES unset unless given.
test::ProcessRun playToTheTitle(const fs::path& game, const fs::path& folder, const std::string& resources = "") {
    const fs::path script = folder / "title.txt";
    std::ofstream(script) << "wait 4\nexpect-scene Title\nquit\n";
    // Started through env so that a VORLIX_RESOURCES set in the tester's own shell cannot lead the
    // game to other resources and hide a failed search.
    std::vector<std::string> argv{"/usr/bin/env"};
    if (resources.empty()) {
        argv.insert(argv.end(), {"-u", "VORLIX_RESOURCES"});
    } else {
        argv.push_back("VORLIX_RESOURCES=" + resources);
    }
    // At a fixed step of 0.02 s, the script's wait of 4 seconds is about 200 steps, however fast
    // the machine is.
    argv.insert(argv.end(), {game.string(), "--headless", "--fixed-dt", "0.02", "--data-dir",
                             (folder / "data").string(), "--script", script.string()});
    return test::RunProcess(argv, folder / "out.txt");
}

TEST(InstalledCopy, FindsItsResourcesFromTheBuildFolderAnInstallPrefixAndAMovedCopy) {
    test::TempFolder folder("vorlix-installed");
    const test::ProcessRun fromBuild = playToTheTitle(fs::path(VORLIX_BUILD_DIR) / "vorlix", folder.Path());
    EXPECT_EQ(fromBuild.exitCode, 0) << fromBuild.log;

    const fs::path prefix = folder.Path() / "prefix";
    const test::ProcessRun install = test::RunProcess({VORLIX_CMAKE_COMMAND, "--install", VORLIX_BUILD_DIR, "--prefix",
                                                       prefix.string()},
                                                      folder.Path() / "install.txt");
    // Everything below uses the installed files, so the test stops here if the install failed.
    ASSERT_EQ(install.exitCode, 0) << install.log;
    ASSERT_TRUE(fs::is_regular_file(prefix / "share" / "vorlix" / "data" / "game.json"));
    EXPECT_TRUE(fs::is_regular_file(prefix / "bin" / "vorlix-save"));
    const test::ProcessRun installed = playToTheTitle(prefix / "bin" / "vorlix", folder.Path());
    EXPECT_EQ(installed.exitCode, 0) << installed.log;

    const fs::path moved = folder.Path() / "moved" / "elsewhere";
    // Only the parent is created; the rename itself makes the last folder.
    fs::create_directories(moved.parent_path());
    // A rename leaves nothing at the old prefix, so a resource path fixed at install time would
    // now lead nowhere.
    fs::rename(prefix, moved);
    const test::ProcessRun relocated = playToTheTitle(moved / "bin" / "vorlix", folder.Path());
    EXPECT_EQ(relocated.exitCode, 0) << relocated.log;

    // It reads the copy's own resources: without the copy's configuration it stops, unless
    // VORLIX_RESOURCES names a folder that has one.
    fs::remove(moved / "share" / "vorlix" / "data" / "game.json");
    const test::ProcessRun broken = playToTheTitle(moved / "bin" / "vorlix", folder.Path());
    EXPECT_EQ(broken.exitCode, 1) << broken.log;
    EXPECT_THAT(broken.log, HasSubstr("data/game"));
    // The same incomplete copy as in the run before, with only the variable added, so the success
    // can come only from the folder it names.
    const test::ProcessRun overridden = playToTheTitle(moved / "bin" / "vorlix", folder.Path(),
                                                       VORLIX_SOURCE_DIR "/resources");
    EXPECT_EQ(overridden.exitCode, 0) << overridden.log;
}

} // namespace
} // namespace vorlix

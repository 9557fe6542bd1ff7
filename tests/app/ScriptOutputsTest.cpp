/*
 * Gives the game scripts whose output paths lead to its own files in the data folder, and checks
 * that the run is refused with nothing replaced. The paths reach those files directly, through
 * `..`, through a doubled slash and through a symbolic link. A last run shows that other names, in
 * the data folder or outside it, are still written.
 */
#include "support/GameProcess.hpp"

#include <gmock/gmock.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace vorlix {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;

// A missing file reads as empty text, which differs from the "kept ..." marks, so a deleted file
// fails the comparison too.
std::string contentsOf(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// A script is outside input: its screenshot or dump may not replace what the game keeps in the
// data folder in use, whichever way the path is spelled; the run is refused before it starts.
TEST(ScriptOutputs, MayNotReplaceTheSaveTheSettingsOrTheLockOfTheDataFolder) {
    test::TempFolder dir("vorlix-outputs");
    const fs::path data = dir.Path() / "data";
    fs::create_directories(data);
    const std::string kept[] = {"user-data", "settings.json"};
    for (const std::string& name : kept) std::ofstream(data / name, std::ios::binary) << "kept " << name;
    // The link lies outside the data folder and has a harmless name, so comparing names or folders
    // is not enough to recognise the save behind it.
    fs::create_symlink(data / "user-data", dir.Path() / "link-to-save");
    fs::create_directories(dir.Path() / "elsewhere");

    struct Case {
        std::string command;
        std::string refused; ///< the file named in the refusal
    };
    const std::string d = data.string();
    // The refusal names the real target, not the path as written:
    // `elsewhere/../data/settings.json` is reported as `settings.json` in the data folder.
    const Case cases[] = {
        {"screenshot " + d + "/user-data", d + "/user-data"},
        {"screenshot " + d + "/settings.json", d + "/settings.json"},
        {"dump " + d + "/user-data", d + "/user-data"},
        {"dump " + d + "/vorlix.lock", d + "/vorlix.lock"},
        {"dump " + (dir.Path() / "elsewhere" / ".." / "data" / "settings.json").string(), d + "/settings.json"},
        {"screenshot " + (dir.Path() / "link-to-save").string(), d + "/user-data"},
        {"dump " + d + "//user-data", d + "/user-data"},
    };
    for (const Case& c : cases) {
        const fs::path script = dir.Path() / "script.txt";
        std::ofstream(script) << "wait 0.1\n" << c.command << "\nquit\n";
        const test::ProcessRun run = test::RunGame(data, {"--script", script.string()}, dir.Path() / "out.txt");
        EXPECT_EQ(run.exitCode, 2) << c.command << "\n" << run.log;
        // Ten characters are compared: the whole word "screenshot", or "dump " and the first five
        // of its path.
        EXPECT_THAT(run.log, HasSubstr("line 2 (" + c.command.substr(0, 10))) << run.log;
        EXPECT_THAT(run.log, HasSubstr("may not replace " + c.refused)) << run.log;
        EXPECT_EQ(std::count(run.log.begin(), run.log.end(), '\n'), 1) << run.log;
        for (const std::string& name : kept) EXPECT_EQ(contentsOf(data / name), "kept " + name) << c.command;
    }

    // Beside them, and anywhere else, a script writes as before.
    const fs::path script = dir.Path() / "script.txt";
    // `state.json` lies right beside the save, so it is the particular files that are protected
    // and not the folder.
    std::ofstream(script) << "dump " << (data / "state.json").string() << "\ndump "
                          << (dir.Path() / "elsewhere" / "state.json").string() << "\nquit\n";
    const test::ProcessRun run = test::RunGame(data, {"--script", script.string()}, dir.Path() / "out.txt");
    EXPECT_EQ(run.exitCode, 0) << run.log;
    EXPECT_TRUE(fs::exists(data / "state.json"));
    EXPECT_TRUE(fs::exists(dir.Path() / "elsewhere" / "state.json"));
}

} // namespace
} // namespace vorlix

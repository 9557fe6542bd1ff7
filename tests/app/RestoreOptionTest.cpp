/*
 * Runs the game with `--restore` on a data folder that already holds progress, and compares the
 * files before and after. A damaged backup must leave the folder as it was, while a good one
 * replaces the save and the settings and keeps the old save under another name. Saves are compared
 * as bytes against `DataIOController::Encode`, so the tests rely on equal progress always encoding
 * to equal bytes.
 */
#include "core/data/DataIOController.hpp"
#include "core/data/ProgressBackup.hpp"
#include "support/GameProcess.hpp"

#include <gmock/gmock.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace vorlix {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;
using Bytes = std::vector<std::uint8_t>;

// A file that cannot be opened gives no bytes, the same as an empty one.
Bytes contentsOf(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void write(const fs::path& file, const Bytes& bytes) {
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// Finds the copies by the start of their name, whatever follows it, so the tests don't depend on
// the rest.
std::vector<fs::path> keptCopies(const fs::path& folder) {
    std::vector<fs::path> copies;
    for (const auto& entry : fs::directory_iterator(folder)) {
        if (entry.path().filename().string().starts_with("user-data.before-restore-")) copies.push_back(entry.path());
    }
    return copies;
}

UserData progress(int best, int total, int gems) {
    UserData user;
    user.HighScore = best;
    user.TotalCount = total;
    user.GemCount = gems;
    return user;
}

class RestoreOption : public ::testing::Test {
protected:
    // The existing progress (3, 4, 5) differs in each number from the backup's (9, 40, 26), so the
    // save shows which of the two won.
    void SetUp() override {
        fs::create_directories(data);
        ASSERT_TRUE(DataIOController().Save((data / "user-data").string(), progress(3, 4, 5)));
    }
    test::TempFolder dir{"vorlix-restore"};
    fs::path data = dir.Path() / "data";
    fs::path backup = dir.Path() / "vorlix-progress-20270104.vorlix";
};

TEST_F(RestoreOption, ADamagedBackupChangesNothingAndEndsTheRunWithOneLine) {
    Bytes damaged = ProgressBackup::Write(DataIOController::Encode(progress(9, 40, 26)), "{}\n");
    // Flips one bit 30 bytes before the end. The length stays right, so the damage can be noticed
    // by the content alone.
    damaged[damaged.size() - 30] ^= 0x20;
    write(backup, damaged);
    const Bytes before = contentsOf(data / "user-data");

    const test::ProcessRun run = test::RunGame(data, {"--restore", backup.string(), "--frames", "2"},
                                               dir.Path() / "log.txt");
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_THAT(run.log, HasSubstr("--restore " + backup.string() +
                                   ": Not restored: vorlix-progress-20270104.vorlix "
                                   "is damaged"));
    EXPECT_EQ(std::count(run.log.begin(), run.log.end(), '\n'), 1) << run.log;
    EXPECT_EQ(contentsOf(data / "user-data"), before);
    EXPECT_TRUE(keptCopies(data).empty());
    // Settings were never written in this folder, so their presence would mean that the refused
    // restore, or a game started after it, had written something.
    EXPECT_FALSE(fs::exists(data / "settings.json"));
}

TEST_F(RestoreOption, ARestoredBackupIsWhatTheGameStartsWithAndThePreviousProgressIsKept) {
    write(backup, ProgressBackup::Write(DataIOController::Encode(progress(9, 40, 26)),
                                        "{\n  \"timeLastGemsRewarded\": \"-8586237700854775808\"\n}\n"));
    // Read before the run, because the restore replaces this file and the kept copy must match it
    // byte for byte.
    const Bytes before = contentsOf(data / "user-data");

    const test::ProcessRun run = test::RunGame(data, {"--restore", backup.string(), "--frames", "2"},
                                               dir.Path() / "log.txt");
    ASSERT_EQ(run.exitCode, 0) << run.log;
    EXPECT_THAT(run.log, HasSubstr("Restored: best 9, total 40, gems 26."));
    EXPECT_EQ(contentsOf(data / "user-data"), DataIOController::Encode(progress(9, 40, 26)));
    const std::vector<fs::path> kept = keptCopies(data);
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(contentsOf(kept[0]), before);
    // The number is far beyond 2^53, where a double no longer holds every integer; it travels as a
    // string, and all its digits must arrive.
    const Bytes settings = contentsOf(data / "settings.json");
    EXPECT_THAT(std::string(settings.begin(), settings.end()), HasSubstr("-8586237700854775808"));
}

} // namespace
} // namespace vorlix

/*
 * Drives the backup and restore buttons of the settings screen against real files. A test stores a
 * record, starts the game with a home directory inside its temporary folder, and taps the buttons.
 * It then compares the card's text, the live user data and the bytes on disk.
 */
#include "ScreenFixture.hpp"
#include "core/data/ProgressBackup.hpp"
#include "core/events/ProgressEvents.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

namespace vorlix {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

// Reads the file byte for byte; one that cannot be opened gives an empty vector.
Bytes contentsOf(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The desktop's download folder is ~/Downloads of a home made for the test.
class SettingsBackupTest : public test::ScreenFixture {
protected:
    void SetUp() override {
        // The old values are copied into strings, since the pointer from getenv may not survive
        // the setenv below. The environment belongs to the whole process, so TearDown has to put
        // them back for later tests.
        if (const char* value = std::getenv("HOME")) savedHome = value;
        if (const char* value = std::getenv("XDG_CONFIG_HOME")) savedConfig = value;
        ::setenv("HOME", (folder / "home").c_str(), 1);
        ::unsetenv("XDG_CONFIG_HOME");
    }
    void TearDown() override {
        if (savedHome) ::setenv("HOME", savedHome->c_str(), 1);
        if (savedConfig) ::setenv("XDG_CONFIG_HOME", savedConfig->c_str(), 1);
    }
    // The record is stored before the start because the game reads its data file when it runs.
    void openSettings(const UserData& record) {
        StoreUserData(record);
        StartGame();
        Click("SettingsButton");
        ASSERT_EQ(CurrentScreen(), SceneType::Settings);
    }
    fs::path downloads() const { return folder / "home" / "Downloads"; }

    std::optional<std::string> savedHome;
    std::optional<std::string> savedConfig;
};

// Fields not set here keep their defaults, so comparing with such a record also checks that
// nothing else differs.
UserData progress(int best, int total, int gems) {
    UserData user;
    user.HighScore = best;
    user.TotalCount = total;
    user.GemCount = gems;
    return user;
}

TEST_F(SettingsBackupTest, ABackupRestoredLaterBringsItsProgressBackAndKeepsTheProgressItReplaced) {
    openSettings(progress(9, 40, 26));
    EXPECT_FALSE(Shown("BackupCard")) << "nothing to say yet";
    Click("BackUpButton");
    // The name depends on the time, so it is taken from the same engine clock the game runs on.
    const fs::path file = downloads() / ProgressBackup::FileName(Clock::Of(*engine).Now());
    ASSERT_TRUE(fs::exists(file));
    EXPECT_EQ(TextOf("BackupText"), "Saved as " + file.filename().string() + "\nin ~/Downloads.");
    EXPECT_TRUE(Shown("BackupCard"));

    // Played on after the backup.
    ProgressEvents::Of(*engine).TriggerNewHighScore(12);
    // The file now holds best 12, and these bytes must turn up unchanged in the copy that the
    // restore sets aside.
    const Bytes later = contentsOf(folder / "user-data");

    // The first tap says what the newest backup holds; only the second restores it.
    Click("RestoreButton");
    EXPECT_NE(TextOf("BackupText").find(": best 9, total 40, gems 26?"), std::string::npos) << TextOf("BackupText");
    // The first tap has only asked, so the live record still has the later score.
    EXPECT_EQ(user().HighScore, 12);
    Click("RestoreButton");
    EXPECT_EQ(TextOf("BackupText"), "Restored: best 9, total 40, gems 26.");
    EXPECT_EQ(user(), progress(9, 40, 26)) << "in play at once";
    EXPECT_EQ(stored(), progress(9, 40, 26));

    std::vector<fs::path> kept;
    for (const auto& entry : fs::directory_iterator(folder)) {
        // Only the fixed start of the name is matched; the count below makes sure a single copy
        // was kept.
        if (entry.path().filename().string().starts_with("user-data.before-restore-")) kept.push_back(entry.path());
    }
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(contentsOf(kept[0]), later);
}

TEST_F(SettingsBackupTest, ADamagedNewestBackupIsRefusedAndChangesNothing) {
    openSettings(progress(3, 4, 5));
    fs::create_directories(downloads());
    Bytes damaged = ProgressBackup::Write(DataIOController::Encode(progress(9, 40, 26)), "{}\n");
    // Cutting the last 10 bytes off a well-formed backup leaves its beginning intact but the whole
    // incomplete.
    damaged.resize(damaged.size() - 10);
    // The temporary stream closes at the end of this statement, so the file is complete before the
    // first tap.
    std::ofstream(downloads() / "vorlix-progress-20270104.vorlix", std::ios::binary)
        .write(reinterpret_cast<const char*>(damaged.data()), static_cast<std::streamsize>(damaged.size()));
    const Bytes before = contentsOf(folder / "user-data");

    Click("RestoreButton");
    // The second tap is the one that would restore a sound backup, so the refusal has to hold
    // through it as well.
    Click("RestoreButton");
    EXPECT_NE(TextOf("BackupText").find("Not restored: vorlix-progress-20270104.vorlix is damaged"), std::string::npos)
        << TextOf("BackupText");
    EXPECT_EQ(user(), progress(3, 4, 5));
    EXPECT_EQ(contentsOf(folder / "user-data"), before);
}

} // namespace
} // namespace vorlix

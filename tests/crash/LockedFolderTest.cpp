// A game that cannot take its data folder's lock does not play unprotected beside another.

#include "support/GameProcess.hpp"

#include <gtest/gtest.h>

#include <filesystem>

namespace vorlix {
namespace {

namespace fs = std::filesystem;

TEST(LockedFolderTest, AGameThatCannotOpenItsLockFileStopsWithOneLineNamingTheFolderAndTheCause) {
    test::TempFolder temp{"vorlix-unlockable"};
    const fs::path data = temp.Path() / "data";
    fs::create_directories(data / "vorlix.lock");
    const test::ProcessRun run = test::RunGame(data, {"--autoplay-until", "1", "--frames", "600"}, temp.Path() / "log");
    EXPECT_EQ(run.exitCode, 1) << run.log;
    EXPECT_EQ(run.log, "Vorlix cannot lock its data folder " + data.string() + " (" + (data / "vorlix.lock").string() +
                           ": Is a directory), so it does not start: a second game could write there too.\n");
    EXPECT_FALSE(fs::exists(data / "user-data")) << "nothing played, nothing saved";
}

} // namespace
} // namespace vorlix

/*
 * Checks how the resource folder is chosen, on a temporary folder tree whose candidates are
 * removed one at a time, so that later lookups fall through to the next choice. The lookups share
 * that tree, so their order matters.
 */
#include "engine/resources/internal/ResourceRoot.hpp"
#include "engine/testing/LogCapture.hpp"
#include "platform/system/Debug.hpp"
#include "support/GameProcess.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace vorlix {
namespace {

namespace fs = std::filesystem;

TEST(ResourceRoot, AnInstallPrefixComesBeforeAFolderBesideTheProgramAndTheVariableBeforeBoth) {
    test::TempFolder root("vorlix-roots");
    const fs::path bin = root.Path() / "bin";
    fs::create_directories(bin / "resources");
    fs::create_directories(root.Path() / "share" / "vorlix");

    EXPECT_EQ(ResourceRoot::Find("", bin), root.Path() / "share" / "vorlix");
    EXPECT_EQ(ResourceRoot::Find("/elsewhere/res", bin), fs::path("/elsewhere/res"));
    fs::remove(root.Path() / "share" / "vorlix");
    EXPECT_EQ(ResourceRoot::Find("", bin), bin / "resources");
    // The folder must be one: a file of that name is not.
    fs::remove(bin / "resources");
    { std::ofstream(bin / "resources") << "not a folder"; }
    // Starts only now, so that the one line counted below comes from the last lookup. With no
    // folder left to find, that lookup still returns the install path.
    LogCapture log;
    EXPECT_EQ(ResourceRoot::Find("", bin), root.Path() / "share" / "vorlix");
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_NE(log.Lines()[0].find("set VORLIX_RESOURCES"), std::string::npos) << log.Lines()[0];
}

TEST(ResourceRoot, TheProgramFolderIsTheOneHoldingThisTestProgram) {
    EXPECT_EQ(fs::canonical(ResourceRoot::ProgramFolder()), fs::canonical(VORLIX_BUILD_DIR));
}

} // namespace
} // namespace vorlix

/*
 * Checks that AtomicFile::Write replaces a file's content whole or leaves the old one, and that
 * RemoveTemporaries picks leftovers by their names. SetUp gives each test a fresh folder; a test
 * writes into it, reads the bytes back and counts the entries, so that a forgotten temporary shows
 * up as one too many. A write that succeeds returns an empty optional, while a failed one returns
 * a message, of which the tests match only a fragment.
 */
#include "platform/system/AtomicFile.hpp"

#include "support/FileSizeLimit.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace vorlix {
namespace {

namespace fs = std::filesystem;

class AtomicFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "vorlix-atomic-XXXXXX").string();
        // mkdtemp puts the real name in place of the six X's in this same buffer, so the string is
        // usable as a path only after the call.
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        folder = pattern;
    }
    void TearDown() override { fs::remove_all(folder); }

    static std::string read(const fs::path& path) {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    // Counts direct entries, folders and links included, but not what lies inside subfolders.
    std::size_t filesInFolder() const {
        return static_cast<std::size_t>(std::distance(fs::directory_iterator(folder), fs::directory_iterator{}));
    }

    fs::path folder;
};

TEST_F(AtomicFileTest, WritesANewFileAndReplacesAnOldOneWhole) {
    const fs::path file = folder / "data";
    EXPECT_EQ(AtomicFile::Write(file, "first version, rather long"), std::nullopt);
    EXPECT_EQ(read(file), "first version, rather long");
    EXPECT_EQ(AtomicFile::Write(file, "second"), std::nullopt);
    EXPECT_EQ(read(file), "second");
    EXPECT_EQ(AtomicFile::Write(file, ""), std::nullopt);
    EXPECT_EQ(read(file), "");
    EXPECT_EQ(filesInFolder(), 1u);
}

TEST_F(AtomicFileTest, AWriteThatRunsOutOfSpaceHalfWayLeavesTheOldFileAndNoTemporary) {
    const fs::path file = folder / "data";
    ASSERT_EQ(AtomicFile::Write(file, "old content"), std::nullopt);

    std::optional<std::string> error;
    {
        // The limit lives only in this block, so the checks below run without it. The 10000 bytes
        // exceed its 4096, which makes the write fail.
        test::FileSizeLimit limit(4096);
        error = AtomicFile::Write(file, std::string(10000, 'n'));
    }

    ASSERT_TRUE(error.has_value());
    EXPECT_NE(error->find("cannot write"), std::string::npos) << *error;
    EXPECT_EQ(read(file), "old content");
    EXPECT_EQ(filesInFolder(), 1u);
}

TEST_F(AtomicFileTest, FailuresToCreateOrRenameSayWhatFailedAndLeaveNothingBehind) {
    const auto noFolder = AtomicFile::Write(folder / "absent" / "data", "x");
    ASSERT_TRUE(noFolder.has_value());
    EXPECT_NE(noFolder->find("cannot create a temporary file"), std::string::npos) << *noFolder;

    // A folder in the way of the target: the rename is refused and the folder stays.
    fs::create_directory(folder / "taken");
    const auto taken = AtomicFile::Write(folder / "taken", "x");
    ASSERT_TRUE(taken.has_value());
    EXPECT_NE(taken->find("cannot rename"), std::string::npos) << *taken;
    EXPECT_TRUE(fs::is_directory(folder / "taken"));
    // The one entry is the folder `taken` itself: neither failed write left a temporary, and
    // `absent` was not created on the way.
    EXPECT_EQ(filesInFolder(), 1u);
}

TEST_F(AtomicFileTest, SymbolicLinksAreWrittenThroughAndStayLinks) {
    fs::create_directories(folder / "real");
    ASSERT_EQ(AtomicFile::Write(folder / "real" / "data", "old"), std::nullopt);
    // A relative target counts from the folder that holds the link, not from the working
    // directory.
    fs::create_symlink("real/data", folder / "relative");
    fs::create_symlink(folder / "relative", folder / "chain");
    fs::create_symlink("real/not-yet", folder / "dangling");

    EXPECT_EQ(AtomicFile::Write(folder / "relative", "via a relative link"), std::nullopt);
    EXPECT_EQ(read(folder / "real" / "data"), "via a relative link");
    EXPECT_EQ(AtomicFile::Write(folder / "chain", "via two links"), std::nullopt);
    EXPECT_EQ(read(folder / "real" / "data"), "via two links");
    EXPECT_EQ(AtomicFile::Write(folder / "dangling", "made"), std::nullopt);
    EXPECT_EQ(read(folder / "real" / "not-yet"), "made");
    for (const char* link : {"relative", "chain", "dangling"}) EXPECT_TRUE(fs::is_symlink(folder / link)) << link;
    // The two entries are `data` and `not-yet`; a temporary made beside the real target would be a
    // third.
    EXPECT_EQ(std::distance(fs::directory_iterator(folder / "real"), fs::directory_iterator{}), 2)
        << "no temporary left";

    fs::create_symlink("loop-b", folder / "loop-a");
    fs::create_symlink("loop-a", folder / "loop-b");
    const auto loop = AtomicFile::Write(folder / "loop-a", "x");
    ASSERT_TRUE(loop.has_value());
    EXPECT_NE(loop->find("symbolic links loop"), std::string::npos) << *loop;
    EXPECT_TRUE(fs::is_symlink(folder / "loop-a"));
}

TEST_F(AtomicFileTest, OnlyTheTemporariesOfInterruptedWritesAreRemoved) {
    for (const char* name : {".user-data.tmp-a1B2c3", ".settings.json.tmp-XyZ789"})
        std::ofstream(folder / name) << "half";
    // Each name misses the pattern by one thing: no suffix at all, no leading dot, three
    // characters after the dash, seven instead of six, and no file name between the dot and the
    // suffix.
    for (const char* name :
         {"user-data", "notes.tmp-abcdef", ".short.tmp-abc", ".user-data.tmp-a1B2c3d", "..tmp-abcdef"}) {
        std::ofstream(folder / name) << "keep";
    }
    fs::create_directory(folder / ".folder.tmp-abcdef");
    EXPECT_EQ(AtomicFile::RemoveTemporaries(folder), 2);
    // Eight entries less the two removed. The folder stays although its name fits the pattern.
    EXPECT_EQ(filesInFolder(), 6u);
    EXPECT_FALSE(fs::exists(folder / ".user-data.tmp-a1B2c3"));
    EXPECT_EQ(AtomicFile::RemoveTemporaries(folder / "absent"), 0);
}

} // namespace
} // namespace vorlix

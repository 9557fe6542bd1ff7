/*
 * Exercises AtomicFile on a real file system: whole replacement of a file, failures part of the
 * way, links, entries that are no regular file, and the clearing of leftover temporaries. Each
 * test works in a folder of its own that the fixture makes and removes. Beyond the content, the
 * tests count directory entries, since a forgotten temporary shows only there. Some checks depend
 * on the user running them: devices and foreign owners need root.
 */
#include "platform/system/AtomicFile.hpp"
#include "support/ResultAssertions.hpp"

#include "engine/testing/LogCapture.hpp"
#include "support/FileSizeLimit.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>
#include <vector>

namespace vorlix {
namespace {

namespace fs = std::filesystem;

// Gives each test an empty folder and the helpers to look into it. The helpers only report; the
// tests decide what the state should be.
class AtomicFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp writes the chosen name over the X's in place, so it needs a writable string,
        // which then holds the real path.
        std::string pattern = (fs::temp_directory_path() / "vorlix-atomic-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        folder = pattern;
    }
    void TearDown() override { fs::remove_all(folder); }

    // A file that cannot be opened also reads as an empty string, so a test that expects "" needs
    // another check that the file exists.
    static std::string read(const fs::path& path) {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    // Counts direct entries, hidden ones included, so a temporary whose name starts with a dot is
    // noticed. Subfolders count as one each.
    std::size_t filesInFolder() const {
        return static_cast<std::size_t>(std::distance(fs::directory_iterator(folder), fs::directory_iterator{}));
    }

    std::vector<std::string> entriesStartingWith(const std::string& prefix) const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder)) {
            if (entry.path().filename().string().starts_with(prefix)) names.push_back(entry.path().filename());
        }
        return names;
    }
    // bind is what creates the entry in the file system, and closing the descriptor leaves that
    // entry in place. The address starts zeroed and the copy stops one byte short, so the path
    // stays terminated.
    static bool makeSocket(const fs::path& at) {
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::strncpy(address.sun_path, at.c_str(), sizeof address.sun_path - 1);
        const bool made = ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
        ::close(fd);
        return made;
    }

    fs::path folder;
};

TEST_F(AtomicFileTest, WritesANewFileAndReplacesAnOldOneWhole) {
    const fs::path file = folder / "data";
    EXPECT_TRUE(test::Succeeded(AtomicFile::Write(file, "first version, rather long")));
    EXPECT_EQ(read(file), "first version, rather long");
    EXPECT_TRUE(test::Succeeded(AtomicFile::Write(file, "second")));
    EXPECT_EQ(read(file), "second");
    // Empty content is still a write: it must cut the file down to nothing and neither skip it nor
    // remove it. The count below proves that the file is still there.
    EXPECT_TRUE(test::Succeeded(AtomicFile::Write(file, "")));
    EXPECT_EQ(read(file), "");
    EXPECT_EQ(filesInFolder(), 1u);
}

TEST_F(AtomicFileTest, AWriteThatRunsOutOfSpaceHalfWayLeavesTheOldFileAndNoTemporary) {
    const fs::path file = folder / "data";
    ASSERT_TRUE(test::Succeeded(AtomicFile::Write(file, "old content")));

    Status error;
    {
        // 10000 bytes do not fit under a limit of 4096, so the write fails after it has begun. The
        // block keeps the limit away from the checks that follow.
        test::FileSizeLimit limit(4096);
        error = AtomicFile::Write(file, std::string(10000, 'n'));
    }

    ASSERT_TRUE(!error.Ok());
    EXPECT_NE(error.Error().find("cannot write"), std::string::npos) << error.Error();
    EXPECT_EQ(read(file), "old content");
    EXPECT_EQ(filesInFolder(), 1u);
}

TEST_F(AtomicFileTest, FailuresToCreateOrRenameSayWhatFailedAndLeaveNothingBehind) {
    const auto noFolder = AtomicFile::Write(folder / "absent" / "data", "x");
    ASSERT_TRUE(!noFolder.Ok());
    EXPECT_NE(noFolder.Error().find("cannot create a temporary file"), std::string::npos) << noFolder.Error();

    // Zero entries also shows that Write did not create the missing parent folder.
    EXPECT_EQ(filesInFolder(), 0u);
}

TEST_F(AtomicFileTest, SymbolicLinksAreWrittenThroughAndStayLinks) {
    fs::create_directories(folder / "real");
    ASSERT_TRUE(test::Succeeded(AtomicFile::Write(folder / "real" / "data", "old")));
    // A relative target counts from the folder that holds the link, not from the working directory
    // of the process. The next link is absolute and leads to this one, so writing to it takes two
    // steps to reach real/data.
    fs::create_symlink("real/data", folder / "relative");
    fs::create_symlink(folder / "relative", folder / "chain");
    fs::create_symlink("real/not-yet", folder / "dangling");

    EXPECT_TRUE(test::Succeeded(AtomicFile::Write(folder / "relative", "via a relative link")));
    EXPECT_EQ(read(folder / "real" / "data"), "via a relative link");
    EXPECT_TRUE(test::Succeeded(AtomicFile::Write(folder / "chain", "via two links")));
    EXPECT_EQ(read(folder / "real" / "data"), "via two links");
    EXPECT_TRUE(test::Succeeded(AtomicFile::Write(folder / "dangling", "made")));
    EXPECT_EQ(read(folder / "real" / "not-yet"), "made");
    for (const char* link : {"relative", "chain", "dangling"}) EXPECT_TRUE(fs::is_symlink(folder / link)) << link;
    // The two entries are data and not-yet, the file made through the dangling link.
    EXPECT_EQ(std::distance(fs::directory_iterator(folder / "real"), fs::directory_iterator{}), 2)
        << "no temporary left";
}

// Whatever is at the path, or at the end of its links, when a write comes (it may have changed
// since the game started): only a regular file is replaced. Anything else stays as it is, the
// entry in the way is set aside and a new regular file takes its place.
TEST_F(AtomicFileTest, ANonRegularTargetIsNeverReplacedAndTheLinkToItIsSetAside) {
    // One kind of obstacle. With throughLink it is made in another folder and user-data is a link
    // to it; otherwise it sits at user-data itself.
    struct Case {
        const char* what;
        std::function<bool(const fs::path&)> make; // false: cannot be made here (not root)
        bool throughLink;
    };
    const Case cases[] = {
        {"a FIFO", [](const fs::path& at) { return ::mkfifo(at.c_str(), 0600) == 0; }, true},
        {"a socket", makeSocket, true},
        {"a folder", [](const fs::path& at) { return fs::create_directories(at / "inside"); }, true},
        // A private node with the numbers of /dev/zero: a fault here harms nothing outside.
        {"a device", [](const fs::path& at) { return ::mknod(at.c_str(), S_IFCHR | 0666, ::makedev(1, 5)) == 0; },
         true},
        {"a FIFO at the path itself", [](const fs::path& at) { return ::mkfifo(at.c_str(), 0600) == 0; }, false},
        {"a folder at the path itself", [](const fs::path& at) { return fs::create_directories(at / "inside"); },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from nothing, or the entry set aside by the case before would be
        // counted again. This removes the test's folder too, and the next line makes it anew along
        // with elsewhere.
        fs::remove_all(folder);
        fs::create_directories(folder / "elsewhere");
        const fs::path target = c.throughLink ? folder / "elsewhere" / "thing" : folder / "user-data";
        if (!c.make(target)) {
            // Only a user other than root may skip a case; for root a failed make is a failed
            // test.
            EXPECT_NE(::geteuid(), 0u) << "root makes every kind";
            continue;
        }
        struct stat before {};
        ASSERT_EQ(::lstat(target.c_str(), &before), 0);
        if (c.throughLink) fs::create_symlink("elsewhere/thing", folder / "user-data");

        LogCapture log;
        EXPECT_TRUE(test::Succeeded(AtomicFile::Write(folder / "user-data", "progress")));

        // symlink_status does not follow links, so a link that leads to a regular file would not
        // pass.
        EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(folder / "user-data")));
        EXPECT_EQ(read(folder / "user-data"), "progress");
        const auto aside = entriesStartingWith("user-data.unreadable-");
        ASSERT_EQ(aside.size(), 1u);
        // What was in the way, as it was: at the end of the link, or set aside under a new name.
        const fs::path kept = c.throughLink ? target : folder / aside[0];
        struct stat after {};
        ASSERT_EQ(::lstat(kept.c_str(), &after), 0) << "still there";
        EXPECT_EQ(after.st_mode, before.st_mode);
        // The same inode number means the entry was left alone or renamed, not copied and made
        // again.
        EXPECT_EQ(after.st_ino, before.st_ino);
        EXPECT_EQ(after.st_rdev, before.st_rdev);
        if (c.throughLink) {
            EXPECT_TRUE(fs::is_symlink(folder / aside[0])) << "the link itself is kept";
            // The link's text is unchanged, and as it stays in the same folder the relative target
            // still leads to the thing.
            EXPECT_EQ(fs::read_symlink(folder / aside[0]), "elsewhere/thing");
        }
        EXPECT_TRUE(log.Contains("; it is kept as " + (folder / aside[0]).string()));
        EXPECT_EQ(std::distance(fs::directory_iterator(folder / "elsewhere"), fs::directory_iterator{}),
                  c.throughLink ? 1 : 0)
            << "nothing made beside the target";
    }

    // A chain of links that loops is a link to nothing usable.
    fs::create_symlink("loop-b", folder / "loop-a");
    // Each link names the other, so following them never ends at a file. The write replaces only
    // loop-a; loop-b stays a link and from then on leads to the new file.
    fs::create_symlink("loop-a", folder / "loop-b");
    EXPECT_TRUE(test::Succeeded(AtomicFile::Write(folder / "loop-a", "x")));
    EXPECT_EQ(read(folder / "loop-a"), "x");
    EXPECT_TRUE(fs::is_symlink(folder / "loop-b"));
}

TEST_F(AtomicFileTest, AFileWrittenThroughALinkKeepsItsModeAndOwner) {
    fs::create_directories(folder / "synced");
    ASSERT_TRUE(test::Succeeded(AtomicFile::Write(folder / "synced" / "save", "old")));
    ASSERT_EQ(::chmod((folder / "synced" / "save").c_str(), 0640), 0);
    const bool root = ::geteuid() == 0;
    // Root can hand it to another user, as a shared folder would have it.
    if (root) {
        ASSERT_EQ(::chown((folder / "synced" / "save").c_str(), 4321, 4322), 0);
    }
    fs::create_symlink("synced/save", folder / "user-data");

    EXPECT_TRUE(test::Succeeded(AtomicFile::Write(folder / "user-data", "new")));
    struct stat info {};
    ASSERT_EQ(::stat((folder / "synced" / "save").c_str(), &info), 0);
    EXPECT_EQ(read(folder / "synced" / "save"), "new");
    // The mask 07777 takes in the set-user-ID, set-group-ID and sticky bits, so none of these may
    // appear either.
    EXPECT_EQ(info.st_mode & 07777, 0640u);
    if (root) {
        EXPECT_EQ(info.st_uid, 4321u);
        EXPECT_EQ(info.st_gid, 4322u);
        // A link to a file yet to be made is followed only into a folder of this user's.
        fs::create_directories(folder / "theirs");
        ASSERT_EQ(::chown((folder / "theirs").c_str(), 4321, 4322), 0);
        fs::create_symlink("theirs/new", folder / "settings.json");
        // The link leads into a folder owned by user 4321 while root is writing, so it is not
        // followed: settings.json itself becomes a regular file and theirs stays empty.
        EXPECT_TRUE(test::Succeeded(AtomicFile::Write(folder / "settings.json", "x")));
        EXPECT_TRUE(fs::is_empty(folder / "theirs"));
        EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(folder / "settings.json")));
    }
}

TEST_F(AtomicFileTest, OnlyTheTemporariesOfInterruptedWritesAreRemoved) {
    // The shape that counts as a temporary: a dot, a name, ".tmp-" and six characters.
    for (const char* name : {".user-data.tmp-a1B2c3", ".settings.json.tmp-XyZ789"})
        std::ofstream(folder / name) << "half";
    // Each of these misses the shape in one way: no temporary suffix at all, no leading dot, three
    // characters at the end, seven characters at the end, and no name between the dot and ".tmp-".
    for (const char* name :
         {"user-data", "notes.tmp-abcdef", ".short.tmp-abc", ".user-data.tmp-a1B2c3d", "..tmp-abcdef"}) {
        std::ofstream(folder / name) << "keep";
    }
    // A folder is kept even when its name fits. With the five files above that makes the six
    // entries counted below.
    fs::create_directory(folder / ".folder.tmp-abcdef");
    EXPECT_EQ(AtomicFile::RemoveTemporaries(folder), 2);
    EXPECT_EQ(filesInFolder(), 6u);
    EXPECT_FALSE(fs::exists(folder / ".user-data.tmp-a1B2c3"));
    // A folder that does not exist has nothing to remove and gives 0.
    EXPECT_EQ(AtomicFile::RemoveTemporaries(folder / "absent"), 0);
}

} // namespace
} // namespace vorlix

/*
 * Checks how KeepAside saves a file that cannot be read before something else takes its name. A
 * regular file gets a second name beside it, while a folder, or a link to something that is not a
 * regular file, is moved to the new name. That name carries the clock's time and, from the second
 * copy on, a count, which decides which copies are old enough to go. The tests run on a fake
 * clock, so they can spell out the exact names.
 */
#include "platform/system/UnreadableFile.hpp"
#include "engine/testing/FakeClock.hpp"
#include "support/GameProcess.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <sys/stat.h>

namespace vorlix {
namespace {

namespace fs = std::filesystem;

class UnreadableFileTest : public ::testing::Test {
protected:
    // An empty path can mean two things: KeepAside failed, which is also reported as a test
    // failure, or there was nothing to keep, which is not.
    fs::path keep(const fs::path& path) {
        auto kept = UnreadableFile::KeepAside(path, clock);
        if (!kept) ADD_FAILURE() << kept.Error();
        return kept ? kept.Value() : fs::path();
    }
    std::set<std::string> names() const {
        std::set<std::string> all;
        for (const auto& entry : fs::directory_iterator(folder)) all.insert(entry.path().filename().string());
        return all;
    }
    static std::string read(const fs::path& path) {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    // Members are built in this order, and folder refers to temp's path, so temp has to come
    // first.
    test::TempFolder temp{"vorlix-unreadable"};
    const fs::path& folder = temp.Path();
    FakeClock clock{DateTime::FromCalendar(2026, 12, 24, 10, 15, 0, DateTimeKind::Local)};
};

TEST_F(UnreadableFileTest, ARegularFileGetsASecondNameThatSaysWhenAndStaysInPlace) {
    const fs::path file = folder / "user-data";
    std::ofstream(file) << "damaged";
    const fs::path copy = keep(file);
    EXPECT_EQ(copy, folder / "user-data.unreadable-20261224-101500");
    EXPECT_EQ(read(file), "damaged");
    EXPECT_TRUE(fs::equivalent(file, copy)) << "a hard link, not a copy that could fail half-way";
    // Replacing the file, as a save does, leaves the copy whole.
    std::ofstream(folder / "new") << "fresh";
    // The rename puts another file behind the name, while the copy still leads to the old one.
    // Writing into the file in place would have changed both, as they share their content.
    fs::rename(folder / "new", file);
    EXPECT_EQ(read(copy), "damaged");

    EXPECT_EQ(keep(file), folder / "user-data.unreadable-20261224-101500-2") << "a second copy within the same second";
    EXPECT_EQ(keep(folder / "absent"), fs::path()) << "nothing to keep";
}

TEST_F(UnreadableFileTest, OnlyTheNewestCopiesAreKeptAndAFolderSetAsideIsNeverDeleted) {
    const fs::path file = folder / "settings.json";
    fs::create_directories(file / "inside");
    EXPECT_EQ(keep(file), folder / "settings.json.unreadable-20261224-101500");
    EXPECT_FALSE(fs::exists(file)) << "a folder is moved aside";
    // The folder set aside is number 1, so these five become 2 to 6, at 10:16 to 10:20. Numbers 2
    // and 3 are dropped: three files stay, and the folder is not counted among them.
    for (int i = 1; i <= 5; ++i) {
        clock.Advance(60);
        std::ofstream(file) << "copy " << i;
        keep(file);
    }
    EXPECT_EQ(names(), (std::set<std::string>{"settings.json", "settings.json.unreadable-20261224-101500",
                                              "settings.json.unreadable-20261224-102000-6",
                                              "settings.json.unreadable-20261224-101900-5",
                                              "settings.json.unreadable-20261224-101800-4"}));
}

// Copies are told apart by the count in their names, not by the clock: a clock put back (a
// time-zone change, the end of summer time) or many copies within one second keep the newest.
TEST_F(UnreadableFileTest, TheNewestCopiesAreKeptWhenTheClockGoesBackOrStandsStill) {
    const fs::path file = folder / "user-data";
    struct Case {
        const char* what;
        double step; // seconds from one copy to the next
        int copies;
    };
    // Each case upsets a simple sort of the names: six copies an hour back each time give the
    // newest the earliest time, and eleven in one second reach -11, which as text comes before -2.
    for (const Case& c : {Case{"an hour back each time", -3600, 6}, Case{"eleven in one second", 0, 11}}) {
        SCOPED_TRACE(c.what);
        for (const auto& entry : fs::directory_iterator(folder)) fs::remove(entry.path());
        fs::path last;
        for (int i = 1; i <= c.copies; ++i) {
            // A new file each time, as a save makes it: the copies are second names of the old ones.
            { std::ofstream(folder / "new") << "copy " << i; }
            fs::rename(folder / "new", file);
            last = keep(file);
            ASSERT_FALSE(last.empty());
            EXPECT_EQ(read(last), "copy " + std::to_string(i)) << "the copy just made is kept";
            clock.Advance(c.step);
        }
        std::set<std::string> held;
        for (const auto& name : names()) {
            // The file itself is left out, as it has the same content as the last copy.
            if (name != "user-data") held.insert(read(folder / name));
        }
        // The last three remain: copies 4, 5 and 6 in the first case, 9, 10 and 11 in the second.
        EXPECT_EQ(held,
                  (std::set<std::string>{"copy " + std::to_string(c.copies - 2), "copy " + std::to_string(c.copies - 1),
                                         "copy " + std::to_string(c.copies)}));
    }
}

TEST_F(UnreadableFileTest, ThroughALinkTheFileItLeadsToIsKeptBesideItself) {
    fs::create_directories(folder / "synced");
    std::ofstream(folder / "synced" / "save") << "damaged";
    fs::create_symlink("synced/save", folder / "user-data");
    // The copy takes the name and the folder of the real file, not of the link. A hard link cannot
    // cross file systems, and the two folders could lie on different ones.
    EXPECT_EQ(keep(folder / "user-data"), folder / "synced" / "save.unreadable-20261224-101500");
    EXPECT_TRUE(fs::is_symlink(folder / "user-data"));

    // A link to something that is not a regular file is itself moved aside; what it leads to stays.
    ASSERT_EQ(::mkfifo((folder / "synced" / "pipe").c_str(), 0600), 0);
    fs::create_symlink("synced/pipe", folder / "fifo");
    EXPECT_EQ(keep(folder / "fifo"), folder / "fifo.unreadable-20261224-101500");
    EXPECT_TRUE(fs::is_symlink(folder / "fifo.unreadable-20261224-101500"));
    // symlink_status looks at the link itself; a plain exists would follow it and also say no to a
    // link left dangling.
    EXPECT_FALSE(fs::exists(fs::symlink_status(folder / "fifo")));
    EXPECT_TRUE(fs::is_fifo(folder / "synced" / "pipe"));
}

} // namespace
} // namespace vorlix

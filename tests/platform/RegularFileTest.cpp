/*
 * Checks that RegularFile::Read hands over the bytes of a regular file up to a size limit and
 * answers anything else with a status and a reason. Each case in the table has a function that
 * makes its file in a shared temporary folder and returns the path, which the loop then reads. An
 * empty path means that this run could not make the file, and the case is skipped.
 */
#include "platform/system/RegularFile.hpp"
#include "support/GameProcess.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace vorlix {
namespace {

namespace fs = std::filesystem;

TEST(RegularFile, OnlyARegularFileWithinTheLimitIsRead) {
    const test::TempFolder temp("vorlix-regular");
    const fs::path& folder = temp.Path();
    constexpr std::size_t LIMIT = 100;
    struct Case {
        const char* what;
        std::function<fs::path()> make;
        RegularFile::Status status;
        const char* error;
    };
    // clang-format off: a table of cases, laid out by hand
    const Case cases[] = {
        {"nothing there", [&] { return folder / "absent"; }, RegularFile::Status::Missing, ""},
        {"a dangling link",
         [&] {
             // The target is relative to the link's own folder, where nothing is called absent.
             fs::create_symlink("absent", folder / "dangling");
             return folder / "dangling";
         },
         RegularFile::Status::Missing, ""},
        {"a folder", [&] { return folder; }, RegularFile::Status::NotRegular, "is a folder"},
        {"a FIFO, which must not block",
         [&] {
             ::mkfifo((folder / "fifo").c_str(), 0600);
             // Opening a FIFO for reading normally waits for a writer, and none comes here: a Read
             // that blocked would hang the test.
             return folder / "fifo";
         },
         RegularFile::Status::NotRegular, "is a FIFO"},
        // A private node with the numbers of /dev/zero, which only root can make.
        {"a device read for ever",
         [&] {
             const bool made = ::mknod((folder / "zero").c_str(), S_IFCHR | 0666, ::makedev(1, 5)) == 0;
             return made ? folder / "zero" : fs::path();
         },
         RegularFile::Status::NotRegular, "is a device"},
        {"one byte above the limit",
         [&] {
             // 101 bytes, the smallest size that is refused; the next case has 100, the largest
             // that is read.
             std::ofstream(folder / "big") << std::string(LIMIT + 1, 'x');
             return folder / "big";
         },
         RegularFile::Status::TooLarge, "larger than 100 bytes"},
        {"exactly the limit",
         [&] {
             std::ofstream(folder / "full") << std::string(LIMIT, 'x');
             return folder / "full";
         },
         RegularFile::Status::Read, ""},
        {"empty",
         [&] {
             std::ofstream(folder / "empty").flush();
             return folder / "empty";
         },
         RegularFile::Status::Read, ""},
    };
    // clang-format on
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path path = c.make();
        // Only the device case can return an empty path, when mknod is refused. That is accepted
        // from an ordinary user, but fails the test for root.
        if (path.empty()) {
            EXPECT_NE(::geteuid(), 0u) << "root makes every kind";
            continue;
        }
        const RegularFile::Result result = RegularFile::Read(path, LIMIT);
        EXPECT_EQ(result.status, c.status);
        // The expected text need only be a part of the message, and an empty one matches every
        // message.
        EXPECT_NE(result.Error.find(c.error), std::string::npos) << result.Error;
        if (c.status == RegularFile::Status::Read) {
            EXPECT_EQ(result.Bytes.size(), fs::file_size(path));
        } else {
            EXPECT_TRUE(result.Bytes.empty());
        }
    }
}

} // namespace
} // namespace vorlix

/*
 * Starts the same small scene repeatedly with one folder for program binaries, and compares
 * program counts and pixels between the starts. Each start opens a new window, so what it reuses
 * has to come from the folder.
 */
#include "FirstFrames.hpp"
#include "support/GameProcess.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

namespace vorlix {
namespace {

namespace fs = std::filesystem;
using test::DrawFirstFrames;
using test::FirstFrames;

FirstFrames start(const fs::path& folder) {
    WindowConfig config;
    config.programCache = folder;
    return DrawFirstFrames(config);
}

TEST(KeptPrograms, TheNextStartLinksEveryProgramFromItsKeptBinaryAndDrawsTheSame) {
    test::TempFolder data("vorlix-kept-programs");
    const fs::path folder = data.Path() / "programs";
    const FirstFrames first = start(folder);
    ASSERT_EQ(first.programsAfterSecond, 3);
    // The folder is new, so there is no binary to link from yet.
    EXPECT_EQ(first.keptPrograms, 0);
    for (const char* name : {"ui-picture.bin", "ui-rounded.bin", "ui-flat.bin"})
        EXPECT_TRUE(fs::exists(folder / name)) << name;

    const FirstFrames second = start(folder);
    EXPECT_EQ(second.programsAfterSecond, 3);
    EXPECT_EQ(second.keptPrograms, 3) << "every program linked without the compiler";
    EXPECT_TRUE(second.first == first.first) << "the kept programs draw differently";
    EXPECT_TRUE(second.second == first.second);
}

TEST(KeptPrograms, AKeptBinaryTheDriverRefusesIsCompiledAndKeptAgain) {
    test::TempFolder data("vorlix-kept-programs");
    const fs::path folder = data.Path() / "programs";
    const FirstFrames first = start(folder);
    const fs::path file = folder / "ui-rounded.bin";
    ASSERT_TRUE(fs::exists(file));
    const auto size = static_cast<size_t>(fs::file_size(file));
    // A well-formed file whose binary is not one: a driver update or a damaged disk.
    {
        // Opening for both reading and writing keeps the existing contents. The first 24 bytes
        // stay as they were and the rest is overwritten up to the old size, so the file's length
        // does not change.
        std::fstream out(file, std::ios::in | std::ios::out | std::ios::binary);
        out.seekp(24);
        out << std::string(size - 24, '\x5a');
    }
    const FirstFrames second = start(folder);
    // Three programs less the damaged one: the other two files still link.
    EXPECT_EQ(second.keptPrograms, 2) << "the refused one compiled";
    EXPECT_TRUE(second.first == first.first);
    EXPECT_EQ(start(folder).keptPrograms, 3) << "kept again after compiling";
}

} // namespace
} // namespace vorlix

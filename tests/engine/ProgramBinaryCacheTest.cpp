/*
 * Checks that ProgramBinaryCache gives back a stored program binary only for the same name and
 * key, and treats any damaged file as a miss. The damage test edits the stored file on disk
 * directly, so it depends on the file's name and on where its header fields lie. The digest is
 * tested apart from the files.
 */
#include "engine/render/ProgramBinaryCache.hpp"

#include "support/GameProcess.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <string>

namespace vorlix {
namespace {

namespace fs = std::filesystem;

ProgramBinaryCache::Binary someBinary() { return {0x8764, {1, 2, 3, 4, 5, 6, 7, 8, 9}}; }

std::string readAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    // The empty braces make the end-of-stream iterator, so the whole file is read; a file that
    // cannot be opened gives an empty string.
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The temporary stream is closed at the end of the statement, so the bytes are on file before the
// next Load.
void writeAll(const fs::path& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }

TEST(ProgramBinaryCache, AStoredBinaryComesBackUnderItsKeyOnly) {
    test::TempFolder folder("vorlix-programs");
    // The subfolder is not created here, so Store has to make it.
    const ProgramBinaryCache cache(folder.Path() / "programs");
    ASSERT_TRUE(cache.Store("ui-picture", 42, someBinary()));
    const auto back = cache.Load("ui-picture", 42);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->format, someBinary().format);
    EXPECT_EQ(back->bytes, someBinary().bytes);
    EXPECT_FALSE(cache.Load("ui-picture", 43)) << "other sources or another driver";
    EXPECT_FALSE(cache.Load("ui-rounded", 42));
    EXPECT_FALSE(ProgramBinaryCache().Load("ui-picture", 42)) << "no folder keeps nothing";
    EXPECT_FALSE(ProgramBinaryCache().Store("ui-picture", 42, someBinary()));
}

TEST(ProgramBinaryCache, ADamagedFileIsIgnored) {
    test::TempFolder folder("vorlix-programs");
    const ProgramBinaryCache cache(folder.Path());
    ASSERT_TRUE(cache.Store("ui-flat", 7, someBinary()));
    // The name alone picks the file and the key is not part of it, so a wrong key has to be
    // recognised from the contents.
    const fs::path file = folder.Path() / "ui-flat.bin";
    const std::string good = readAll(file);
    const std::vector<std::pair<const char*, std::function<std::string(std::string)>>> damages{
        {"cut short", [](std::string b) { return b.substr(0, b.size() - 1); }},
        {"a byte more", [](std::string b) { return b + "x"; }},
        {"header only", [](std::string b) { return b.substr(0, 24); }},
        {"empty", [](std::string) { return std::string(); }},
        {"another magic",
         [](std::string b) {
             b[0] = 'W';
             return b;
         }},
        {"another layout",
         [](std::string b) {
             b[4] = 9;
             return b;
         }},
    };
    for (const auto& [what, damage] : damages) {
        // Each damage starts from the intact bytes, so the cases do not add up.
        writeAll(file, damage(good));
        EXPECT_FALSE(cache.Load("ui-flat", 7)) << what;
    }
    fs::remove(file);
    fs::create_directory(file);
    EXPECT_FALSE(cache.Load("ui-flat", 7)) << "a folder in its place";
}

TEST(ProgramBinaryCache, TheDigestFollowsEveryPartAndWhereItEnds) {
    const auto d = ProgramBinaryCache::Digest;
    EXPECT_EQ(d({"a", "b"}), d({"a", "b"}));
    // Both lists join to "abc", so a digest of the joined text alone would make them equal.
    EXPECT_NE(d({"ab", "c"}), d({"a", "bc"}));
    EXPECT_NE(d({"a", "b"}), d({"a", "c"}));
    EXPECT_NE(d({"a"}), d({"a", ""}));
}

} // namespace
} // namespace vorlix

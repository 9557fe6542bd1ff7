/*
 * Builds backup files in memory and checks that ProgressBackup reads good ones back whole and
 * refuses the others with a telling reason. One table pairs a builder with the words its refusal
 * must hold, and one loop runs each builder and reads the result. Most damaged files start from
 * the same good backup; where the damage should get past the checksum, the checksum is made anew
 * so that a later check has to refuse. A second test covers the dated file name.
 */
#include "core/data/ProgressBackup.hpp"
#include "core/data/DataIOController.hpp"

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdio>
#include <functional>
#include <string>
#include <variant>
#include <vector>

namespace vorlix {
namespace {

using Bytes = std::vector<std::uint8_t>;

// The loop compares what it reads with a fresh call of this, so the values must be the same at
// every call.
UserData progress() {
    UserData user;
    user.HighScore = 9;
    user.TotalCount = 40;
    user.GemCount = 26;
    user.IsAudioOn = false;
    return user;
}

// The length of this text also serves to find the save from the end of the file, so the text can
// change without moving that damage.
const std::string SETTINGS = "{\n  \"timeLastGemsRewarded\": \"-8586237700854775808\"\n}\n";

Bytes backup() { return ProgressBackup::Write(DataIOController::Encode(progress()), SETTINGS); }

Bytes bytesOf(std::string_view text) { return {text.begin(), text.end()}; }

// The backup's text with `from` replaced by `to` and its checksum made right again: damage
// that the checksum cannot see.
Bytes rewritten(const std::string& from, const std::string& to) {
    const Bytes original = backup();
    std::string text(original.begin(), original.end());
    // Only the first match is replaced. If the pattern is absent, find gives npos and replace
    // throws, so a case cannot quietly test an unaltered file.
    text.replace(text.find(from), from.size(), to);
    const std::size_t crcLine = text.find("crc32 ");
    // The checksum covers what follows the newline of its own line, and neither that line nor
    // anything above it. The replacement must come before this, since it may move or change the
    // body.
    const std::size_t body = text.find('\n', crcLine) + 1;
    const auto crc = crc32(0L, reinterpret_cast<const Bytef*>(text.data() + body),
                           static_cast<uInt>(text.size() - body));
    // Eight hex digits and the closing null; %08lx pads a small checksum with zeros to keep the
    // width.
    char hex[9];
    std::snprintf(hex, sizeof hex, "%08lx", crc);
    return bytesOf(text.substr(0, crcLine) + "crc32 " + hex + "\n" + text.substr(body));
}

TEST(ProgressBackup, ReadsWhatItWritesAndRefusesEveryDamagedOrForeignFile) {
    struct Case {
        const char* name;
        std::function<Bytes()> file;
        const char* refusal; ///< a part of the reason, or null when the file is taken
    };
    // The part list ends at the first blank line, so replacing "\n\n" slips in one more entry, and
    // its length of 0 needs no bytes in the body. Renaming settings.json makes the list name
    // user-data twice.
    const Case cases[] = {
        {"as written", backup, nullptr},
        {"with a part a later game added", [] { return rewritten("\n\n", "\nphotos 0\n\n"); }, nullptr},
        {"cut short by one byte",
         [] {
             Bytes b = backup();
             b.pop_back();
             return b;
         },
         "checksum does not match"},
        {"cut after its header", [] { return bytesOf("vorlix progress backup\nversion 1\n"); }, "no checksum"},
        {"with one byte of the save changed",
         [] {
             Bytes b = backup();
             // The settings close the file, so stepping back over them and 20 bytes more lands
             // inside the save. Flipping one bit leaves the length as it was.
             b[b.size() - SETTINGS.size() - 20] ^= 0x01;
             return b;
         },
         "checksum does not match"},
        {"of a newer version", [] { return rewritten("version 1\n", "version 2\n"); }, "newer Vorlix"},
        {"whose parts do not fill it",
         [] {
             // The length is taken from the encoder so that the pattern matches the listed one.
             // Listing one byte less leaves one byte of the body that belongs to no part.
             const std::size_t size = DataIOController::Encode(progress()).size();
             return rewritten("user-data " + std::to_string(size) + "\n",
                              "user-data " + std::to_string(size - 1) + "\n");
         },
         "do not fill"},
        {"holding the save twice", [] { return rewritten("settings.json", "user-data"); }, "twice"},
        {"whose save is no save", [] { return ProgressBackup::Write(bytesOf("not a record"), SETTINGS); },
         "save that cannot be read"},
        {"whose settings are no JSON object", [] { return ProgressBackup::Write(DataIOController::Encode({}), "[1]"); },
         "settings that cannot be read"},
        {"a save file itself", [] { return DataIOController::Encode(progress()); }, "not a backup"},
        {"a picture", [] { return Bytes{0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'}; }, "not a backup"},
        {"empty", [] { return Bytes{}; }, "not a backup"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Bytes file = c.file();
        auto read = ProgressBackup::Read(file);
        if (!c.refusal) {
            ASSERT_TRUE(read.Ok()) << read.Error();
            const auto& contents = read.Value();
            EXPECT_EQ(contents.User, progress());
            EXPECT_EQ(contents.SaveBytes, DataIOController::Encode(progress())) << "the save byte for byte";
            ASSERT_TRUE(contents.HasSettings);
            EXPECT_EQ(contents.Settings.Strings.at("timeLastGemsRewarded"), "-8586237700854775808");
        } else {
            // ASSERT leaves the whole test, so Error() is not asked of a result that holds a
            // value, and the cases after a failed one do not run.
            ASSERT_TRUE(!read.Ok()) << "taken";
            EXPECT_NE(read.Error().find(c.refusal), std::string::npos) << read.Error();
        }
    }
}

TEST(ProgressBackup, IsNamedForTheDayItWasMade) {
    // Month and day are padded to two digits, so 4 January 2027 gives 20270104; the time of day is
    // left out.
    EXPECT_EQ(ProgressBackup::FileName(DateTime::FromCalendar(2027, 1, 4, 16, 10, 34, DateTimeKind::Local)),
              "vorlix-progress-20270104.vorlix");
    EXPECT_TRUE(ProgressBackup::IsFileName("vorlix-progress-20270104 (1).vorlix")) << "a browser's second download";
    // Four digits are not enough for the date, and in the next check the name goes on past the
    // extension.
    EXPECT_FALSE(ProgressBackup::IsFileName("vorlix-progress-2027.vorlix"));
    EXPECT_FALSE(ProgressBackup::IsFileName("vorlix-progress-20270104.vorlix.part"));
}

} // namespace
} // namespace vorlix

/*
 * Tests saving and loading a `UserData` record as a file in the layout of .NET's binary formatter.
 * The fixture gives each test a temporary folder and a path in it, and `load` runs one Load and
 * returns what the callback got. One group of helpers lays out the expected bytes by hand, another
 * builds files from changed member lists. The tests of bad input follow one rule: a load logs the
 * trouble and changes nothing, and the next save sets the unreadable file aside before it writes.
 */
#include "core/data/DataIOController.hpp"

#include "engine/serialization/NrbfWriter.hpp"
#include "engine/testing/FakeClock.hpp"
#include "engine/testing/LogCapture.hpp"
#include "platform/system/Debug.hpp"
#include "support/FileSizeLimit.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <optional>
#include <sys/stat.h>

namespace vorlix {
namespace {

namespace fs = std::filesystem;

class DataIOControllerTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "vorlix-dataio-XXXXXX").string();
        // A fatal failure in SetUp keeps the test body from running, so no test works with an
        // empty `url`.
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        folder = pattern;
        // Only the path is made; no file exists there until a test writes one.
        url = (folder / "user-data").string();
    }
    void TearDown() override { fs::remove_all(folder); }

    static void writeBytes(const std::string& path, const std::vector<std::uint8_t>& bytes) {
        std::ofstream out(path, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    static std::vector<std::uint8_t> readBytes(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    // What one Load handed to its callback. `calls` starts at 0, so a callback that did not run,
    // or ran twice, shows as a number other than 1.
    struct Loaded {
        std::shared_ptr<UserData> data;
        bool isFirstLoad = false;
        int calls = 0;
    };
    Loaded load() const {
        Loaded result;
        // The callback writes into a local by reference, so this relies on Load calling it before
        // it returns.
        io.Load(url, [&](std::shared_ptr<UserData> data, bool isFirstLoad) {
            result.data = std::move(data);
            result.isFirstLoad = isFirstLoad;
            ++result.calls;
        });
        return result;
    }

    // Mutable so that the const `load` can use it. One controller serves a whole test, so a save
    // follows the loads made through the same object.
    mutable DataIOController io;
    fs::path folder;
    std::string url;
};

void append(std::vector<std::uint8_t>& out, std::initializer_list<std::uint8_t> bytes) { out.insert(out.end(), bytes); }
void appendText(std::vector<std::uint8_t>& out, std::string_view text) {
    out.insert(out.end(), text.begin(), text.end());
}

void appendInt32(std::vector<std::uint8_t>& out, std::int32_t value) {
    const auto bits = static_cast<std::uint32_t>(value);
    // Lowest byte first, by shifts and not by copying memory, so the result is the same on any
    // host: 258 gives 02 01 00 00 and -75 gives B5 FF FF FF.
    for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<std::uint8_t>(bits >> shift));
}

// `Field` holds a pointer to a bool or to an Int32 member; the helpers below treat whatever is not
// a flag as an Int32.
bool isFlag(const UserData::Member& member) { return std::holds_alternative<bool UserData::*>(member.Field); }

// Bytes of a member's value in the file: a Boolean takes one, an Int32 four.
std::size_t valueSize(const UserData::Member& member) { return isFlag(member) ? 1 : 4; }

// The bytes .NET's binary formatter writes for a new vorlix.UserData: the header and the
// library laid out by hand, then the class's members as the record's member table lists them.
std::vector<std::uint8_t> expectedNewRecordBytes() {
    // The 440 bytes are 17 for the header, 67 for the library, 25 for the class and member count,
    // 251 for the 17 names with their lengths, 34 for the types, 4 for the library id, 41 for the
    // values and 1 for the end. Names, types and values come from `Members()`, so a new member
    // changes the layout here without an edit.
    std::vector<std::uint8_t> b;
    // Serialization header: type 0, root id 1, header id -1, version 1.0.
    append(b, {0x00, 0x01, 0x00, 0x00, 0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00});
    // Binary library: type 12, id 2, name of 61 (0x3D) bytes.
    append(b, {0x0C, 0x02, 0x00, 0x00, 0x00, 0x3D});
    appendText(b, "vorlix, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null");
    // Class with members and types: type 5, object id 1, class name (15 bytes), member count.
    append(b, {0x05, 0x01, 0x00, 0x00, 0x00, 0x0F});
    appendText(b, "vorlix.UserData");
    appendInt32(b, static_cast<std::int32_t>(UserData::MEMBER_COUNT));
    // Each name with its length in one byte (every name is shorter than 128 bytes).
    for (const auto& member : UserData::Members()) {
        EXPECT_LT(member.Name.size(), 128u);
        b.push_back(static_cast<std::uint8_t>(member.Name.size()));
        appendText(b, member.Name);
    }
    // Binary types: all primitive (0); then the primitive types: Boolean 1, Int32 8.
    for (std::size_t i = 0; i < UserData::MEMBER_COUNT; ++i) b.push_back(0);
    // The two tables are not interleaved: one category byte for every member comes first, then one
    // type code for every member.
    for (const auto& member : UserData::Members()) b.push_back(isFlag(member) ? 1 : 8);
    // Library id 2.
    append(b, {0x02, 0x00, 0x00, 0x00});
    // The values of a new record, in little-endian order.
    const UserData fresh;
    for (const auto& member : UserData::Members()) {
        if (isFlag(member)) {
            b.push_back(fresh.*std::get<bool UserData::*>(member.Field) ? 1 : 0);
        } else {
            appendInt32(b, fresh.*std::get<std::int32_t UserData::*>(member.Field));
        }
    }
    // Message end.
    append(b, {0x0B});
    return b;
}

// Where the value of member `name` starts in a file of `fileSize` bytes laid out as above: the
// values stand last, before the one byte of the message end.
std::size_t valueOffset(std::size_t fileSize, std::string_view name) {
    // `values` sums the sizes of all members, `before` those ahead of `name`. In the 440 bytes of
    // a new record the values take 41, so IsFirstPlay, the first, stands at 440 - 1 - 41 = 398 and
    // HighScore at 399.
    std::size_t values = 0;
    std::size_t before = 0;
    bool found = false;
    for (const auto& member : UserData::Members()) {
        if (member.Name == name) found = true;
        if (!found) before += valueSize(member);
        values += valueSize(member);
    }
    // An unknown name fails the test here but still returns an offset, that of the last byte.
    EXPECT_TRUE(found) << name;
    return fileSize - 1 - values + before;
}

// Laid out by hand once, as the formatter writes the record's first members, so that the
// derived layout above is itself held to the format.
TEST(UserDataFileLayout, TheFirstMembersAreWrittenAsTheFormatterWritesThem) {
    const auto bytes = expectedNewRecordBytes();
    const std::size_t classStart = 17 + 6 + 61;
    // From byte 84 on, the slice takes 47 bytes: 6 and 15 for the start of the class record and
    // its name, 4 for the member count, then the first two names with their length bytes, 1 + 11
    // and 1 + 9.
    const std::vector<std::uint8_t> head(bytes.begin() + static_cast<std::ptrdiff_t>(classStart),
                                         bytes.begin() +
                                             static_cast<std::ptrdiff_t>(classStart + 6 + 15 + 4 + 12 + 10));
    std::vector<std::uint8_t> expected;
    append(expected, {0x05, 0x01, 0x00, 0x00, 0x00, 0x0F});
    appendText(expected, "vorlix.UserData");
    appendInt32(expected, static_cast<std::int32_t>(UserData::MEMBER_COUNT));
    // Here 0x0B is the length of the name, 11; as the last byte of the file the same value marks
    // the end.
    append(expected, {0x0B}), appendText(expected, "IsFirstPlay");
    append(expected, {0x09}), appendText(expected, "HighScore");
    EXPECT_EQ(head, expected);
    // The values: IsFirstPlay true, HighScore 0, ..., and a Boolean's byte.
    EXPECT_EQ(bytes[valueOffset(bytes.size(), "IsFirstPlay")], 0x01);
    // A new record starts with 3 of these, so the four bytes also show the little-endian order,
    // which a zero could not.
    const std::size_t stock = valueOffset(bytes.size(), "SlowSpeedCount");
    EXPECT_EQ(std::vector<std::uint8_t>(bytes.begin() + static_cast<std::ptrdiff_t>(stock),
                                        bytes.begin() + static_cast<std::ptrdiff_t>(stock + 4)),
              (std::vector<std::uint8_t>{3, 0, 0, 0}));
    EXPECT_EQ(bytes.back(), 0x0B);
}

TEST_F(DataIOControllerTest, ANewRecordIsWrittenInTheDotNetLayoutByteForByte) {
    ASSERT_TRUE(io.Save(url, UserData{}));
    const auto written = readBytes(url);
    const auto expected = expectedNewRecordBytes();
    // Sizes are compared first, and fatally, so that the loop cannot run past the end of
    // `written`.
    ASSERT_EQ(written.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        ASSERT_EQ(written[i], expected[i]) << "at byte " << i;
    }
}

TEST_F(DataIOControllerTest, AFileInTheDotNetLayoutLoadsAsTheRecordItHolds) {
    auto bytes = expectedNewRecordBytes();
    // HighScore's other three bytes are zero, so 2A 00 00 00 reads as 42.
    bytes[valueOffset(bytes.size(), "HighScore")] = 0x2A; // its low byte
    writeBytes(url, bytes);
    const Loaded loaded = load();
    ASSERT_TRUE(loaded.data);
    // A file was there, so this is no first load, although the record's IsFirstPlay is still true.
    EXPECT_FALSE(loaded.isFirstLoad);
    UserData expected;
    expected.HighScore = 42;
    EXPECT_EQ(*loaded.data, expected);
}

TEST_F(DataIOControllerTest, SaveThenLoadGivesARecordEqualInEveryMember) {
    UserData data;
    data.IsFirstPlay = false;
    // Both ends of the Int32 range and a negative count make a lost byte or sign show up.
    data.HighScore = std::numeric_limits<std::int32_t>::max();
    data.TotalCount = 123456;
    data.GemCount = -75;
    data.SlowSpeedCount = 0;
    data.IncreaseSizeCount = std::numeric_limits<std::int32_t>::min();
    data.PrecisionCount = 9;
    data.CurrentLocation = 4;
    data.UnlockedLocation = 6;
    data.IsAudioOn = false;
    data.IsGameRated = true;
    data.IsAdFree = true;
    data.IsBasicInstructionsSeen = true;
    data.IsPowerUpInstructionsSeen = false;
    data.IsRateCTASeen = true;
    data.IsMapPromptSeen = false;
    data.IsShopPromptSeen = true;

    int callbacks = 0;
    // The callback gets the saved record once, before Save returns.
    ASSERT_TRUE(io.Save(url, data, [&](const UserData& saved) {
        ++callbacks;
        EXPECT_EQ(saved, data);
    }));
    EXPECT_EQ(callbacks, 1);

    const Loaded loaded = load();
    EXPECT_EQ(loaded.calls, 1);
    EXPECT_FALSE(loaded.isFirstLoad);
    ASSERT_TRUE(loaded.data);
    EXPECT_EQ(*loaded.data, data);
}

TEST_F(DataIOControllerTest, NoFileGivesANewRecordAsTheFirstLoadAndLogsNothing) {
    LogCapture capture;
    const Loaded loaded = load();
    EXPECT_EQ(loaded.calls, 1);
    // A missing file is what counts as a first load; the damaged files further down also give a
    // new record, but with this flag false.
    EXPECT_TRUE(loaded.isFirstLoad);
    ASSERT_TRUE(loaded.data);
    EXPECT_EQ(*loaded.data, UserData{});
    EXPECT_TRUE(capture.Lines().empty());
}

// A user-data file as another program (or another version) writes it: the members of a new
// record with `change` applied to the list, in .NET's layout.
std::vector<std::uint8_t> foreignFile(const std::function<void(std::vector<NrbfMember>&)>& change) {
    NrbfClassRecord record{std::string(UserData::CLASS_NAME), std::string(DataIOController::LIBRARY_NAME), {}};
    for (const auto& member : UserData::Members()) {
        // The visit keeps each member's own type, so an untouched member is written as a Boolean
        // or an Int32. `change` can retype one by assigning a value of another type.
        std::visit(
            [&](auto field) {
                record.Members.push_back({std::string(member.Name), UserData{}.*field});
            },
            member.Field);
    }
    change(record.Members);
    return NrbfWriter::Write(record);
}

NrbfMember& memberNamed(std::vector<NrbfMember>& members, std::string_view name) {
    // `name` must be in the list, since the result is used without a check against its end.
    return *std::find_if(members.begin(), members.end(), [&](const NrbfMember& m) { return m.Name == name; });
}

std::vector<fs::path> copiesIn(const fs::path& folder) {
    std::vector<fs::path> copies;
    for (const auto& entry : fs::directory_iterator(folder)) {
        // The prefix leaves out the live file, `user-data`, and anything else a test put into the
        // folder.
        if (entry.path().filename().string().starts_with("user-data.unreadable-")) copies.push_back(entry.path());
    }
    return copies;
}

// What .NET's formatter reads, we read with the same values; what it cannot read gives a new
// record, and the file is kept aside before the first save replaces it.
TEST_F(DataIOControllerTest, ForeignAndDamagedFilesReadAsTheFormatterReadsThemAndTheUnreadableAreKept) {
    UserData withScores;
    withScores.HighScore = 77;
    withScores.TotalCount = 1234;
    struct Case {
        std::string what;
        std::vector<std::uint8_t> bytes;
        std::optional<UserData> expected; // nullopt: unreadable
    };
    std::vector<Case> cases;
    // `change` edits the file and `adjust` the record expected from it. Both start from a new
    // record, so a member that `adjust` leaves alone must load with its default.
    auto readable = [&](std::string what, std::function<void(std::vector<NrbfMember>&)> change, auto adjust) {
        UserData expected;
        adjust(expected);
        cases.push_back({std::move(what), foreignFile(change), expected});
    };
    readable(
        "member missing",
        [](auto& m) {
            // HighScore stands at index 1, so erasing index 2 leaves it in place for the lookup by
            // name.
            m.erase(m.begin() + 2);
            memberNamed(m, "HighScore").Value = std::int32_t{77};
        },
        [](UserData& u) { u.HighScore = 77; });
    readable(
        "Int32 member as Int16, Int64 and Byte",
        [](auto& m) {
            memberNamed(m, "HighScore").Value = std::int16_t{77};
            memberNamed(m, "TotalCount").Value = std::int64_t{1234};
            // 200 is above 127, so this also shows that a Byte is read as unsigned.
            memberNamed(m, "GemCount").Value = std::uint8_t{200};
        },
        [](UserData& u) { u.HighScore = 77, u.TotalCount = 1234, u.GemCount = 200; });
    readable(
        "Int64 members at both ends of the Int32 range",
        [](auto& m) {
            memberNamed(m, "GemCount").Value = std::int64_t{std::numeric_limits<std::int32_t>::min()};
            memberNamed(m, "TotalCount").Value = std::int64_t{std::numeric_limits<std::int32_t>::max()};
        },
        [](UserData& u) {
            u.GemCount = std::numeric_limits<std::int32_t>::min();
            u.TotalCount = std::numeric_limits<std::int32_t>::max();
        });
    readable(
        "Boolean member as Byte 2 and Int32 0",
        [](auto& m) {
            memberNamed(m, "IsGameRated").Value = std::uint8_t{2};
            memberNamed(m, "IsAudioOn").Value = std::int32_t{0};
        },
        [](UserData& u) { u.IsGameRated = true, u.IsAudioOn = false; });
    readable(
        "renamed member and members of a newer version",
        [](auto& m) {
            memberNamed(m, "HighScore").Name = "Highscore";
            // Names the record does not know, here with a string and a date, are passed over: the
            // file still counts as readable.
            m.push_back({"PlayerName", std::string("Ada")});
            m.push_back({"LastPlayed", NrbfDateTime{42}});
        },
        [](UserData&) {});
    auto boolean2 = foreignFile([](auto&) {});
    // A typed bool cannot hold 2, so the byte is put into the finished file. Its offset is valid
    // because no member was changed.
    boolean2[valueOffset(boolean2.size(), "IsShopPromptSeen")] = 2;
    cases.push_back({"Boolean byte 2", boolean2, [] {
                         UserData u;
                         u.IsShopPromptSeen = true;
                         return u;
                     }()});

    // Cut down to 32 bits, this value would become 0. It makes the whole file unreadable instead
    // of giving one wrong number.
    cases.push_back({"Int64 above the Int32 range",
                     foreignFile([](auto& m) { memberNamed(m, "TotalCount").Value = std::int64_t{1} << 40; }),
                     std::nullopt});
    cases.push_back({"Int64 just below the Int32 range", foreignFile([](auto& m) {
                         // This is -2147483649, one past the value that still loads in the case
                         // further up, so the limit is exact.
                         memberNamed(m, "GemCount").Value = std::int64_t{std::numeric_limits<std::int32_t>::min()} - 1;
                     }),
                     std::nullopt});
    cases.push_back({"string for an Int32",
                     foreignFile([](auto& m) { memberNamed(m, "GemCount").Value = std::string("9"); }), std::nullopt});
    cases.push_back({"empty", {}, std::nullopt});
    cases.push_back({"garbage", {'h', 'e', 'l', 'l', 'o', '\n'}, std::nullopt});
    auto otherClass = expectedNewRecordBytes();
    // 84 bytes lead up to the class record, 6 start it and 7 spell `vorlix.`, which makes offset
    // 97, the U.
    otherClass[17 + 6 + 61 + 6 + 7] = 'X'; // "vorlix.XserData", after the header and the library
    cases.push_back({"another class", otherClass, std::nullopt});
    const auto whole = expectedNewRecordBytes();
    // Every prefix from 1 to 439 bytes; the empty file has its own case above. The longest lacks
    // only the end mark and must still be refused.
    for (std::size_t cut = 1; cut < whole.size(); ++cut) {
        cases.push_back({"cut at " + std::to_string(cut),
                         std::vector<std::uint8_t>(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(cut)),
                         std::nullopt});
    }

    // The clock is not moved on, so the time in the name of each copy is known beforehand.
    FakeClock clock;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A copy from the case before would be counted again, and with the clock standing still
        // the next one would want the same name.
        for (const auto& copy : copiesIn(folder)) fs::remove(copy);
        writeBytes(url, c.bytes);
        LogCapture capture;
        const Loaded loaded = load();
        ASSERT_EQ(loaded.calls, 1);
        EXPECT_FALSE(loaded.isFirstLoad);
        ASSERT_TRUE(loaded.data);
        EXPECT_EQ(*loaded.data, c.expected.value_or(UserData{}));
        if (c.expected) {
            EXPECT_TRUE(capture.Lines().empty());
        } else {
            ASSERT_EQ(capture.Lines().size(), 1u);
            // `rfind` with position 0 tests for a prefix. The text has to match the logged one
            // letter by letter, so the two change together.
            EXPECT_EQ(capture.Lines()[0].rfind("DataIOController: derialization execption encountered: ", 0), 0u)
                << capture.Lines()[0];
        }
        EXPECT_EQ(readBytes(url), c.bytes) << "loading changes nothing";

        capture.Clear();
        // The first save makes the copy, not the load. The test's clock is passed in for the
        // copy's name.
        ASSERT_TRUE(io.Save(url, withScores, {}, clock));
        // This load reads the new file and must log nothing, or the line counts below would be
        // off.
        EXPECT_EQ(load().data->HighScore, 77);
        const auto copies = copiesIn(folder);
        if (c.expected) {
            EXPECT_TRUE(copies.empty());
            EXPECT_TRUE(capture.Lines().empty());
        } else {
            ASSERT_EQ(copies.size(), 1u);
            EXPECT_EQ(copies[0].filename(), "user-data.unreadable-20200101-120000");
            EXPECT_EQ(readBytes(copies[0].string()), c.bytes) << "the copy holds the file as it was";
            ASSERT_EQ(capture.Lines().size(), 1u);
            EXPECT_EQ(capture.Lines()[0],
                      "DataIOController: " + url + " could not be read; it is kept as " + copies[0].string());
        }
    }
}

TEST_F(DataIOControllerTest, OnlyTheNewestThreeUnreadableFilesAreKept) {
    FakeClock clock;
    for (int i = 0; i < 5; ++i) {
        // The contents run from `x0` to `x4`, so the survivors can be told apart. Two such bytes
        // are no valid record, so each save sets one file aside.
        writeBytes(url, {'x', static_cast<std::uint8_t>('0' + i)});
        load();
        ASSERT_TRUE(io.Save(url, UserData{}, {}, clock));
        // Moves the time on, so that no two copies bear the same one.
        clock.Advance(1);
    }
    std::vector<std::string> kept;
    for (const auto& copy : copiesIn(folder)) {
        const auto bytes = readBytes(copy.string());
        kept.emplace_back(bytes.begin(), bytes.end());
    }
    // A folder is listed in no fixed order.
    std::sort(kept.begin(), kept.end());
    EXPECT_EQ(kept, (std::vector<std::string>{"x2", "x3", "x4"}));
}

// Only a regular file of sane size is read: anything else gives a new record at once, and is
// set aside by the first save, which then writes a real file.
TEST_F(DataIOControllerTest, FoldersFifosDevicesAndHugeFilesAreNotReadAndAreSetAsideBeforeTheFirstSave) {
    struct Case {
        const char* what;
        std::function<void(const std::string&)> make;
        const char* logged;
    };
    // The folder is not empty, so a file cannot simply take its place. A FIFO without a writer
    // blocks a plain open for reading, so a load that tried it would hang the test.
    const Case cases[] = {
        {"a folder", [](const std::string& at) { fs::create_directories(fs::path(at) / "inside"); }, "is a folder"},
        {"a FIFO", [](const std::string& at) { ASSERT_EQ(::mkfifo(at.c_str(), 0600), 0); }, "is a FIFO"},
        {"a link to a FIFO",
         [](const std::string& at) {
             // The link's target `pipe` is relative to the link's own folder. A failed ASSERT here
             // ends only the lambda, not the test.
             ASSERT_EQ(::mkfifo((fs::path(at).parent_path() / "pipe").c_str(), 0600), 0);
             fs::create_symlink("pipe", at);
         },
         "is a FIFO"},
        {"a file of 64 KiB and one byte",
         [](const std::string& at) {
             // One byte over the limit. The expected log line speaks of the size, so the file is
             // refused for that and not for its contents.
             writeBytes(at, std::vector<std::uint8_t>(DataIOController::MAX_FILE_BYTES + 1, 0));
         },
         "larger than 65536 bytes"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::error_code ignored;
        // Clears the copy and the pipe of the case before, so that the count of copies at the end
        // is this case's own.
        fs::remove_all(folder, ignored);
        fs::create_directories(folder);
        c.make(url);
        LogCapture capture;
        const Loaded loaded = load();
        EXPECT_EQ(*loaded.data, UserData{});
        ASSERT_EQ(capture.Lines().size(), 1u);
        EXPECT_NE(capture.Lines()[0].find(c.logged), std::string::npos) << capture.Lines()[0];

        UserData saved;
        saved.HighScore = 5;
        ASSERT_TRUE(io.Save(url, saved));
        // `symlink_status` looks at the path itself, so a link left in place would fail here. A
        // link to a FIFO gives way to a real file, while the link to a saved file in the next test
        // stays.
        EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(url)));
        EXPECT_EQ(*load().data, saved);
        EXPECT_EQ(copiesIn(folder).size(), 1u);
    }
}

TEST_F(DataIOControllerTest, ASymbolicLinkIsWrittenThroughAndStaysALink) {
    const fs::path elsewhere = folder / "synced";
    fs::create_directories(elsewhere);
    ASSERT_TRUE(io.Save((elsewhere / "real-save").string(), UserData{}));
    fs::create_symlink("synced/real-save", url);
    UserData saved;
    saved.TotalCount = 99;
    ASSERT_TRUE(io.Save(url, saved));
    // A new file renamed over `url` would replace the link and leave its target with the old
    // record; these checks rule that out.
    EXPECT_TRUE(fs::is_symlink(url));
    EXPECT_EQ(fs::read_symlink(url), "synced/real-save");
    EXPECT_EQ(readBytes((elsewhere / "real-save").string()), DataIOController::Encode(saved));
    EXPECT_EQ(load().data->TotalCount, 99);
}

TEST_F(DataIOControllerTest, ASaveThatFailsHalfWayKeepsThePreviousFileWhole) {
    UserData old;
    old.HighScore = 17;
    ASSERT_TRUE(io.Save(url, old));
    const auto before = readBytes(url);

    UserData next = old;
    next.HighScore = 18;
    LogCapture capture;
    // Starts as true, so that the false expected below has to come from Save.
    bool saved = true;
    int callbacks = 0;
    {
        // The limit holds only inside this block. 100 of 440 bytes fit, so the write breaks off
        // part-way, and the checks afterwards run without the limit.
        test::FileSizeLimit limit(100); // the record is 440 bytes
        saved = io.Save(url, next, [&](const UserData&) { ++callbacks; });
    }
    EXPECT_FALSE(saved);
    // The callback stands for a finished save, so a failed one does not call it.
    EXPECT_EQ(callbacks, 0);
    EXPECT_EQ(readBytes(url), before);
    ASSERT_EQ(capture.Lines().size(), 1u);
    EXPECT_NE(capture.Lines()[0].find("could not save"), std::string::npos) << capture.Lines()[0];
    EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator{}), 1)
        << "the temporary file must be removed";
    EXPECT_EQ(load().data->HighScore, 17);
}

TEST_F(DataIOControllerTest, ASaveIntoAMissingFolderFailsWithOneLogLine) {
    LogCapture capture;
    // Save does not create the parent folder; it reports the failure by its result and the log.
    EXPECT_FALSE(io.Save((folder / "gone" / "user-data").string(), UserData{}));
    EXPECT_EQ(capture.Lines().size(), 1u);
}

} // namespace
} // namespace vorlix

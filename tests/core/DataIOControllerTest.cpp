#include "core/data/DataIOController.hpp"

#include "platform/system/Debug.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <sys/resource.h>

namespace vorlix {
namespace {

namespace fs = std::filesystem;

class DataIOControllerTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "vorlix-dataio-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        folder = pattern;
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

    struct Loaded {
        std::shared_ptr<UserData> data;
        bool isFirstLoad = false;
        int calls = 0;
    };
    Loaded load() const {
        Loaded result;
        DataIOController::Load(url, [&](std::shared_ptr<UserData> data, bool isFirstLoad) {
            result.data = std::move(data);
            result.isFirstLoad = isFirstLoad;
            ++result.calls;
        });
        return result;
    }

    fs::path folder;
    std::string url;
};

void append(std::vector<std::uint8_t>& out, std::initializer_list<std::uint8_t> bytes) { out.insert(out.end(), bytes); }
void appendText(std::vector<std::uint8_t>& out, std::string_view text) { out.insert(out.end(), text.begin(), text.end()); }

// The bytes .NET's binary formatter writes for a new vorlix.UserData, laid out by hand.
std::vector<std::uint8_t> expectedNewRecordBytes() {
    std::vector<std::uint8_t> b;
    // Serialization header: type 0, root id 1, header id -1, version 1.0.
    append(b, {0x00, 0x01, 0x00, 0x00, 0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00});
    // Binary library: type 12, id 2, name of 61 (0x3D) bytes.
    append(b, {0x0C, 0x02, 0x00, 0x00, 0x00, 0x3D});
    appendText(b, "vorlix, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null");
    // Class with members and types: type 5, object id 1, class name (15 bytes), 17 members.
    append(b, {0x05, 0x01, 0x00, 0x00, 0x00, 0x0F});
    appendText(b, "vorlix.UserData");
    append(b, {0x11, 0x00, 0x00, 0x00});
    append(b, {0x0B}), appendText(b, "IsFirstPlay");
    append(b, {0x09}), appendText(b, "HighScore");
    append(b, {0x0A}), appendText(b, "TotalCount");
    append(b, {0x08}), appendText(b, "GemCount");
    append(b, {0x0E}), appendText(b, "SlowSpeedCount");
    append(b, {0x11}), appendText(b, "IncreaseSizeCount");
    append(b, {0x0E}), appendText(b, "PrecisionCount");
    append(b, {0x0F}), appendText(b, "CurrentLocation");
    append(b, {0x10}), appendText(b, "UnlockedLocation");
    append(b, {0x09}), appendText(b, "IsAudioOn");
    append(b, {0x0B}), appendText(b, "IsGameRated");
    append(b, {0x08}), appendText(b, "IsAdFree");
    append(b, {0x17}), appendText(b, "IsBasicInstructionsSeen");
    append(b, {0x19}), appendText(b, "IsPowerUpInstructionsSeen");
    append(b, {0x0D}), appendText(b, "IsRateCTASeen");
    append(b, {0x0F}), appendText(b, "IsMapPromptSeen");
    append(b, {0x10}), appendText(b, "IsShopPromptSeen");
    // 17 binary types: all primitive.
    append(b, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
    // Primitive types: Boolean, eight Int32, eight Boolean.
    append(b, {1, 8, 8, 8, 8, 8, 8, 8, 8, 1, 1, 1, 1, 1, 1, 1, 1});
    // Library id 2.
    append(b, {0x02, 0x00, 0x00, 0x00});
    // Values: true, 0, 0, 0, 3, 3, 3, 0, 0, true, then seven false.
    append(b, {0x01});
    append(b, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
    append(b, {3, 0, 0, 0, 3, 0, 0, 0, 3, 0, 0, 0});
    append(b, {0, 0, 0, 0, 0, 0, 0, 0});
    append(b, {0x01, 0, 0, 0, 0, 0, 0, 0});
    // Message end.
    append(b, {0x0B});
    return b;
}

TEST_F(DataIOControllerTest, ANewRecordIsWrittenInTheDotNetLayoutByteForByte) {
    ASSERT_TRUE(DataIOController::Save(url, UserData{}));
    const auto written = readBytes(url);
    const auto expected = expectedNewRecordBytes();
    ASSERT_EQ(written.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        ASSERT_EQ(written[i], expected[i]) << "at byte " << i;
    }
}

TEST_F(DataIOControllerTest, AFileInTheDotNetLayoutLoadsAsTheRecordItHolds) {
    auto bytes = expectedNewRecordBytes();
    const std::size_t valuesStart = bytes.size() - 1 - (1 + 8 * 4 + 8);
    bytes[valuesStart + 1] = 0x2A; // the low byte of HighScore, right after IsFirstPlay
    writeBytes(url, bytes);
    const Loaded loaded = load();
    ASSERT_TRUE(loaded.data);
    EXPECT_FALSE(loaded.isFirstLoad);
    UserData expected;
    expected.HighScore = 42;
    EXPECT_EQ(*loaded.data, expected);
}

TEST_F(DataIOControllerTest, SaveThenLoadGivesARecordEqualInEveryMember) {
    UserData data;
    data.IsFirstPlay = false;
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
    ASSERT_TRUE(DataIOController::Save(url, data, [&](const UserData& saved) {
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
    EXPECT_TRUE(loaded.isFirstLoad);
    ASSERT_TRUE(loaded.data);
    EXPECT_EQ(*loaded.data, UserData{});
    EXPECT_TRUE(capture.Lines().empty());
}

TEST_F(DataIOControllerTest, DamagedFilesGiveANewRecordAndTheWarning) {
    std::vector<std::pair<std::string, std::vector<std::uint8_t>>> files;
    files.emplace_back("zero bytes", std::vector<std::uint8_t>{});
    files.emplace_back("text", std::vector<std::uint8_t>{'h', 'e', 'l', 'l', 'o', '\n'});
    auto otherClass = expectedNewRecordBytes();
    otherClass[0x11 + 6 + 61 + 6 + 7] = 'X'; // "vorlix.XserData"
    files.emplace_back("another class", otherClass);
    const auto whole = expectedNewRecordBytes();
    for (std::size_t cut = 1; cut < whole.size(); ++cut) {
        files.emplace_back("cut at " + std::to_string(cut), std::vector<std::uint8_t>(whole.begin(), whole.begin() + cut));
    }

    for (const auto& [what, bytes] : files) {
        writeBytes(url, bytes);
        LogCapture capture;
        const Loaded loaded = load();
        EXPECT_EQ(loaded.calls, 1) << what;
        EXPECT_FALSE(loaded.isFirstLoad) << what;
        ASSERT_TRUE(loaded.data) << what;
        EXPECT_EQ(*loaded.data, UserData{}) << what;
        ASSERT_EQ(capture.Lines().size(), 1u) << what;
        EXPECT_EQ(capture.Lines()[0].rfind("DataIOController: derialization execption encountered: ", 0), 0u)
            << what << ": " << capture.Lines()[0];
        EXPECT_EQ(readBytes(url), bytes) << what << ": the damaged file stays until the next save";
    }
}

TEST_F(DataIOControllerTest, AFileMissingAMemberIsDamaged) {
    // A record of the right class whose last member is renamed: .NET would refuse it too.
    auto bytes = expectedNewRecordBytes();
    const std::string last = "IsShopPromptSeen";
    auto at = std::search(bytes.begin(), bytes.end(), last.begin(), last.end());
    ASSERT_NE(at, bytes.end());
    *(at + 2) = 'u'; // "IsuhopPromptSeen"
    writeBytes(url, bytes);
    LogCapture capture;
    const Loaded loaded = load();
    EXPECT_EQ(*loaded.data, UserData{});
    EXPECT_TRUE(capture.Contains("member \"IsShopPromptSeen\" is missing"));
}

// A full disk part-way through the write: RLIMIT_FSIZE makes write() fail with EFBIG once the
// file would pass the limit, even for root.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        previousHandler = std::signal(SIGXFSZ, SIG_IGN);
        ::getrlimit(RLIMIT_FSIZE, &previous);
        rlimit limit = previous;
        limit.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit() {
        ::setrlimit(RLIMIT_FSIZE, &previous);
        std::signal(SIGXFSZ, previousHandler);
    }

private:
    rlimit previous{};
    void (*previousHandler)(int);
};

TEST_F(DataIOControllerTest, ASaveThatFailsHalfWayKeepsThePreviousFileWhole) {
    UserData old;
    old.HighScore = 17;
    ASSERT_TRUE(DataIOController::Save(url, old));
    const auto before = readBytes(url);

    UserData next = old;
    next.HighScore = 18;
    LogCapture capture;
    bool saved = true;
    int callbacks = 0;
    {
        FileSizeLimit limit(100); // the record is 440 bytes
        saved = DataIOController::Save(url, next, [&](const UserData&) { ++callbacks; });
    }
    EXPECT_FALSE(saved);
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
    EXPECT_FALSE(DataIOController::Save((folder / "gone" / "user-data").string(), UserData{}));
    EXPECT_EQ(capture.Lines().size(), 1u);
}

} // namespace
} // namespace vorlix

/*
 * Tests the time values the game stores and the clocks that supply them. DateTime holds a tick
 * count and a kind, and ToBinary packs both into one 64-bit number; a local time is stored as its
 * UTC instant, so it can be read back in another zone. Timestamp puts that number into a
 * SettingsStore as decimal text and falls back to a default when it cannot be read. The clock test
 * shows that a fake clock affects one engine and no other.
 */
#include "platform/system/DateTime.hpp"
#include "engine/scene/Engine.hpp"
#include "engine/testing/FakeClock.hpp"
#include "engine/testing/LogCapture.hpp"
#include "platform/system/Clock.hpp"
#include "platform/system/Debug.hpp"
#include "platform/system/SettingsStore.hpp"
#include "platform/system/Timestamp.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <optional>
#include <string>

namespace vorlix {
namespace {

// Sets TZ for one test and puts the previous value back. Zones are POSIX rule strings, so
// the tests need no time-zone database.
class TimeZone {
public:
    // The old value is copied because setenv may invalidate the pointer from getenv. tzset makes
    // the C library take up the new zone.
    explicit TimeZone(const char* zone) {
        if (const char* old = std::getenv("TZ")) previous = old;
        ::setenv("TZ", zone, 1);
        ::tzset();
    }
    ~TimeZone() {
        if (previous) ::setenv("TZ", previous->c_str(), 1);
        else ::unsetenv("TZ");
        ::tzset();
    }

private:
    // Empty when TZ was not set, so that the destructor removes the variable instead of setting it
    // to an empty text.
    std::optional<std::string> previous;
};

// 737424 days from 0001-01-01 to this date, times 864000000000 ticks a day; a tick is a
// ten-millionth of a second.
constexpr std::int64_t JAN_1_2020_TICKS = 637134336000000000;
// The same ticks with the top bit set, which marks a local time: -9223372036854775808 +
// 637134336000000000.
constexpr std::int64_t JAN_1_2020_UTC_STORED_LOCAL = -8586237700854775808;

TEST(DateTime, MidnightOfNewYear2020LocalInUtcIsStoredAsTheDocumentedText) {
    TimeZone zone("UTC0");
    const DateTime local = DateTime::FromCalendar(2020, 1, 1, 0, 0, 0, DateTimeKind::Local);
    EXPECT_EQ(local.Ticks(), JAN_1_2020_TICKS);
    EXPECT_EQ(local.ToBinary(), JAN_1_2020_UTC_STORED_LOCAL);
    EXPECT_EQ(local.ToBinaryText(), "-8586237700854775808");

    const auto back = DateTime::FromBinary(local.ToBinary());
    ASSERT_TRUE(back);
    EXPECT_EQ(back->Kind(), DateTimeKind::Local);
    EXPECT_EQ(back->Ticks(), JAN_1_2020_TICKS);
}

TEST(DateTime, TheSameInstantInAnotherZoneStoresTheSameValue) {
    // In a POSIX zone string the number is what to add to local time to get UTC, so CET-1 is one
    // hour ahead. For EST5, 19:00 on 31 December plus 5 hours is midnight UTC.
    struct Case {
        const char* zone;
        int year, month, day, hour, minute;
    };
    // Each is 2020-01-01 00:00 UTC as a local wall clock shows it.
    const Case cases[] = {
        {"CET-1CEST,M3.5.0,M10.5.0/3", 2020, 1, 1, 1, 0},
        {"CET-1", 2020, 1, 1, 1, 0}, // no summer time at all
        {"EST5EDT,M3.2.0,M11.1.0", 2019, 12, 31, 19, 0},
        {"IST-5:30", 2020, 1, 1, 5, 30},
    };
    for (const auto& c : cases) {
        TimeZone zone(c.zone);
        const DateTime local = DateTime::FromCalendar(c.year, c.month, c.day, c.hour, c.minute, 0, DateTimeKind::Local);
        EXPECT_EQ(local.ToBinary(), JAN_1_2020_UTC_STORED_LOCAL) << c.zone;
        EXPECT_EQ(local.ToUniversalTime().Ticks(), JAN_1_2020_TICKS) << c.zone;
    }
    // Read back in another zone, a stored local time becomes that zone's wall clock.
    TimeZone zone("EST5EDT,M3.2.0,M11.1.0");
    const auto read = DateTime::FromBinary(JAN_1_2020_UTC_STORED_LOCAL);
    ASSERT_TRUE(read);
    // The time read back is Local and the expected one has no kind, so the tick counts are
    // compared.
    EXPECT_EQ(read->Ticks(), DateTime::FromCalendar(2019, 12, 31, 19, 0, 0).Ticks());
}

TEST(DateTime, SummerTimeUsesTheOffsetInForceAtThatDate) {
    TimeZone zone("CET-1CEST,M3.5.0,M10.5.0/3");
    // In July this zone is two hours ahead, so 14:00 is 12:00 UTC; the January offset of one hour
    // would give 13:00.
    const DateTime summer = DateTime::FromCalendar(2020, 7, 1, 14, 0, 0, DateTimeKind::Local);
    EXPECT_EQ(summer.ToUniversalTime().Ticks(), DateTime::FromCalendar(2020, 7, 1, 12, 0, 0).Ticks());
    const DateTime utc = DateTime::FromCalendar(2020, 7, 1, 12, 0, 0, DateTimeKind::Utc);
    EXPECT_EQ(utc.ToLocalTime().Ticks(), summer.Ticks());
    EXPECT_EQ(DateTime::FromBinary(summer.ToBinary())->Ticks(), summer.Ticks());
}

TEST(DateTime, UtcAndUnspecifiedKeepTheirTicksAndKindInTheStoredForm) {
    const DateTime utc(JAN_1_2020_TICKS + 1, DateTimeKind::Utc);
    // Bit 62 marks UTC. The odd single tick would be lost if the value were rounded to anything
    // coarser.
    EXPECT_EQ(utc.ToBinary(), (std::int64_t{1} << 62) | (JAN_1_2020_TICKS + 1));
    EXPECT_EQ(DateTime::FromBinary(utc.ToBinary())->Kind(), DateTimeKind::Utc);
    EXPECT_EQ(DateTime::FromBinary(utc.ToBinary())->Ticks(), JAN_1_2020_TICKS + 1);

    // Without a kind no bit is set, and the stored number is the tick count itself.
    const DateTime plain(12345);
    EXPECT_EQ(plain.ToBinary(), 12345);
    EXPECT_EQ(DateTime::FromBinary(12345)->Kind(), DateTimeKind::Unspecified);
}

TEST(DateTime, LocalTimesWhoseUtcInstantIsBeforeYearOneStillRoundTrip) {
    TimeZone zone("JST-9");
    // One minute after the start of the calendar. Nine hours earlier in UTC is 32340 seconds
    // before tick 0, so the instant to store is negative.
    const DateTime early(60 * DateTime::TICKS_PER_SECOND, DateTimeKind::Local); // 0001-01-01 00:01 local
    const auto back = DateTime::FromBinary(early.ToBinary());
    ASSERT_TRUE(back);
    EXPECT_EQ(back->Ticks(), early.Ticks());
}

TEST(DateTime, StoredFormsOutsideTheCalendarAreRefused) {
    EXPECT_FALSE(DateTime::FromBinary(DateTime::MAX_TICKS + 1));
    // The UTC mark with the 62 lower bits all set, which makes 9223372036854775807. The limit
    // applies to the ticks after the mark is taken off.
    EXPECT_FALSE(DateTime::FromBinary((std::int64_t{1} << 62) | 0x3FFF'FFFF'FFFF'FFFFll));
    EXPECT_TRUE(DateTime::FromBinary(DateTime::MAX_TICKS));
}

TEST(DateTime, StoredTextIsPlainDecimalDigitsWithAnOptionalMinus) {
    // Parsing checks only the form and the 64-bit range: 9223372036854775807 passes here although
    // FromBinary refuses it, and one more overflows and gives nothing.
    const std::pair<const char*, std::optional<std::int64_t>> cases[] = {
        {"0", 0},
        {"-8586237700854775808", JAN_1_2020_UTC_STORED_LOCAL},
        {"9223372036854775807", 9223372036854775807},
        {"9223372036854775808", std::nullopt},
        {"", std::nullopt},
        {"+5", std::nullopt},
        {" 5", std::nullopt},
        {"5 ", std::nullopt},
        {"12a", std::nullopt},
        {"0x10", std::nullopt},
    };
    for (const auto& [text, expected] : cases) EXPECT_EQ(DateTime::ParseBinaryText(text), expected) << text;
}

TEST(DateTime, SubtractionGivesSecondsFromTheTickCounts) {
    const DateTime a = DateTime::FromCalendar(2020, 1, 1, 0, 0, 0, DateTimeKind::Local);
    EXPECT_DOUBLE_EQ(a.AddSeconds(1201) - a, 1201.0);
    EXPECT_DOUBLE_EQ(a - a.AddSeconds(0.5), -0.5);
    // The left side is Local and the right side has no kind, so equality looks at the ticks only.
    EXPECT_EQ(a.AddSeconds(60), DateTime::FromCalendar(2020, 1, 1, 0, 1, 0));
    // 1e-7 seconds is exactly one tick, the smallest step there is.
    EXPECT_LT(a, a.AddSeconds(1e-7));
    EXPECT_EQ(a.ToString(), "2020-01-01 00:00:00");
    // The fraction appears only when it is not zero, and then with seven digits, one tick being
    // the last.
    EXPECT_EQ(a.AddSeconds(1.5).ToString(), "2020-01-01 00:00:01.5000000");
}

TEST(Clock, NowIsLocalAndAFakeClockDrivesOnlyTheEngineItIsGiven) {
    Engine driven;
    Engine other;
    EXPECT_EQ(Clock::Of(driven).Now().Kind(), DateTimeKind::Local);
    const DateTime start = DateTime::FromCalendar(2021, 6, 1, 9, 30, 0, DateTimeKind::Local);
    FakeClock fake(start);
    EXPECT_EQ(fake.Now(), start);
    fake.Drive(driven);
    EXPECT_EQ(Clock::Of(driven).Now(), start);
    // The engine follows the fake clock as it moves; Drive is not needed again.
    fake.Advance(1201);
    EXPECT_DOUBLE_EQ(Clock::Of(driven).Now() - start, 1201.0);
    // The fake time lies in 2021, so any time after 2024 must come from the device.
    EXPECT_GT(Clock::Of(other).Now(), DateTime::FromCalendar(2024, 1, 1)) << "another engine keeps the device's";
    EXPECT_GT(Clock::System().Now(), DateTime::FromCalendar(2024, 1, 1));
    Clock::Of(driven).SetSource(nullptr);
    EXPECT_GT(Clock::Of(driven).Now(), DateTime::FromCalendar(2024, 1, 1)) << "the device's again";
}

// Gives each test a folder of its own, so the settings file does not exist until a test writes it.
class TimestampTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (std::filesystem::temp_directory_path() / "vorlix-ts-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        folder = pattern;
    }
    void TearDown() override { std::filesystem::remove_all(folder); }
    std::filesystem::path folder;
};

TEST_F(TimestampTest, AnAbsentKeyOrZeroGivesTheDefault) {
    SettingsStore store(folder / "settings.json");
    const DateTime fallback = DateTime::FromCalendar(2022, 2, 2, 2, 2, 2, DateTimeKind::Local);
    EXPECT_EQ(Timestamp::Read(store, "timeLastGemsRewarded", fallback).Ticks(), fallback.Ticks());
    // A stored "0" counts as no time at all, not as the first tick of the calendar.
    store.SetString("timeLastGemsRewarded", "0");
    EXPECT_EQ(Timestamp::Read(store, "timeLastGemsRewarded", fallback).Ticks(), fallback.Ticks());
}

TEST_F(TimestampTest, AWrittenTimeReadsBackAsTheSameLocalTime) {
    TimeZone zone("UTC0");
    SettingsStore store(folder / "settings.json");
    const DateTime time = DateTime::FromCalendar(2020, 1, 1, 0, 0, 0, DateTimeKind::Local);
    Timestamp::Write(store, "timeLastGemsRewarded", time);
    EXPECT_EQ(store.GetString("timeLastGemsRewarded"), "-8586237700854775808");
    // A second store opened on the same path, so the value has to come from the file. The default
    // would be a different time and would fail the checks.
    const DateTime read = Timestamp::Read(SettingsStore(folder / "settings.json"), "timeLastGemsRewarded", DateTime());
    EXPECT_EQ(read.Ticks(), time.Ticks());
    EXPECT_EQ(read.Kind(), DateTimeKind::Local);
}

TEST_F(TimestampTest, TextThatIsNoStoredTimeGivesTheDefaultWithALogLine) {
    SettingsStore store(folder / "settings.json");
    const DateTime fallback(42);
    // The two ways to fail: text that is no number, and a number that parses but lies outside the
    // calendar. Each gives the default and one log line.
    for (const char* text : {"soon", "9223372036854775807"}) {
        store.SetString("t", text);
        LogCapture capture;
        EXPECT_EQ(Timestamp::Read(store, "t", fallback).Ticks(), 42) << text;
        EXPECT_EQ(capture.Lines().size(), 1u) << text;
    }
}

} // namespace
} // namespace vorlix

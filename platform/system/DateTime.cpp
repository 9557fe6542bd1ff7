/*
 * Converts date-times between calendar fields, ticks, local and UTC time, the 64-bit stored form
 * and text. Calendar arithmetic runs on day counts relative to 1970. Zone shifts go through the C
 * library in whole seconds, with the fraction of a second set aside and added back. ToBinary and
 * FromBinary use the same two shifts, so a local value's stored form depends on the zone rules in
 * force when it is made.
 */
#include "platform/system/DateTime.hpp"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <ctime>

namespace vorlix {

namespace {

constexpr std::uint64_t KIND_SHIFT = 62;
constexpr std::uint64_t TICKS_MASK = 0x3FFF'FFFF'FFFF'FFFFull;
// Tested alone when reading: kind bits 10 and 11 both have it set, so FromBinary takes either as
// local.
constexpr std::uint64_t LOCAL_MASK = 0x8000'0000'0000'0000ull;
// Local values whose UTC instant falls before year 1 store their ticks wrapped below this.
constexpr std::int64_t TICKS_CEILING = 0x4000'0000'0000'0000ll;
constexpr std::int64_t DAYS_FROM_YEAR_1_TO_1970 = 719'162;

// Rounds toward minus infinity where plain division truncates toward zero: floorDiv(-1, 10) is -1,
// not 0.
std::int64_t floorDiv(std::int64_t a, std::int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }

std::int64_t clampTicks(std::int64_t ticks) {
    return ticks < 0 ? 0 : ticks > DateTime::MAX_TICKS ? DateTime::MAX_TICKS : ticks;
}

// Days since 1970-01-01 of a proleptic Gregorian date, and back (H. Hinnant's algorithms).
std::int64_t daysFromCivil(std::int64_t y, unsigned m, unsigned d) {
    // Years start in March here, so January and February belong to the year before and a leap day
    // comes last.
    y -= m <= 2;
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const auto yoe = static_cast<unsigned>(y - era * 400);
    // The 153-based term gives the days before each month counted from March: 0 for March, 31 for
    // April, 61 for May.
    const unsigned doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // An era is 400 years or 146,097 days. For 1970-01-01, era is 4 and doe is 135,080, which add
    // up to 719,468, so the result is 0.
    return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

struct Civil {
    std::int64_t year;
    unsigned month;
    unsigned day;
};

Civil civilFromDays(std::int64_t z) {
    z += 719468;
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const auto doe = static_cast<unsigned>(z - era * 146097);
    // Removes the leap days before dividing by 365. The last term keeps the era's final day, doe
    // 146,096, in year 399 instead of 400.
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    const unsigned d = doy - (153 * mp + 2) / 5 + 1;
    // mp 0 to 9 are March to December; 10 and 11 are January and February, for which the return
    // adds the year back.
    const unsigned m = mp < 10 ? mp + 3 : mp - 9;
    return {static_cast<std::int64_t>(yoe) + era * 400 + (m <= 2), m, d};
}

// Wall-clock ticks of a broken-down time.
std::int64_t ticksOf(const std::tm& tm) {
    const std::int64_t days = daysFromCivil(static_cast<std::int64_t>(tm.tm_year) + 1900,
                                            static_cast<unsigned>(tm.tm_mon + 1), static_cast<unsigned>(tm.tm_mday));
    const std::int64_t seconds = days * 86'400 + tm.tm_hour * 3600 + tm.tm_min * 60 + tm.tm_sec;
    return DateTime::UNIX_EPOCH_TICKS + seconds * DateTime::TICKS_PER_SECOND;
}

// The local wall-clock ticks of a UTC instant under the current TZ rules.
std::int64_t utcToLocal(std::int64_t utcTicks) {
    const std::int64_t fromEpoch = utcTicks - DateTime::UNIX_EPOCH_TICKS;
    // Floor division keeps the fraction non-negative before 1970: one tick before the epoch is
    // second -1 with fraction 9,999,999.
    const std::int64_t seconds = floorDiv(fromEpoch, DateTime::TICKS_PER_SECOND);
    const std::int64_t fraction = fromEpoch - seconds * DateTime::TICKS_PER_SECOND;
    ::tzset(); // localtime_r need not notice a changed TZ by itself
    const auto t = static_cast<std::time_t>(seconds);
    std::tm tm{};
    if (::localtime_r(&t, &tm) == nullptr) return utcTicks;
    return ticksOf(tm) + fraction;
}

// The UTC ticks of a local wall-clock time under the current TZ rules. A time that a clock
// change skips or repeats gets whichever offset the C library chooses.
std::int64_t localToUtc(std::int64_t localTicks) {
    const std::int64_t fromEpoch = localTicks - DateTime::UNIX_EPOCH_TICKS;
    const std::int64_t seconds = floorDiv(fromEpoch, DateTime::TICKS_PER_SECOND);
    const std::int64_t fraction = fromEpoch - seconds * DateTime::TICKS_PER_SECOND;
    const std::int64_t days = floorDiv(seconds, 86'400);
    const std::int64_t secondOfDay = seconds - days * 86'400;
    const Civil date = civilFromDays(days);
    std::tm tm{};
    tm.tm_year = static_cast<int>(date.year - 1900);
    tm.tm_mon = static_cast<int>(date.month) - 1;
    tm.tm_mday = static_cast<int>(date.day);
    tm.tm_hour = static_cast<int>(secondOfDay / 3600);
    tm.tm_min = static_cast<int>(secondOfDay / 60 % 60);
    tm.tm_sec = static_cast<int>(secondOfDay % 60);
    // Asks mktime to work out whether daylight saving applies; 0 would declare every time to be
    // standard time.
    tm.tm_isdst = -1;
    errno = 0;
    const std::time_t t = std::mktime(&tm);
    // -1 is also the proper answer for one second before the epoch, so it counts as a failure only
    // if errno, cleared above, was set. The ticks then pass through unshifted.
    if (t == static_cast<std::time_t>(-1) && errno != 0) return localTicks;
    return DateTime::UNIX_EPOCH_TICKS + static_cast<std::int64_t>(t) * DateTime::TICKS_PER_SECOND + fraction;
}

} // namespace

DateTime DateTime::FromCalendar(int year, int month, int day, int hour, int minute, int second, DateTimeKind kind) {
    const std::int64_t days = daysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day));
    const std::int64_t seconds = days * 86'400 + static_cast<std::int64_t>(hour) * 3600 + minute * 60 + second;
    return DateTime(UNIX_EPOCH_TICKS + seconds * TICKS_PER_SECOND, kind);
}

DateTime DateTime::ToUniversalTime() const {
    if (kind == DateTimeKind::Utc) return *this;
    return DateTime(clampTicks(localToUtc(ticks)), DateTimeKind::Utc);
}

DateTime DateTime::ToLocalTime() const {
    if (kind == DateTimeKind::Local) return *this;
    return DateTime(clampTicks(utcToLocal(ticks)), DateTimeKind::Local);
}

std::int64_t DateTime::ToBinary() const {
    if (kind == DateTimeKind::Local) {
        std::int64_t stored = localToUtc(ticks);
        // Early on 0001-01-01 east of Greenwich, the UTC instant is negative. One hour before year
        // 1, -36,000,000,000, is stored as 4,611,685,982,427,387,904, which leaves the kind bits
        // clear.
        if (stored < 0) stored += TICKS_CEILING;
        return static_cast<std::int64_t>(static_cast<std::uint64_t>(stored) | LOCAL_MASK);
    }
    return static_cast<std::int64_t>(static_cast<std::uint64_t>(ticks) |
                                     (static_cast<std::uint64_t>(kind) << KIND_SHIFT));
}

std::optional<DateTime> DateTime::FromBinary(std::int64_t value) {
    const auto bits = static_cast<std::uint64_t>(value);
    std::int64_t ticks = static_cast<std::int64_t>(bits & TICKS_MASK);
    if ((bits & LOCAL_MASK) != 0) {
        // Real ticks end at MAX_TICKS, far below the ceiling, so a value within a day of the
        // ceiling can only be a wrapped negative one.
        if (ticks > TICKS_CEILING - TICKS_PER_DAY) ticks -= TICKS_CEILING;
        std::int64_t local = utcToLocal(ticks);
        // A value stored under one zone can land just before year 1 in another; adding a day keeps
        // its time of day.
        if (local < 0) local += TICKS_PER_DAY;
        if (local < 0 || local > MAX_TICKS) return std::nullopt;
        return DateTime(local, DateTimeKind::Local);
    }
    if (ticks > MAX_TICKS) return std::nullopt;
    // Bit 63 is clear here, so the shift leaves 0 or 1: Unspecified or Utc.
    return DateTime(ticks, static_cast<DateTimeKind>(bits >> KIND_SHIFT));
}

std::string DateTime::ToBinaryText() const { return std::to_string(ToBinary()); }

std::optional<std::int64_t> DateTime::ParseBinaryText(std::string_view text) {
    if (text.empty() || text.front() == '+') return std::nullopt;
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The number must use up the whole text, so "12x" fails, as does a value beyond 64 bits.
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

DateTime DateTime::AddSeconds(double seconds) const {
    const double delta = std::round(seconds * static_cast<double>(TICKS_PER_SECOND));
    // Limits are checked before the cast, since converting a double too large for the integer is
    // undefined. Below them the sum stays within 64 bits and the constructor clamps it.
    if (delta >= static_cast<double>(MAX_TICKS)) return DateTime(MAX_TICKS, kind);
    if (delta <= -static_cast<double>(MAX_TICKS)) return DateTime(0, kind);
    return DateTime(ticks + static_cast<std::int64_t>(delta), kind);
}

std::string DateTime::ToString() const {
    const std::int64_t days = ticks / TICKS_PER_DAY;
    const std::int64_t ofDay = ticks % TICKS_PER_DAY;
    const Civil date = civilFromDays(days - DAYS_FROM_YEAR_1_TO_1970);
    const std::int64_t seconds = ofDay / TICKS_PER_SECOND;
    const std::int64_t fraction = ofDay % TICKS_PER_SECOND;
    char text[48];
    int length = std::snprintf(text, sizeof text, "%04lld-%02u-%02u %02lld:%02lld:%02lld",
                               static_cast<long long>(date.year), date.month, date.day,
                               static_cast<long long>(seconds / 3600), static_cast<long long>(seconds / 60 % 60),
                               static_cast<long long>(seconds % 60));
    if (fraction != 0 && length > 0) {
        // Padded to seven digits because the fraction counts ticks: 5 ticks print as ".0000005".
        std::snprintf(text + length, sizeof text - static_cast<std::size_t>(length), ".%07lld",
                      static_cast<long long>(fraction));
    }
    return text;
}

std::string DateTime::FileStamp() const {
    // Relies on ToString's fixed columns: "2024-03-05 06:07:08" becomes "20240305-060708", and any
    // fraction is left out.
    const std::string text = ToString();
    return text.substr(0, 4) + text.substr(5, 2) + text.substr(8, 2) + "-" + text.substr(11, 2) + text.substr(14, 2) +
           text.substr(17, 2);
}

} // namespace vorlix

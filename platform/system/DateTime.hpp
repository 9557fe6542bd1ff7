#pragma once

#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vorlix {

/// Whether a date-time is in UTC, in the device's local time, or neither said.
enum class DateTimeKind : std::uint8_t { Unspecified = 0, Utc = 1, Local = 2 };

/// A date and time of day as a count of 100-nanosecond ticks since 0001-01-01 00:00:00,
/// with a kind; its 64-bit stored form is that of .NET's DateTime.ToBinary, so stored values
/// are exchangeable with it. Local and UTC are converted with the C library's time-zone rules
/// (TZ), read anew at each conversion.
class DateTime {
public:
    static constexpr std::int64_t TICKS_PER_SECOND = 10'000'000;
    static constexpr std::int64_t TICKS_PER_DAY = TICKS_PER_SECOND * 86'400;
    /// Ticks of 9999-12-31 23:59:59.9999999, the last representable instant.
    static constexpr std::int64_t MAX_TICKS = 3'155'378'975'999'999'999;
    /// Ticks of 1970-01-01 00:00:00.
    static constexpr std::int64_t UNIX_EPOCH_TICKS = 621'355'968'000'000'000;

    constexpr DateTime() = default;
    /// `ticks` is clamped to [0, MAX_TICKS].
    constexpr explicit DateTime(std::int64_t tickCount, DateTimeKind dateKind = DateTimeKind::Unspecified)
        : ticks(tickCount < 0           ? 0
                : tickCount > MAX_TICKS ? MAX_TICKS
                                        : tickCount),
          kind(dateKind) {}

    /// From a calendar date and time of day (proleptic Gregorian); out-of-range fields are the
    /// caller's error and give a clamped value.
    static DateTime FromCalendar(int year, int month, int day, int hour = 0, int minute = 0, int second = 0,
                                 DateTimeKind kind = DateTimeKind::Unspecified);

    std::int64_t Ticks() const { return ticks; }
    DateTimeKind Kind() const { return kind; }

    /// The same instant in UTC; Unspecified is taken as local, as .NET does.
    DateTime ToUniversalTime() const;
    /// The same instant in local time; Unspecified is taken as UTC, as .NET does.
    DateTime ToLocalTime() const;

    /// The 64-bit stored form: the kind in bits 63 and 62, ticks below. A local value stores
    /// the ticks of the same instant in UTC, so its stored form is negative.
    std::int64_t ToBinary() const;
    /// The value of a stored form; a local one is turned back into local time with today's
    /// rules. nullopt when the ticks lie outside 0001-01-01 to 9999-12-31.
    static std::optional<DateTime> FromBinary(std::int64_t value);

    /// The stored form as decimal digits, with a leading minus sign when negative.
    std::string ToBinaryText() const;
    /// A stored form from its decimal text (optional minus sign and digits, nothing else, within
    /// 64 bits); nullopt for any other text.
    static std::optional<std::int64_t> ParseBinaryText(std::string_view text);

    /// Seconds from `earlier` to this, from the tick counts as they stand (the kind is not
    /// looked at, as in .NET).
    double SecondsSince(const DateTime& earlier) const {
        return static_cast<double>(ticks - earlier.ticks) / static_cast<double>(TICKS_PER_SECOND);
    }
    /// Seconds between two date-times (see SecondsSince).
    friend double operator-(const DateTime& later, const DateTime& earlier) { return later.SecondsSince(earlier); }

    /// A copy `seconds` later (earlier when negative).
    DateTime AddSeconds(double seconds) const;

    /// Comparison looks at the tick counts only, as .NET does.
    friend bool operator==(const DateTime& a, const DateTime& b) { return a.ticks == b.ticks; }
    friend std::strong_ordering operator<=>(const DateTime& a, const DateTime& b) { return a.ticks <=> b.ticks; }

    /// "YYYY-MM-DD HH:MM:SS" plus the fraction when there is one, for logs and tools.
    std::string ToString() const;
    /// "YYYYMMDD-HHMMSS", for the names of files kept beside others.
    std::string FileStamp() const;

private:
    std::int64_t ticks = 0;
    DateTimeKind kind = DateTimeKind::Unspecified;
};

} // namespace vorlix

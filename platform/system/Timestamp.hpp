#pragma once

#include "platform/system/DateTime.hpp"
#include "platform/system/SettingsStore.hpp"

#include <string_view>

namespace vorlix {

/// Date-times kept in the settings store as the decimal text of their 64-bit stored form
/// ("-8586237700854775808" for 2020-01-01 00:00 local in UTC).
class Timestamp {
public:
    /// The date-time under `key`; `defaultValue` when the key is absent or holds "0". A text
    /// that is not a stored date-time (the game never writes one) also gives the default, with
    /// a log line.
    static DateTime Read(const SettingsStore& store, std::string_view key, DateTime defaultValue);

    /// Stores `time` under `key`.
    static void Write(SettingsStore& store, std::string_view key, DateTime time);
};

} // namespace vorlix

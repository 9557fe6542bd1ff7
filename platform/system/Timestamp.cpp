/*
 * Turns date-times into text in the settings store and back; a read gives the caller's default for
 * text that does not parse, for zero and for a number that yields no date-time.
 */
#include "platform/system/Timestamp.hpp"

#include "platform/system/Debug.hpp"

namespace vorlix {

DateTime Timestamp::Read(const SettingsStore& store, std::string_view key, DateTime defaultValue) {
    // An absent key reads as "0", so it takes the default below without a log line.
    const std::string text = store.GetString(key, "0");
    const auto value = DateTime::ParseBinaryText(text);
    if (!value) {
        Debug::Log("Timestamp: \"" + text + "\" under " + std::string(key) +
                   " is not a stored date-time; using the default");
        return defaultValue;
    }
    if (*value == 0) return defaultValue;
    const auto time = DateTime::FromBinary(*value);
    if (!time) {
        Debug::Log("Timestamp: " + text + " under " + std::string(key) + " is outside the calendar; using the default");
        return defaultValue;
    }
    return *time;
}

void Timestamp::Write(SettingsStore& store, std::string_view key, DateTime time) {
    store.SetString(key, time.ToBinaryText());
}

} // namespace vorlix

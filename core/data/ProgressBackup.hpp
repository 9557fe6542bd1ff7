#pragma once

#include "core/data/UserData.hpp"
#include "platform/system/DateTime.hpp"
#include "platform/system/Result.hpp"
#include "platform/system/SettingsStore.hpp"

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace vorlix {

/// A backup of the player's progress that they can carry to another device: one file holding
/// the user-data file exactly as the game writes it and the settings store's file.
///
/// The file, version 1 (text lines end in "\n"; numbers are decimal without leading zeros):
///
///     vorlix progress backup        magic line
///     version 1                     a reader refuses a higher version: it may be laid out otherwise
///     crc32 1c291ca3                CRC-32 (zlib's, 8 lowercase hex digits) of every byte after this line
///     user-data 440                 the parts: name and length in bytes, each name once
///     settings.json 52
///                                   an empty line ends the list
///     <440 bytes><52 bytes>         the parts' bytes in list order, and then the end of the file
///
/// "user-data" (the MS-NRBF record) must be there; "settings.json" may be left out. A part of
/// another name (a later game's) is skipped, so adding one needs no new version. A file is
/// taken only when every rule holds and its save reads as the game reads its own
/// (DataIOController::Decode) and its settings as the store reads its file.
class ProgressBackup {
public:
    static constexpr std::string_view MAGIC = "vorlix progress backup";
    static constexpr int VERSION = 1;
    static constexpr std::string_view USER_DATA_PART = "user-data";
    static constexpr std::string_view SETTINGS_PART = "settings.json";
    static constexpr std::string_view FILE_PREFIX = "vorlix-progress-";
    static constexpr std::string_view FILE_EXTENSION = ".vorlix";
    /// The two files at their largest, and room for the lines: a larger file is refused unread.
    static constexpr std::size_t MAX_FILE_BYTES = 64 * 1024 + SettingsStore::MAX_FILE_BYTES + 4096;

    /// What a backup holds, checked.
    struct Contents {
        UserData User;
        /// The user-data file as the backup holds it.
        std::vector<std::uint8_t> SaveBytes;
        /// Whether the backup holds settings at all.
        bool HasSettings = false;
        SettingsStore::Contents Settings;
    };

    /// The backup of a save and a settings file's text.
    static std::vector<std::uint8_t> Write(std::span<const std::uint8_t> save, std::string_view settingsText);

    /// What the bytes hold, or why they are no backup this game can restore (a sentence part
    /// such as "is damaged: its checksum does not match").
    static Result<Contents> Read(std::span<const std::uint8_t> bytes);
    /// Read on the file at `path`; the reason names the file.
    static Result<Contents> ReadFile(const std::filesystem::path& path);

    /// "vorlix-progress-YYYYMMDD.vorlix" for the day of `now`.
    static std::string FileName(const DateTime& now);
    /// Whether `name` is such a file name.
    static bool IsFileName(std::string_view name);
};

} // namespace vorlix

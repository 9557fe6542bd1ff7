#pragma once

#include "core/data/ProgressBackup.hpp"
#include "core/data/UserData.hpp"

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace vorlix {

class Engine;

/// Backs up and restores the progress of one engine's game (ProgressBackup is the file). A
/// restore checks the backup first and changes nothing when it cannot be used; otherwise it
/// keeps the current files aside as NAME.before-restore-YYYYMMDD-HHMMSS in the data folder,
/// writes the restored save and settings atomically, and, while the game runs, puts the
/// restored progress into play at once.
class ProgressTransfer {
public:
    static constexpr std::string_view BEFORE_RESTORE = ".before-restore-";

    struct Backup {
        std::string Name; ///< ProgressBackup::FileName of today
        std::vector<std::uint8_t> Bytes;
    };
    /// The backup of the progress as it is now: the live record while the game runs (else the
    /// user-data file, or a first start's record), and the settings file.
    static Backup Make(Engine& engine);

    struct Outcome {
        bool Restored = false;
        /// One line for the player: what was restored, or why nothing was.
        std::string Line;
        UserData User;
        /// The copy of the user-data file kept from before (empty when there was none).
        std::filesystem::path KeptAs;
    };
    /// Restores the backup in `file`. A refusal is only told in Outcome::Line; a restore is also logged.
    static Outcome Restore(Engine& engine, const std::filesystem::path& file);
    static Outcome Restore(Engine& engine, const ProgressBackup::Contents& backup);

    /// "best 9, total 40, gems 26".
    static std::string Figures(const UserData& user);
    /// The newest backup file in `folder` (by time of change, then name), or an empty path.
    static std::filesystem::path Newest(const std::filesystem::path& folder);
};

} // namespace vorlix

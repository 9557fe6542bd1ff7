#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace vorlix {

/// Whole-file replacement that never leaves a damaged file behind: the bytes go to a temporary
/// file in the same folder, are flushed to the disk, and the temporary file is renamed over the
/// target. A crash, a kill or a full disk at any point leaves either the old file or the new one
/// (and, after a crash, perhaps a temporary file that RemoveTemporaries clears).
class AtomicFile {
public:
    /// Replaces the file at `path` with `bytes`. A symbolic link is written through: the file it
    /// leads to is replaced, beside itself, and the link stays. Returns nullopt on success, else
    /// what failed (the old file, if any, is then untouched and no temporary file is left).
    // NOLINTNEXTLINE(readability-inconsistent-declaration-parameter-name): the definition resolves it to `path`
    [[nodiscard]] static std::optional<std::string> Write(const std::filesystem::path& path,
                                                          std::span<const std::uint8_t> bytes);
    [[nodiscard]] static std::optional<std::string> Write(const std::filesystem::path& path, std::string_view text);

    /// What a write to `path` replaces: `path` itself, or where its chain of symbolic links ends
    /// (which need not exist yet). nullopt for a chain that loops or cannot be read.
    static std::optional<std::filesystem::path> Target(const std::filesystem::path& path);

    /// Removes the temporary files that writes into `folder` left when their process died
    /// mid-write. Only safe while no other process writes there (the data folder's lock is held).
    /// Returns how many were removed.
    static int RemoveTemporaries(const std::filesystem::path& folder);
};

} // namespace vorlix

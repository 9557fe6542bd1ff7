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
/// target. A crash, a kill or a full disk at any point leaves either the old file or the new one.
class AtomicFile {
public:
    /// Replaces the file at `path` with `bytes`. Returns nullopt on success, else what failed
    /// (the old file, if any, is then untouched and no temporary file is left).
    [[nodiscard]] static std::optional<std::string> Write(const std::filesystem::path& path,
                                                          std::span<const std::uint8_t> bytes);
    [[nodiscard]] static std::optional<std::string> Write(const std::filesystem::path& path, std::string_view text);
};

} // namespace vorlix

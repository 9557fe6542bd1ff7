#pragma once

#include "platform/system/Clock.hpp"
#include "platform/system/Result.hpp"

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
///
/// Only a regular file is ever replaced. The path is looked at anew at every write, down its
/// chain of symbolic links: a link is written through when it ends at a regular file (which
/// keeps its mode and owner) or at nothing yet, in a folder of this user; a link to anything
/// else (a device, a FIFO, a socket, a folder, a loop) and anything but a regular file at the
/// path itself is set aside (UnreadableFile, stamped by `clock`) and a new file takes its place.
/// The device or FIFO a link led to is never opened, renamed or replaced.
class AtomicFile {
public:
    /// Replaces the file at `path` with `bytes`. A failure says what failed (the old file, if
    /// any, is then untouched and no temporary file is left).
    // NOLINTNEXTLINE(readability-inconsistent-declaration-parameter-name): the definition resolves it to `path`
    static Status Write(const std::filesystem::path& path, std::span<const std::uint8_t> bytes,
                        const Clock& clock = Clock::System());
    static Status Write(const std::filesystem::path& path, std::string_view text, const Clock& clock = Clock::System());

    /// What a write to `path` would replace, when it may replace it: `path` itself, or where its
    /// chain of symbolic links ends (which need not exist yet). nullopt for a chain that loops or
    /// cannot be read.
    static std::optional<std::filesystem::path> Target(const std::filesystem::path& path);

    /// Removes the temporary files that writes into `folder` left when their process died
    /// mid-write. Only safe while no other process writes there (the data folder's lock is held).
    /// Returns how many were removed.
    static int RemoveTemporaries(const std::filesystem::path& folder);
};

} // namespace vorlix

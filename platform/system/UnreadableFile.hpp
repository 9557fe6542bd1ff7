#pragma once

#include "platform/system/Clock.hpp"
#include "platform/system/Result.hpp"

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <variant>

namespace vorlix {

/// Keeps a file that the game could not read, before anything writes over it: it is set aside
/// beside itself as NAME.unreadable-YYYYMMDD-HHMMSS (local time of the clock) for the first
/// copy and NAME.unreadable-YYYYMMDD-HHMMSS-N for the N-th, N counting on from the newest copy
/// there. Only the newest KEEP copies of NAME are kept, by that count, not by the clock, which
/// may go back (a time-zone change) or stand still (many copies in one second). A regular file is kept by a second name
/// (a hard link), so it stays in place, whole, until the new file replaces it; anything else at the path (a folder, a
/// FIFO, a link to a device) is moved aside. Through a symbolic link that leads to a regular file, the file it leads to
/// is kept, beside itself.
class UnreadableFile {
public:
    static constexpr std::size_t KEEP = 3;
    static constexpr std::string_view MARK = ".unreadable-";

    /// The copy's path; an empty path when nothing is at `path`; or why it could not be kept
    /// (then nothing must write over it).
    static Result<std::filesystem::path> KeepAside(const std::filesystem::path& path,
                                                   const Clock& clock = Clock::System());

    /// KeepAside with one log line, "OWNER: PATH could not be read; it is kept as COPY", or
    /// the reason it could not be kept. True when the caller may write over `path`.
    static bool KeepBeforeWriting(const std::filesystem::path& path, std::string_view owner,
                                  const Clock& clock = Clock::System());
};

} // namespace vorlix

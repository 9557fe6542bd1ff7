#pragma once

#include "level/replay/ReplayCode.hpp"

#include <filesystem>
#include <string>

namespace vorlix {

class Engine;

/// The replay files of the data folder: the last run and the best run, each one code on a line,
/// written whole (AtomicFile) beside the save and never part of it.
class ReplayFiles {
public:
    static constexpr const char* LAST_RUN = "last-run.vorlix-replay";
    static constexpr const char* BEST_RUN = "best-run.vorlix-replay";

    /// Keeps `record` as the last run, and as the best run when it has more blocks than the kept
    /// one (or none is kept, or it is unreadable). Failures are logged; play goes on.
    static void Keep(Engine& engine, const ReplayRecord& record);

    /// Reads a replay file: a regular file of at most a code's size. Refused with the reason.
    static ReplayCode::Decoded Read(const std::filesystem::path& path);
};

} // namespace vorlix

#pragma once

#include <filesystem>
#include <string_view>

namespace vorlix {

/// Where the packaged resources are, found from where the program itself lies, so the build
/// folder, an installed copy and a copy moved elsewhere all find theirs.
class ResourceRoot {
public:
    /// The folder named by `override` (VORLIX_RESOURCES) when it is not empty; else the first
    /// folder that exists of PROGRAM_DIR/../share/vorlix (an install prefix) and
    /// PROGRAM_DIR/resources (the build folder). When neither exists, logs one line naming both
    /// and returns the first.
    static std::filesystem::path Find(std::string_view override, const std::filesystem::path& programDir);

    /// The folder holding the running executable (empty when the system cannot tell).
    static std::filesystem::path ProgramFolder();
};

} // namespace vorlix

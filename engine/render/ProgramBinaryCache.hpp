#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vorlix {

/// Linked shader programs kept as the driver's own binaries (glGetProgramBinary), one file per
/// variant in a folder of the app's, so that a later start links them with no shader compiler:
/// a software driver's compiler keeps megabytes of built-in functions once it has run, and a
/// phone's takes its time. A file is used only when it was written for the same sources on the
/// same driver; anything else (missing, damaged, another driver or another version of the game)
/// is ignored, and the program is compiled and stored again.
class ProgramBinaryCache {
public:
    struct Binary {
        std::uint32_t format = 0;
        std::vector<std::uint8_t> bytes;
    };

    /// An empty folder keeps nothing.
    explicit ProgramBinaryCache(std::filesystem::path where = {}) : folder(std::move(where)) {}

    bool Enabled() const { return !folder.empty(); }
    /// The binary stored for `name` under `key` (a digest of the sources and the driver).
    std::optional<Binary> Load(std::string_view name, std::uint64_t key) const;
    /// Replaces what is stored for `name`; false when it could not be written (then nothing is kept).
    bool Store(std::string_view name, std::uint64_t key, const Binary& binary) const;

    /// FNV-1a over the parts, in order: stable across runs and builds.
    static std::uint64_t Digest(const std::vector<std::string_view>& parts);

    static constexpr std::size_t MAX_FILE_BYTES = 4 * 1024 * 1024;

private:
    std::filesystem::path pathOf(std::string_view name) const;

    std::filesystem::path folder;
};

} // namespace vorlix

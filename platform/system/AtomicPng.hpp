#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace vorlix {

/// Saves a picture as a PNG file in one atomic replace (AtomicFile): a write that fails (a full
/// disk, a size limit) leaves the old picture as it was and no broken file behind. The file gets
/// the mode of any new file of the user's (0666 less the umask), unlike the private saves.
class AtomicPng {
public:
    /// `rgba` holds `height` rows of `width` RGBA pixels, top row first. nullopt on success,
    /// else what failed.
    [[nodiscard]] static std::optional<std::string> Write(const std::filesystem::path& path, int width, int height,
                                                          std::span<const std::uint8_t> rgba);
    /// The PNG bytes of a picture (as for Write) into `png`; nullopt on success, else what failed.
    [[nodiscard]] static std::optional<std::string> Encode(int width, int height, std::span<const std::uint8_t> rgba,
                                                           std::vector<std::uint8_t>& png);
};

} // namespace vorlix

#pragma once

#include "platform/system/Result.hpp"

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
    /// `rgba` holds `height` rows of `width` RGBA pixels, top row first. A failure says what
    /// failed.
    static Status Write(const std::filesystem::path& path, int width, int height, std::span<const std::uint8_t> rgba);
    /// The PNG bytes of a picture given as for Write.
    static Result<std::vector<std::uint8_t>> Encode(int width, int height, std::span<const std::uint8_t> rgba);
};

} // namespace vorlix

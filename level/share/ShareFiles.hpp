#pragma once

#include "platform/system/Result.hpp"

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>

namespace vorlix {

/// Where a share card goes on the desktop: "Vorlix/" in the pictures folder, named for the
/// moment it was made. Only new regular files are written: a link planted at the folder or at a
/// file's name is refused, never written through.
class ShareFiles {
public:
    static constexpr const char* FOLDER = "Vorlix";
    /// Names tried after the first when a card of the same second is already there.
    static constexpr int MAX_SAME_SECOND = 9;

    struct Saved {
        std::filesystem::path Picture;
        std::filesystem::path Replay; ///< the challenge's run beside it; empty without one
    };

    /// Writes the card (`rgba`, `width` x `height`, rows top first) as
    /// `pictures`/Vorlix/vorlix-`stamp`.png, and a challenge's `code` (when not empty) beside it
    /// as a replay file of the same name that `vorlix --replay` plays.
    static Result<Saved> Save(const std::filesystem::path& pictures, std::string_view stamp, int width, int height,
                              std::span<const std::uint8_t> rgba, std::string_view code);
};

} // namespace vorlix

#pragma once

#include <optional>
#include <string_view>

namespace vorlix {

/// The six sounds, in the order of the configuration's audioFiles.
enum class SoundType : int {
    BLOCK_MATCHED = 0,
    BLOCK_OFFSET = 1,
    BLOCK_FALL = 2,
    NEW_HIGH_SCORE = 3,
    NEW_LOCATION_UNLOCKED = 4,
    TITLE = 5,
};

/// The value's name exactly as the enumeration spells it; "" for a value outside it.
constexpr std::string_view ToString(SoundType value) {
    switch (value) {
    case SoundType::BLOCK_MATCHED: return "BLOCK_MATCHED";
    case SoundType::BLOCK_OFFSET: return "BLOCK_OFFSET";
    case SoundType::BLOCK_FALL: return "BLOCK_FALL";
    case SoundType::NEW_HIGH_SCORE: return "NEW_HIGH_SCORE";
    case SoundType::NEW_LOCATION_UNLOCKED: return "NEW_LOCATION_UNLOCKED";
    case SoundType::TITLE: return "TITLE";
    }
    return {};
}

/// The value named exactly `name` (case-sensitive); nullopt for any other text.
constexpr std::optional<SoundType> ParseSoundType(std::string_view name) {
    if (name == "BLOCK_MATCHED") return SoundType::BLOCK_MATCHED;
    if (name == "BLOCK_OFFSET") return SoundType::BLOCK_OFFSET;
    if (name == "BLOCK_FALL") return SoundType::BLOCK_FALL;
    if (name == "NEW_HIGH_SCORE") return SoundType::NEW_HIGH_SCORE;
    if (name == "NEW_LOCATION_UNLOCKED") return SoundType::NEW_LOCATION_UNLOCKED;
    if (name == "TITLE") return SoundType::TITLE;
    return std::nullopt;
}

} // namespace vorlix

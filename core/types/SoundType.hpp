#pragma once

#include <string_view>

namespace vorlix {

/// The game's sounds. Every value before LEVEL_MUSIC has its clip at the same index of the
/// configuration's audioFiles; LEVEL_MUSIC is the current location's own track.
enum class SoundType : int {
    BLOCK_MATCHED = 0,
    BLOCK_OFFSET = 1,
    BLOCK_FALL = 2,
    NEW_HIGH_SCORE = 3,
    NEW_LOCATION_UNLOCKED = 4,
    TITLE = 5,
    POWER_UP_SLOW_SPEED = 6,
    POWER_UP_INCREASE_SIZE = 7,
    POWER_UP_PRECISION = 8,
    SHOP_PURCHASE = 9,
    GEMS_REWARDED = 10,
    LEVEL_MUSIC = 11,
};

/// Sounds with an entry in audioFiles: the six first ones are required, the later ones may be left out.
constexpr int SOUND_FILE_COUNT = static_cast<int>(SoundType::LEVEL_MUSIC);
constexpr int REQUIRED_SOUND_FILE_COUNT = static_cast<int>(SoundType::TITLE) + 1;

/// The value's name exactly as the enumeration spells it; "" for a value outside it.
constexpr std::string_view ToString(SoundType value) {
    switch (value) {
    case SoundType::BLOCK_MATCHED: return "BLOCK_MATCHED";
    case SoundType::BLOCK_OFFSET: return "BLOCK_OFFSET";
    case SoundType::BLOCK_FALL: return "BLOCK_FALL";
    case SoundType::NEW_HIGH_SCORE: return "NEW_HIGH_SCORE";
    case SoundType::NEW_LOCATION_UNLOCKED: return "NEW_LOCATION_UNLOCKED";
    case SoundType::TITLE: return "TITLE";
    case SoundType::POWER_UP_SLOW_SPEED: return "POWER_UP_SLOW_SPEED";
    case SoundType::POWER_UP_INCREASE_SIZE: return "POWER_UP_INCREASE_SIZE";
    case SoundType::POWER_UP_PRECISION: return "POWER_UP_PRECISION";
    case SoundType::SHOP_PURCHASE: return "SHOP_PURCHASE";
    case SoundType::GEMS_REWARDED: return "GEMS_REWARDED";
    case SoundType::LEVEL_MUSIC: return "LEVEL_MUSIC";
    }
    return {};
}

} // namespace vorlix

#pragma once

#include "core/data/UserData.hpp"
#include "core/types/ShopItemType.hpp"
#include "core/types/SoundType.hpp"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace vorlix {

/// One pack of a power-up on sale in the shop.
struct PowerUpPack {
    int Quantity = 0;
    int Price = 0;
};

/// What the game knows of one power-up, apart from what it does to the tower (that is its
/// effect, gameplay/tower/PowerUpEffects.hpp, one row there for each row here).
struct PowerUp {
    ShopItemType Type;
    /// Names the power-up's objects: "<Id>Button" and "<Id>Count" in the level,
    /// "<Id>Row" and "<Id><quantity>Button" in the shop.
    std::string_view Id;
    /// As the shop writes it under the icon.
    std::string_view Name;
    /// Its picture, "ui/icons/<Icon>".
    std::string_view Icon;
    std::array<PowerUpPack, 2> Packs;
    /// The player's stock: a member of the saved record (VORLIX_USER_DATA_MEMBERS).
    std::int32_t UserData::*Stock;
    /// Played as it acts.
    SoundType Sound;
    /// Told to the player who presses it again while it still acts; empty for a power-up that
    /// acts at once.
    std::string_view StillActing;
};

// A level of twenty to thirty blocks earns some 15 to 40 gems (5 per ten blocks, 1 per match,
// 25 for a new high score) and a rewarded video 200: a small pack every level or two, a large
// one after a video. Large packs are a little cheaper per power-up; the stronger the help,
// the dearer.
//
/// Every power-up, one row each, in ShopItemType order: the order in which the shop lists them
/// (top to bottom) and the level's HUD shows them (left to right). Nothing else in the game
/// says how many there are.
inline constexpr std::array POWER_UPS{
    PowerUp{ShopItemType::SLOW_SPEED,
            "SlowSpeed",
            "Slow speed",
            "slow-speed",
            {{{3, 45}, {10, 120}}},
            &UserData::SlowSpeedCount,
            SoundType::POWER_UP_SLOW_SPEED,
            "Already slowed down"},
    PowerUp{ShopItemType::INCREASE_SIZE,
            "IncreaseSize",
            "Bigger block",
            "increase-size",
            {{{3, 60}, {10, 160}}},
            &UserData::IncreaseSizeCount,
            SoundType::POWER_UP_INCREASE_SIZE,
            ""},
    PowerUp{ShopItemType::PRECISION,
            "Precision",
            "Precision",
            "precision",
            {{{3, 75}, {10, 200}}},
            &UserData::PrecisionCount,
            SoundType::POWER_UP_PRECISION,
            ""},
};

inline constexpr std::size_t POWER_UP_COUNT = POWER_UPS.size();

/// The row of a power-up is its ShopItemType's value: the shop, the HUD and the events index by it.
constexpr std::size_t IndexOf(ShopItemType type) { return static_cast<std::size_t>(type); }

namespace detail {
constexpr bool rowsInTypeOrder() {
    for (std::size_t i = 0; i < POWER_UP_COUNT; ++i) {
        if (IndexOf(POWER_UPS[i].Type) != i) return false;
    }
    return true;
}
} // namespace detail
static_assert(detail::rowsInTypeOrder(), "POWER_UPS lists each ShopItemType once, in the enumeration's order");

/// Whether `type` names a row (an event or a script may carry any number).
constexpr bool IsPowerUp(ShopItemType type) { return IndexOf(type) < POWER_UP_COUNT; }

/// The row of `type`, which must be a power-up (IsPowerUp); the first row otherwise.
constexpr const PowerUp& PowerUpOf(ShopItemType type) {
    const std::size_t index = IndexOf(type);
    return POWER_UPS[index < POWER_UP_COUNT ? index : 0];
}

} // namespace vorlix

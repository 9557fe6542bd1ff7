#pragma once

#include "core/data/PowerUps.hpp"
#include "gameplay/tower/BlockManager.hpp"

#include <array>
#include <cstddef>

namespace vorlix {

/// What a power-up does to the tower.
struct PowerUpEffect {
    ShopItemType Type;
    /// Acts on the sliding block: one that acts at once lands it; one that lasts ends itself.
    void (BlockManager::*Use)();
    /// How many seconds one that lasts acts (the level counts them down); 0 for one that acts
    /// at once.
    int Seconds = 0;
};

/// One effect for each row of POWER_UPS, in the same order.
inline constexpr auto POWER_UP_EFFECTS = std::to_array<PowerUpEffect>({
    {ShopItemType::SLOW_SPEED, &BlockManager::SlowSpeed, 5},
    {ShopItemType::INCREASE_SIZE, &BlockManager::IncreaseSize},
    {ShopItemType::PRECISION, &BlockManager::UsePrecision},
});

namespace detail {
constexpr bool effectsMatchPowerUps() {
    if (POWER_UP_EFFECTS.size() != POWER_UP_COUNT) return false;
    for (std::size_t i = 0; i < POWER_UP_COUNT; ++i) {
        const PowerUpEffect& effect = POWER_UP_EFFECTS[i];
        if (effect.Type != POWER_UPS[i].Type || !effect.Use) return false;
        if ((effect.Seconds > 0) != !POWER_UPS[i].StillActing.empty()) return false;
    }
    return true;
}
} // namespace detail
static_assert(detail::effectsMatchPowerUps(),
              "POWER_UP_EFFECTS has one effect per row of POWER_UPS, in its order; one that lasts has a word "
              "for a press while it acts");

/// The effect of `type`, which must be a power-up (IsPowerUp).
constexpr const PowerUpEffect& EffectOf(ShopItemType type) { return POWER_UP_EFFECTS[IndexOf(PowerUpOf(type).Type)]; }

} // namespace vorlix

#pragma once

#include "core/types/ShopItemType.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace vorlix {

/// What the player did in a level that changes the tower.
enum class ReplayAction : std::uint8_t {
    Start = 0,     ///< the first tap: the first block starts sliding
    Stop = 1,      ///< a tap that stops the sliding block
    SlowSpeed = 2, ///< power-ups, pressed while a block slides
    IncreaseSize = 3,
    Precision = 4,
    Continue = 5, ///< the continue taken after a miss
};
inline constexpr int REPLAY_ACTION_COUNT = 6;

/// The action a power-up's press is recorded as. Recorded runs hold these numbers: a new
/// power-up takes a new action after the last.
constexpr ReplayAction ReplayActionOf(ShopItemType type) {
    switch (type) {
    case ShopItemType::SLOW_SPEED: return ReplayAction::SlowSpeed;
    case ShopItemType::INCREASE_SIZE: return ReplayAction::IncreaseSize;
    case ShopItemType::PRECISION: return ReplayAction::Precision;
    }
    return ReplayAction::Stop;
}

/// The power-up whose press `action` records; none for the other actions.
constexpr std::optional<ShopItemType> PowerUpOfAction(ReplayAction action) {
    switch (action) {
    case ReplayAction::SlowSpeed: return ShopItemType::SLOW_SPEED;
    case ReplayAction::IncreaseSize: return ShopItemType::INCREASE_SIZE;
    case ReplayAction::Precision: return ShopItemType::PRECISION;
    default: return std::nullopt;
    }
}

/// One action, at the slide step (PlaneMotion::SLIDE_STEP) of the block that slid when it
/// came; 0 for the actions that come while none slides (Start, Continue).
struct ReplayEvent {
    ReplayAction action = ReplayAction::Start;
    std::uint32_t step = 0;
    bool operator==(const ReplayEvent&) const = default;
};

/// The tower after an action that stopped or landed a block, as exactly as the floats hold it.
struct ReplayStop {
    int blocks = 0;
    int matched = 0;
    /// World x and z of the centre of the tower's top, and the scale of its blocks.
    float x = 0;
    float z = 0;
    float scaleX = 0;
    float scaleY = 0;
    float scaleZ = 0;
    bool operator==(const ReplayStop&) const = default;
    /// 16 bits of this stop and every one before it (`previous` is the check of the one before).
    std::uint16_t Check(std::uint16_t previous) const;
};

/// One recorded run: enough to build the same tower again, and a check of every stop to tell
/// where a playback parts from it.
struct ReplayRecord {
    std::string gameVersion;
    int location = 0;
    std::vector<ReplayEvent> events;
    /// One per Stop, IncreaseSize and Precision, in their order.
    std::vector<std::uint16_t> stopChecks;
    /// Blocks and matches of the whole level.
    int blocks = 0;
    int matches = 0;
    bool operator==(const ReplayRecord&) const = default;

    /// Whether `action` stops or lands a block (and so has a stop check).
    static bool Stops(ReplayAction action) {
        return action == ReplayAction::Stop || action == ReplayAction::IncreaseSize ||
               action == ReplayAction::Precision;
    }
};

} // namespace vorlix

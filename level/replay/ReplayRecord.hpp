#pragma once

#include <cstdint>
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

#pragma once

#include "engine/scene/Math.hpp"

namespace vorlix {

/// The arithmetic of stacking as plain functions of plain values: whether a stopped block
/// matches, is cut or misses, what the cut keeps and drops, and how fast the next block
/// slides. BlockManager applies the answers to the scene.
class StackingRules {
public:
    static constexpr float BASE_SPEED = 300.0f;
    static constexpr float SLOW_SPEED = 150.0f;
    static constexpr float MATCHED_SPEED_MULTIPLIER = 0.5f;
    static constexpr float REGULAR_SPEED_MULTIPLER = 0.1f;
    /// Largest distance, in world units and in three dimensions, that counts as a match.
    static constexpr float MATCHED_THRESHOLD = 10.0f;

    /// The left track slides along x, the right one along z; a block is cut along its track.
    enum class Track { Left, Right };
    static constexpr int AxisOf(Track track) { return track == Track::Left ? 0 : 2; }

    /// One stop, as the block manager sees it.
    struct Stop {
        Vector3 targetCenter{0, 0, 0}; ///< centre of the tower's top, where a perfect block stops
        Vector3 position{0, 0, 0};     ///< where the block stopped
        Track track = Track::Left;
        Vector3 size{0, 0, 0};       ///< the block's size in world units
        Vector3 modelScale{1, 1, 1}; ///< its model's scale now
        Vector3 blockScale{1, 1, 1}; ///< the scale of the top and of every new block
        float fullSize = 200;        ///< width of a full-size block
    };

    enum class Kind { Match, Cut, Miss };
    struct Judgement {
        Kind kind = Kind::Match;
        /// For a cut (all zero otherwise): the length the block and the top share on the axis
        /// (0 still lands), the centre of that overlap on the axis, the new scale of the top and
        /// of the blocks to come, and the scale and place of the piece that breaks off (beside
        /// the kept part, on the side the block overshot, at height 1).
        float overlap = 0;
        float centre = 0;
        Vector3 blockScale{0, 0, 0};
        Vector3 remainderScale{0, 0, 0};
        Vector3 remainderPosition{0, 0, 0};
    };

    static Judgement JudgeStop(const Stop& stop);

    /// The speed of the next block: BASE_SPEED ramped by the landings since the last reset,
    /// faster while matches run in a row; SLOW_SPEED while the slow-speed power-up runs.
    static float SlidingSpeed(int matchedCount, int speedModifierCount, bool isSlowed);
};

} // namespace vorlix

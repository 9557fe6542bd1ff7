#pragma once

#include "core/types/SoundType.hpp"
#include "engine/render/MeshRenderer.hpp"
#include "engine/scene/Component.hpp"
#include "gameplay/tower/StackingRules.hpp"

#include <functional>
#include <string>
#include <vector>

namespace vorlix {

class Block;
class LerpUtils;
class Timer;
class Tower;

/// Builds and runs the tower of one level: the foundation, the moving block on alternating
/// tracks, the judgement of each stop (match, cut or miss), the falling remainders, the
/// lowering of the tower and the speed ramp, plus the power-ups and the restart after a continue.
///
/// The scene places the tower object at TOWER_TRANSFORM_PATH below this object, at the world
/// origin without rotation or scale, and the four track markers at height 0: the left track
/// along x, the right track along z, both through the centre.
class BlockManager : public Component {
public:
    static inline const Vector3 STARTING_SCALE{1, 1, 1};
    // The numbers of the rules (StackingRules), under the names the game knows them by.
    static constexpr float BASE_SPEED = StackingRules::BASE_SPEED;
    static constexpr float SLOW_SPEED = StackingRules::SLOW_SPEED;
    static constexpr float MATCHED_SPEED_MULTIPLIER = StackingRules::MATCHED_SPEED_MULTIPLIER;
    static constexpr float REGULAR_SPEED_MULTIPLER = StackingRules::REGULAR_SPEED_MULTIPLER;
    static constexpr float MATCHED_THRESHOLD = StackingRules::MATCHED_THRESHOLD;
    static constexpr const char* TOWER_TRANSFORM_PATH = "3d/tower";
    /// Seconds of the animated lowering after a landing.
    static constexpr float LERP_DURATION = 0.15f;
    /// Matches in a row after which the match chime stops rising: it has climbed an octave.
    static constexpr int CHIME_STEPS = 8;
    /// Slide steps (PlaneMotion::SLIDE_STEP) that slow speed lasts: five seconds of sliding.
    /// Counted in steps, not on the clock, so it ends at the same step of the same block
    /// however the frames fall; time in which no block slides does not use it up.
    static constexpr int SLOW_SPEED_STEPS = 2500;

    /// What one stop did, for whatever answers it on screen (told within the stop itself).
    struct StopOutcome {
        using Kind = StackingRules::Kind;
        Kind kind = Kind::Match;
        /// Matches in a row so far, this one included; 0 after a cut or a miss.
        int streak = 0;
        /// The block that landed (Match, Cut); it is lowered with the tower right after.
        GameObject* landed = nullptr;
        /// World size of the landed block, or of the block that missed.
        Vector3 size{0, 0, 0};
        /// World centre and size of the piece that broke off (Cut).
        Vector3 piece{0, 0, 0};
        Vector3 pieceSize{0, 0, 0};
    };
    /// Told of every stop's outcome, in the frame of the stop; none by default.
    std::function<void(const StopOutcome&)> OnStopJudged;

    /// Pitch of the match chime after `streak` matches in a row: one step up the major scale per
    /// match from the first, an octave at CHIME_STEPS, and no higher.
    static float MatchPitch(int streak);

    /// Track markers, set by the scene setup.
    Transform* LeftStart = nullptr;
    Transform* LeftEnd = nullptr;
    Transform* RightStart = nullptr;
    Transform* RightEnd = nullptr;

    /// Builds a new tower on the foundation of `blockType`; no block moves yet.
    void Init(const std::string& blockType);
    /// Starts the first moving block.
    void AddBlock();
    /// Stops the moving block and lands it (match or cut), or lets it fall (miss).
    void StopBlock();
    /// Blocks landed in this level.
    int Count() const { return blockCount; }
    /// Lands `count` blocks at once, each a perfect match on the top, with the tower lowered
    /// straight to where it would end (no animation, no sounds, no ramp of the matches); the
    /// next block then slides as after a landing. For measuring tall towers.
    void LandAtOnce(int count);
    /// The block template the tower is built of ("stone").
    const std::string& BlockType() const { return blockTemplateName; }
    /// Matches to report at the end of the level.
    int MatchedCount() const { return totalMatchedCount; }
    /// The centre of the tower's top, where a perfect stop lands, and the scale of the top and of
    /// every block to come: what the next stop is judged against.
    const Vector3& TargetCenter() const { return targetCenter; }
    const Vector3& BlockScale() const { return currentBlockScale; }
    /// The world bounds of what stands: the foundation and every landed block (not the moving
    /// block, nor falling pieces). Zero size before Init.
    Bounds TowerBounds() const;
    /// Whether a block slides above the tower now: what a stop or a power-up acts on. False
    /// before the first block, after a miss and until the restart after a continue.
    bool IsBlockSliding() const;
    /// The block that slides now (null when none does), and the block the tower ends in (the
    /// foundation before the first landing; null before Init).
    Block* SlidingBlock() const;
    GameObject* TopBlock() const;
    void PlaySound(SoundType type, float pitch = 1.0f);

    /// The moving block and every new one slide at SLOW_SPEED; the ramp and the matches so far
    /// start again from nothing.
    void SlowSpeed();
    /// Back to the normal speeds; the moving block continues at BASE_SPEED. Slow speed ends by
    /// itself after SLOW_SPEED_STEPS; when it is not on this does nothing.
    void RestoreSpeed();
    /// The moving block lands at once at full size on the centre of the tower.
    void IncreaseSize();
    /// The moving block lands at once exactly on the target centre, keeping its size.
    void UsePrecision();
    /// After a continue: the top block regains full size and the centre; a full-size block starts.
    void Restart();
    /// Stops the sliding of every block of the tower (not of the moving block).
    void StopAll();

    /// Where this block manager's PlaySound sends its sounds: the game controller (`Main`)
    /// unless replaced here. Tests listen through it; an empty function restores the game controller.
    using SoundSink = std::function<void(SoundType)>;
    void SetSoundSink(SoundSink sink);

protected:
    void OnDestroy() override;

private:
    void resetStartingValues();
    void addFoundation();
    void addBlock();
    GameObject* addBlockInstance();
    bool getIsBlockedLanded(const Vector3& position, StopOutcome& outcome);
    /// The piece falls from `startingLocation` (relative to the tower), tipping towards `outward`.
    void addRemainingBlock(const Vector3& startingLocation, const Vector3& outward);
    void processPostDrop(bool isRestarting);
    void processPostFall();
    void moveBlocksDown(bool isAnimated);
    /// Whether a landed block whose object ends at height `y` is below the floor's top, where
    /// no piece can reach it: falling pieces vanish on touching the floor.
    bool outOfReach(GameObject& block, float y) const;
    /// The lowest landed blocks that are out of reach leave the physics world.
    void retire(GameObject& block);
    void removeAllBlocks();
    void resetLastBlockSizeAndPosition();
    void processResetBlockSize(bool isRestarting);
    GameObject* towerObject() const;

    SoundSink soundSink;
    LerpUtils* lerpUtils = nullptr;
    Tower* tower = nullptr;
    Timer* timer = nullptr;
    std::string blockTemplateName;
    std::vector<Ref<GameObject>> blocks;
    Ref<GameObject> floor;   ///< found by its name at Init; none: every block stays in reach
    size_t firstInReach = 0; ///< blocks below this index left the physics world
    Ref<Block> activeBlock;
    int blockCount = 0;
    int speedModifierCount = 0;
    bool isLeft = false;
    Vector3 leftStart{0, 0, 0};
    Vector3 leftEnd{0, 0, 0};
    Vector3 rightStart{0, 0, 0};
    Vector3 rightEnd{0, 0, 0};
    Vector3 targetCenter{0, 0, 0};
    Vector3 currentBlockScale{0, 0, 0};
    Vector3 remainderScale{0, 0, 0};
    bool isSlowed = false;
    int slowStepsLeft = 0;
    int matchedCount = 0;
    int totalMatchedCount = 0;
    int matchStreak = 0;
};

} // namespace vorlix

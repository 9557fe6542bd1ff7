/*
 * Runs a stacking tower whose state is a list of landed blocks plus one active block that slides.
 * A stop is judged against the target centre and current scale. A landing then adds the block to
 * the list, flips the track, spawns the next block and lowers the list by one step, while a miss
 * drops the block and raises an event. The power-ups that land a block take the same path but skip
 * the judgement. Init must run before blocks are added, since it finds the tower object and reads
 * the track markers.
 */
#include "gameplay/tower/BlockManager.hpp"

#include "core/events/LevelEvents.hpp"
#include "core/main/GameContext.hpp"
#include "core/timer/Timer.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "engine/scene/Engine.hpp"
#include "gameplay/blocks/Block.hpp"
#include "gameplay/blocks/PlaneMotion.hpp"
#include "gameplay/motion/LerpUtils.hpp"
#include "gameplay/tower/Tower.hpp"
#include "platform/system/Debug.hpp"

#include <algorithm>
#include <cmath>
#include <string>

namespace vorlix {

void BlockManager::SetSoundSink(SoundSink sink) { soundSink = std::move(sink); }

void BlockManager::PlaySound(SoundType type, float pitch) {
    // A sink replaces the game context entirely and receives the type without the pitch.
    if (soundSink) {
        soundSink(type);
        return;
    }
    if (GameContext* main = GameContext::In(GetEngine())) main->PlaySound(type, pitch);
}

float BlockManager::MatchPitch(int streak) {
    // Semitones of the major scale: a run of matches climbs do, re, mi... to the octave.
    static constexpr int SCALE[CHIME_STEPS] = {0, 2, 4, 5, 7, 9, 11, 12};
    // A streak of 3 picks index 2, four semitones, so the pitch is 2^(4/12), about 1.26. Streaks
    // below 1 give 1.0, and those of 8 or more give 2.0.
    const int step = std::clamp(streak, 1, CHIME_STEPS) - 1;
    return std::exp2(static_cast<float>(SCALE[step]) / 12.0f);
}

Bounds BlockManager::TowerBounds() const {
    bool any = false;
    Vector3 low{0, 0, 0};
    Vector3 high{0, 0, 0};
    for (const auto& ref : blocks) {
        const GameObject* object = ref.Get();
        if (!object) continue;
        std::vector<MeshRenderer*> meshes;
        object->GetComponentsInChildren(meshes);
        for (const MeshRenderer* mesh : meshes) {
            const Bounds b = mesh->GetBounds();
            // The first mesh sets both corners instead of being merged with the zero vectors,
            // which would pull the origin into the bounds.
            low = any ? glm::min(low, b.Min()) : b.Min();
            high = any ? glm::max(high, b.Max()) : b.Max();
            any = true;
        }
    }
    return any ? Bounds{(low + high) * 0.5f, high - low} : Bounds{};
}

// ---------------------------------------------------------------- set-up

void BlockManager::Init(const std::string& blockType) {
    // The old objects are reached through the list, so they must be destroyed before it is cleared
    // below.
    removeAllBlocks();
    resetStartingValues();
    blockCount = 0;
    speedModifierCount = 0;
    matchStreak = 0;
    isLeft = true;
    blocks.clear();
    lerpUtils = GetComponent<LerpUtils>();
    GameObject* towerObj = gameObject().Find(TOWER_TRANSFORM_PATH);
    tower = towerObj ? towerObj->GetComponent<Tower>() : nullptr;
    if (!tower)
        Debug::LogWarning(std::string("BlockManager: no Tower at '") + TOWER_TRANSFORM_PATH + "' below its object");
    timer = GetComponent<Timer>();
    floor = GetEngine().Find(PhysicsObjectWithModel::FLOOR_NAME);
    firstInReach = 0;
    blockTemplateName = blockType;
    addFoundation();
    // Puts the foundation one step below the height at which blocks slide, the same gap that every
    // later landing restores.
    moveBlocksDown(false);
}

void BlockManager::removeAllBlocks() {
    for (auto& block : blocks) {
        if (GameObject* object = block.Get()) GetEngine().Destroy(object);
    }
}

void BlockManager::resetStartingValues() {
    currentBlockScale = STARTING_SCALE;
    remainderScale = STARTING_SCALE;
    // The tracks are copies of the marker positions. Cuts shift the copies, so reading the markers
    // again brings back the centred tracks.
    leftStart = LeftStart ? LeftStart->Position() : Vector3(0, 0, 0);
    leftEnd = LeftEnd ? LeftEnd->Position() : Vector3(0, 0, 0);
    rightStart = RightStart ? RightStart->Position() : Vector3(0, 0, 0);
    rightEnd = RightEnd ? RightEnd->Position() : Vector3(0, 0, 0);
    targetCenter = Vector3(0, 0, 0);
}

GameObject* BlockManager::towerObject() const { return tower ? &tower->gameObject() : nullptr; }

void BlockManager::addFoundation() {
    GameObject* parent = towerObject();
    if (!parent) return;
    GameObject* foundation = GetEngine().Instantiate(BlockTemplatePath::Foundation(blockTemplateName), parent);
    if (!foundation) return;
    foundation->transform().SetLocalPosition(Vector3(0, 0, 0));
    blocks.emplace_back(foundation);
}

// ---------------------------------------------------------------- blocks

GameObject* BlockManager::addBlockInstance() {
    GameObject* parent = towerObject();
    if (!parent) return nullptr;
    GameObject* object = GetEngine().Instantiate(BlockTemplatePath::Block(blockTemplateName), parent);
    if (!object) return nullptr;
    object->transform().SetLocalPosition(Vector3(0, 0, 0));
    // The number is the count of landings so far, so a cut-off piece gets the same name as the
    // block it came from. Names are therefore not unique.
    object->SetName("block" + std::to_string(blockCount));
    return object;
}

void BlockManager::AddBlock() { addBlock(); }

void BlockManager::addBlock() {
    GameObject* object = addBlockInstance();
    Block* block = object ? object->GetComponent<Block>() : nullptr;
    if (!block) return;
    const Vector3& start = isLeft ? leftStart : rightStart;
    const Vector3& end = isLeft ? leftEnd : rightEnd;
    block->Init(start, end, StackingRules::SlidingSpeed(matchedCount, speedModifierCount, isSlowed), currentBlockScale);
    if (PlaneMotion* motion = block->Motion()) {
        motion->OnStep = [this] {
            // The countdown reaches zero once and then stays there, so the speed is restored a
            // single time. The counter belongs to the manager, so it carries over from one block
            // to the next.
            if (slowStepsLeft > 0 && --slowStepsLeft == 0) RestoreSpeed();
        };
    }
    activeBlock = block;
}

bool BlockManager::IsBlockSliding() const {
    const Block* block = activeBlock.Get();
    return block && block->IsSliding();
}

Block* BlockManager::SlidingBlock() const {
    Block* block = activeBlock.Get();
    return block && block->IsSliding() ? block : nullptr;
}

GameObject* BlockManager::TopBlock() const { return blocks.empty() ? nullptr : blocks.back().Get(); }

// ---------------------------------------------------------------- stopping

void BlockManager::StopBlock() {
    Block* block = activeBlock.Get();
    if (!block) return;
    block->Stop();
    const Vector3 position = block->transform().Position();
    StopOutcome outcome;
    outcome.size = block->Size();
    const bool landed = getIsBlockedLanded(position, outcome);
    outcome.streak = matchStreak;
    if (landed) {
        outcome.landed = &block->gameObject();
        outcome.size = glm::abs(block->ModelScale()) *
                       Vector3(Block::STARTING_SIZE, block->Size().y, Block::STARTING_SIZE);
        // Listeners run before the block joins the list and before the next one spawns, so Count
        // and TopBlock still describe the tower without this landing.
        if (OnStopJudged) OnStopJudged(outcome);
        blocks.emplace_back(&block->gameObject());
        // This spawns the next sliding block, which is not in the list, so the lowering that
        // follows leaves it at its height.
        processPostDrop(false);
        moveBlocksDown(true);
    } else {
        if (OnStopJudged) OnStopJudged(outcome);
        processPostFall();
    }
}

void BlockManager::LandAtOnce(int count) {
    // The number landed is later taken from the growth of the list, not from count, so the
    // lowering still fits if the loop ends early for want of an active block.
    const size_t firstNew = blocks.size();
    for (int i = 0; i < count; ++i) {
        Block* block = activeBlock.Get();
        if (!block) break;
        block->Stop();
        block->Move(targetCenter);
        blocks.emplace_back(&block->gameObject());
        processPostDrop(false);
    }
    // Every landing lowers the whole tower one step, the block just landed included: a block
    // goes down once for each landing from its own on.
    const size_t landed = blocks.size() - firstNew;
    for (size_t i = 0; i < blocks.size(); ++i) {
        GameObject* object = blocks[i].Get();
        if (!object) continue;
        // With one foundation and three new blocks, the foundation goes down 3 steps and the new
        // blocks 3, 2 and 1.
        const size_t steps = i < firstNew ? landed : landed - (i - firstNew);
        Transform& xf = object->transform();
        Vector3 position = xf.Position();
        position.y -= Tower::Y_ADJUSTMENT * static_cast<float>(steps);
        xf.SetPosition(position);
        if (i == firstInReach && outOfReach(*object, position.y)) retire(*object);
    }
}

bool BlockManager::getIsBlockedLanded(const Vector3& position, StopOutcome& outcome) {
    // The caller must have checked that there is an active block.
    Block& block = *activeBlock.Get();
    StackingRules::Stop stop;
    stop.targetCenter = targetCenter;
    stop.position = position;
    stop.track = isLeft ? StackingRules::Track::Left : StackingRules::Track::Right;
    stop.size = block.Size();
    stop.modelScale = block.ModelScale();
    stop.blockScale = currentBlockScale;
    stop.fullSize = static_cast<float>(Block::STARTING_SIZE);
    const StackingRules::Judgement judged = StackingRules::JudgeStop(stop);
    outcome.kind = judged.kind;

    if (judged.kind == StackingRules::Kind::Match) {
        // Snapping to the exact centre keeps the small offsets that a match tolerates from adding
        // up over many blocks.
        block.Move(targetCenter);
        // The three counters differ in when they reset: matchedCount feeds the sliding speed and
        // ends with a cut or miss, totalMatchedCount survives both, and matchStreak sets the chime
        // and the reported streak.
        ++matchedCount;
        ++totalMatchedCount;
        ++matchStreak;
        PlaySound(SoundType::BLOCK_MATCHED, MatchPitch(matchStreak));
        return true;
    }
    matchedCount = 0;
    matchStreak = 0;
    if (judged.kind == StackingRules::Kind::Miss) {
        PlaySound(SoundType::BLOCK_FALL);
        return false;
    }

    const int axis = StackingRules::AxisOf(stop.track);
    // From here on this is the scale of the top and of each new block, so a cut narrows the rest
    // of the tower until the size is reset.
    currentBlockScale = judged.blockScale;
    remainderScale = judged.remainderScale;
    if (isLeft) {
        block.SetXPosition(judged.centre);
    } else {
        block.SetZPosition(judged.centre);
    }
    // Only the axis of the cut moves; the centre on the other axis still holds.
    targetCenter[axis] = judged.centre;
    // The other track is re-centred, so the next block slides exactly over the new top.
    if (isLeft) {
        rightStart.x = judged.centre;
        rightEnd.x = judged.centre;
    } else {
        leftStart.z = judged.centre;
        leftEnd.z = judged.centre;
    }
    block.SetScale(currentBlockScale);
    // The piece tips off towards the side it overhangs.
    Vector3 outward(0, 0, 0);
    outward[axis] = judged.remainderPosition[axis] >= judged.centre ? 1.0f : -1.0f;
    addRemainingBlock(judged.remainderPosition, outward);
    outcome.piece = judged.remainderPosition;
    outcome.pieceSize = stop.size;
    // The piece is what the overlap leaves over: a size of 4 with an overlap of 3 gives a piece 1
    // wide. The other two sizes are those of the whole block.
    outcome.pieceSize[axis] = stop.size[axis] - judged.overlap;
    PlaySound(SoundType::BLOCK_OFFSET);
    return true;
}

// The piece never joins the list, so it is neither lowered with the tower nor counted in its
// bounds.
void BlockManager::addRemainingBlock(const Vector3& startingLocation, const Vector3& outward) {
    GameObject* object = addBlockInstance();
    Block* remainder = object ? object->GetComponent<Block>() : nullptr;
    if (!remainder) return;
    remainder->SetScale(remainderScale);
    remainder->Move(startingLocation);
    remainder->Fall();
    remainder->Tumble(outward);
}

void BlockManager::processPostDrop(bool isRestarting) {
    if (!isRestarting) {
        // Both counts rise before addBlock runs below, so the name and speed of the next block
        // already include this landing. A restart lands nothing and leaves them alone.
        ++blockCount;
        ++speedModifierCount;
    }
    if (Block* block = activeBlock.Get()) block->Freeze();
    activeBlock = nullptr;
    // Must come before addBlock, which picks the track from this flag.
    isLeft = !isLeft;
    addBlock();
}

void BlockManager::processPostFall() {
    if (Block* block = activeBlock.Get()) {
        block->Fall();
        // It tumbles away past the tower on the side it missed by.
        const int axis = isLeft ? 0 : 2;
        Vector3 outward(0, 0, 0);
        // A block stopped at x = -3 beside a centre at 0 tips towards -1.
        outward[axis] = block->transform().Position()[axis] >= targetCenter[axis] ? 1.0f : -1.0f;
        block->Tumble(outward);
    }
    // No new block is spawned here; sliding resumes only through Restart or another call that adds
    // a block.
    LevelEvents::Of(GetEngine()).TriggerBlockFell();
}

void BlockManager::moveBlocksDown(bool isAnimated) {
    for (size_t i = 0; i < blocks.size(); ++i) {
        GameObject* object = blocks[i].Get();
        if (!object) continue;
        Transform& xf = object->transform();
        Vector3 destination = xf.Position();
        destination.y -= Tower::Y_ADJUSTMENT;
        if (isAnimated && lerpUtils) {
            lerpUtils->MoveToPosition(xf, destination, LERP_DURATION);
        } else {
            xf.SetPosition(destination);
        }
        // Judged by the height the block will end at, so during an animated lowering it leaves the
        // physics world before it arrives there.
        if (i == firstInReach && outOfReach(*object, destination.y)) retire(*object);
    }
}

bool BlockManager::outOfReach(GameObject& block, float y) const {
    GameObject* floorObject = floor.Get();
    const auto* floorCollider = floorObject ? floorObject->GetComponent<BoxCollider>() : nullptr;
    const auto* collider = block.GetComponent<BoxCollider>();
    // Without both colliders the heights cannot be compared, and the block stays in reach.
    if (!floorCollider || !collider) return false;
    const Transform& f = floorObject->transform();
    const float floorTop = f.Position().y +
                           (floorCollider->Center.Get().y + 0.5f * std::abs(floorCollider->Size.Get().y)) *
                               f.LossyScale().y;
    // A floor top at -9 and a block at -9.8 with a centred collider 1 high at scale 1 give a block
    // top of -9.3, which is out of reach. Equal heights still count as in reach.
    const float blockTop = y + (collider->Center.Get().y + 0.5f * std::abs(collider->Size.Get().y)) *
                                   block.transform().LossyScale().y;
    return blockTop < floorTop;
}

void BlockManager::retire(GameObject& block) {
    if (auto* body = block.GetComponent<Rigidbody>()) body->SetEnabled(false);
    if (auto* collider = block.GetComponent<BoxCollider>()) collider->SetEnabled(false);
    // Blocks retire strictly from the bottom up. Since the callers loop upwards, raising the index
    // here lets the next block retire in the same pass. Retired blocks stay in the list and go on
    // being lowered.
    ++firstInReach;
}

// ---------------------------------------------------------------- power-ups and restart

void BlockManager::SlowSpeed() {
    speedModifierCount = 0;
    isSlowed = true;
    // Using it again while slow starts the full count anew.
    slowStepsLeft = SLOW_SPEED_STEPS;
    matchedCount = 0;
    totalMatchedCount = 0;
    // Later blocks get their speed in addBlock from isSlowed; the one already sliding has to be
    // changed directly.
    if (Block* block = activeBlock.Get()) block->SetSpeed(SLOW_SPEED);
}

void BlockManager::RestoreSpeed() {
    if (!isSlowed) return;
    isSlowed = false;
    // Clears what is left of the countdown, so an early call leaves nothing to run out later.
    slowStepsLeft = 0;
    if (Block* block = activeBlock.Get()) block->SetSpeed(BASE_SPEED);
}

void BlockManager::IncreaseSize() {
    Block* block = activeBlock.Get();
    if (!block) return;
    // Stored before the reset, because processPostDrop replaces the active block with the next
    // one.
    blocks.emplace_back(&block->gameObject());
    processResetBlockSize(false);
    moveBlocksDown(true);
}

void BlockManager::processResetBlockSize(bool isRestarting) {
    // Comes first, since the block below takes the restored scale and the next block the restored
    // tracks.
    resetStartingValues();
    matchedCount = 0;
    if (Block* block = activeBlock.Get()) {
        block->SetScale(currentBlockScale);
        block->Move(Vector3(0, 0, 0));
        block->Stop();
    }
    processPostDrop(isRestarting);
}

void BlockManager::UsePrecision() {
    Block* block = activeBlock.Get();
    if (!block) return;
    Debug::Log("BlockManager/UsePrecision");
    block->Stop();
    // The judgement is skipped, so the match counters and streak stay as they were, and no chime
    // or outcome is sent.
    block->transform().SetPosition(targetCenter);
    blocks.emplace_back(&block->gameObject());
    processPostDrop(false);
    moveBlocksDown(true);
}

void BlockManager::Restart() {
    // A block that missed never joined the list, so the last entry is the top that still stands.
    // Nothing has landed, so the tower is not lowered.
    resetLastBlockSizeAndPosition();
    processResetBlockSize(true);
}

void BlockManager::resetLastBlockSizeAndPosition() {
    if (blocks.empty()) return;
    GameObject* top = blocks.back().Get();
    Block* block = top ? top->GetComponent<Block>() : nullptr;
    if (!block) return;
    block->AnimateScale(STARTING_SCALE);
    // Only x and z return to the centre; the height stays as the earlier lowerings left it.
    block->AnimateMove(Vector3(0, top->transform().Position().y, 0));
}

void BlockManager::StopAll() {
    for (auto& ref : blocks) {
        GameObject* object = ref.Get();
        if (Block* block = object ? object->GetComponent<Block>() : nullptr) block->Stop();
    }
}

void BlockManager::OnDestroy() {
    // The timer is looked up in Init, so it is null if Init never ran.
    if (timer) timer->StopAllRoutines();
}

} // namespace vorlix

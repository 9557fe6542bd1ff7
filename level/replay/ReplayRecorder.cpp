/*
 * Builds the record of a run in two halves: Note stores an action with the slide step it met, and
 * NoteStop adds a check of the tower once that action has taken effect. Begin has to come first,
 * as it empties both the record and the full stops. Note arms a flag that NoteStop consumes, so
 * each noted stop is written at most once.
 */
#include "level/replay/ReplayRecorder.hpp"

#include "gameplay/blocks/Block.hpp"
#include "gameplay/blocks/PlaneMotion.hpp"
#include "gameplay/tower/BlockManager.hpp"

namespace vorlix {

void ReplayRecorder::Begin(std::string gameVersion, int location) {
    record = ReplayRecord{};
    record.gameVersion = std::move(gameVersion);
    record.location = location;
    stops.clear();
    stopPending = false;
}

std::uint32_t ReplayRecorder::StepOf(const BlockManager& blocks) {
    const Block* block = blocks.SlidingBlock();
    const PlaneMotion* motion = block ? block->Motion() : nullptr;
    return motion ? static_cast<std::uint32_t>(motion->Steps()) : 0;
}

ReplayStop ReplayRecorder::StopOf(const BlockManager& blocks) {
    // What the rules hold, not the top's transform: that may still be animating (a continue's
    // top growing back), at a pace set by the frames.
    ReplayStop stop;
    stop.blocks = blocks.Count();
    stop.matched = blocks.MatchedCount();
    stop.x = blocks.TargetCenter().x;
    stop.z = blocks.TargetCenter().z;
    stop.scaleX = blocks.BlockScale().x;
    stop.scaleY = blocks.BlockScale().y;
    stop.scaleZ = blocks.BlockScale().z;
    return stop;
}

void ReplayRecorder::Note(ReplayAction action, const BlockManager& blocks) {
    const bool onBlock = action != ReplayAction::Start && action != ReplayAction::Continue;
    record.events.push_back({action, onBlock ? StepOf(blocks) : 0});
    // Assigned on each call, so an action that stops nothing also drops a stop still pending.
    stopPending = ReplayRecord::Stops(action);
}

void ReplayRecorder::NoteStop(const BlockManager& blocks) {
    if (!stopPending) return;
    stopPending = false;
    const ReplayStop stop = StopOf(blocks);
    record.stopChecks.push_back(stop.Check(record.stopChecks.empty() ? 0 : record.stopChecks.back()));
    stops.push_back(stop);
}

void ReplayRecorder::NoteEnd(const BlockManager& blocks) {
    // Clears the pending flag, so a NoteStop that follows for the same action adds nothing. The
    // totals below are overwritten at each end, so after a continue the later end counts.
    NoteStop(blocks);
    record.blocks = blocks.Count();
    record.matches = blocks.MatchedCount();
}

} // namespace vorlix

#pragma once

#include "level/replay/ReplayRecord.hpp"

#include <string>
#include <vector>

namespace vorlix {

class BlockManager;

/// Writes down one level as the player plays it: each action at the slide step of the block
/// it met, and the tower after each stop. The level owns one and tells it from its tap and
/// power-up handlers.
class ReplayRecorder {
public:
    void Begin(std::string gameVersion, int location);
    /// `action` is about to act on `blocks` (at its sliding block's step, if one slides).
    void Note(ReplayAction action, const BlockManager& blocks);
    /// After an action that stopped or landed a block; once per action (a miss ends the level
    /// inside the stop, and the end takes the stop's tower first).
    void NoteStop(const BlockManager& blocks);
    /// The level has ended (again, after a continue).
    void NoteEnd(const BlockManager& blocks);

    const ReplayRecord& Record() const { return record; }
    /// The full stops behind the checks, for comparing a playback to the float.
    const std::vector<ReplayStop>& Stops() const { return stops; }

    /// The step the sliding block of `blocks` has reached; 0 when none slides.
    static std::uint32_t StepOf(const BlockManager& blocks);
    static ReplayStop StopOf(const BlockManager& blocks);

private:
    ReplayRecord record;
    std::vector<ReplayStop> stops;
    bool stopPending = false;
};

} // namespace vorlix

#pragma once

#include "level/replay/ReplayRecord.hpp"
#include "level/replay/ReplayRecorder.hpp"

#include <optional>
#include <string>

namespace vorlix {

class Engine;

/// The run being watched, if any: while one is set, the next level plays it back instead of
/// being played, and neither earns nor saves anything.
class ReplayWatch {
public:
    static ReplayWatch& Of(Engine& engine);

    /// The next level plays `record` back.
    void Watch(ReplayRecord record);
    /// The next level offers `record`: to watch it (Accept) or to beat it (End, then play).
    void Offer(ReplayRecord record);
    void Accept() { offered = false; }
    bool IsWatching() const { return record.has_value() && !offered; }
    bool IsOffered() const { return record.has_value() && offered; }
    const ReplayRecord& Record() const { return *record; }
    /// Stops watching (the level left); what the last playback concluded stays readable.
    void End() {
        record.reset();
        offered = false;
    }

    /// How a playback compares with its recording: the line the run ends with.
    struct Outcome {
        bool asRecorded = false;
        /// The first stop (from 1) at which the playback parted from the recording; 0 if none.
        int differsAt = 0;
        std::string line;
    };
    /// Compares what the level recorded while it played `original` back.
    static Outcome Compare(const ReplayRecord& original, const ReplayRecord& played);

    void SetOutcome(Outcome value) { outcome = std::move(value); }
    const std::optional<Outcome>& LastOutcome() const { return outcome; }
    /// The watched level's own recording, full stops included (tests compare them to the float).
    void SetPlayed(ReplayRecorder recorder) { played = std::move(recorder); }
    const ReplayRecorder& Played() const { return played; }

private:
    std::optional<ReplayRecord> record;
    bool offered = false;
    std::optional<Outcome> outcome;
    ReplayRecorder played;
};

} // namespace vorlix

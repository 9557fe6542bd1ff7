/*
 * Holds the replay that a level is to play back or offer, and judges a playback against its
 * recording. Watch and Offer store the run the same way and differ only in the flag, and both
 * forget the previous outcome.
 */
#include "level/replay/ReplayWatch.hpp"

#include "engine/scene/Engine.hpp"

#include <algorithm>

namespace vorlix {

ReplayWatch& ReplayWatch::Of(Engine& engine) { return engine.Service<ReplayWatch>(); }

void ReplayWatch::Watch(ReplayRecord value) {
    record = std::move(value);
    offered = false;
    outcome.reset();
}

void ReplayWatch::Offer(ReplayRecord value) {
    Watch(std::move(value));
    offered = true;
}

ReplayWatch::Outcome ReplayWatch::Compare(const ReplayRecord& original, const ReplayRecord& played) {
    Outcome out;
    const std::size_t common = std::min(original.stopChecks.size(), played.stopChecks.size());
    std::size_t at = 0;
    while (at < common && original.stopChecks[at] == played.stopChecks[at]) ++at;
    // True only if the lists are equally long and agree throughout. With 5 recorded checks and 3
    // played ones that match, the loop ends at 3, so the stop reported is 4.
    const bool sameStops = at == original.stopChecks.size() && at == played.stopChecks.size();
    if (sameStops && original.blocks == played.blocks && original.matches == played.matches &&
        original.events == played.events) {
        out.asRecorded = true;
        out.line = "replay: " + std::to_string(played.blocks) + " blocks, " + std::to_string(played.matches) +
                   " matches, as recorded";
        return out;
    }
    // Same stops but another end: the difference shows at the last one.
    out.differsAt = static_cast<int>(sameStops ? std::max<std::size_t>(at, 1) : at + 1);
    out.line = "replay: differs from the recording at stop " + std::to_string(out.differsAt);
    return out;
}

} // namespace vorlix

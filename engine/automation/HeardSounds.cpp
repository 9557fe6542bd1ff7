/*
 * Copies the audio system's play events into a bounded queue of its own, so that dumps and sound
 * checks can each use them up at their own pace. TakeForDump and Expect both call Collect first
 * and then work on the queue. `dumpFrom` is an index into the queue that separates dumped sounds
 * from new ones, so each removal from the front has to lower it as well.
 */
#include "engine/automation/HeardSounds.hpp"

#include "engine/audio/AudioSystem.hpp"
#include "engine/automation/internal/SceneDump.hpp"

#include <algorithm>
#include <vector>

namespace vorlix {

namespace {
// Matches the full path or the part after the last '/': "audio/block-matched" answers to
// "block-matched" but not to "matched".
bool names(const std::string& clip, std::string_view name) {
    if (clip == name) return true;
    const std::size_t slash = clip.rfind('/');
    return slash != std::string::npos && std::string_view(clip).substr(slash + 1) == name;
}
} // namespace

// Starting from the current count leaves out what was recorded before this object existed.
HeardSounds::HeardSounds(Engine& engine) : seen(AudioSystem::Of(engine).RecordedCount()) {}

void HeardSounds::Collect(Engine& engine) {
    const std::uint64_t count = AudioSystem::Of(engine).RecordedCount();
    if (count == seen) return;
    // With a count of 10, 4 seen and only 3 events still held, 6 are new but just the last 3 can
    // be read. Without the min, the iterator below would start before the first event.
    const auto& events = AudioSystem::Of(engine).Events();
    // Events dropped or cleared meanwhile are gone; the newest ones are at the end.
    const std::size_t fresh = static_cast<std::size_t>(std::min<std::uint64_t>(count - seen, events.size()));
    seen = count;
    for (auto event = events.end() - static_cast<std::ptrdiff_t>(fresh); event != events.end(); ++event) {
        if (event->kind != AudioSystem::Event::Kind::Play) continue;
        sounds.push_back({event->clip, event->source, event->time, event->pitch, event->volume, false});
    }
    // Sounds over the limit go even if they were never dumped or expected. Lowering `dumpFrom`
    // keeps it on the same sound; at 0 the removed sound was itself undumped.
    while (sounds.size() > MAX_KEPT) {
        sounds.pop_front();
        if (dumpFrom > 0) --dumpFrom;
    }
}

nlohmann::json HeardSounds::TakeForDump(Engine& engine) {
    Collect(engine);
    nlohmann::json out = nlohmann::json::array();
    for (std::size_t i = dumpFrom; i < sounds.size(); ++i) {
        const Sound& s = sounds[i];
        out.push_back({{"clip", s.clip},
                       {"source", s.source},
                       {"time", s.time},
                       {"pitch", SceneDump::Number(s.pitch)},
                       {"volume", SceneDump::Number(s.volume)}});
    }
    dumpFrom = sounds.size();
    return out;
}

bool HeardSounds::Expect(Engine& engine, std::string_view name) {
    Collect(engine);
    auto found = std::find_if(sounds.begin(), sounds.end(),
                              [&](const Sound& s) { return !s.taken && names(s.clip, name); });
    if (found == sounds.end()) return false;
    found->taken = true;
    // What both a dump and an expect-sound have had is of no further use.
    while (!sounds.empty() && sounds.front().taken && dumpFrom > 0) {
        sounds.pop_front();
        --dumpFrom;
    }
    return true;
}

std::string HeardSounds::Untaken() const {
    // The latest few: what a script expected is most likely among them.
    constexpr std::size_t SHOWN = 8;
    std::vector<const std::string*> clips;
    // Walks from the newest back and gathers up to SHOWN + 1 clips; the ninth is not printed and
    // only tells that "..." is needed.
    for (auto s = sounds.rbegin(); s != sounds.rend() && clips.size() <= SHOWN; ++s) {
        if (!s->taken) clips.push_back(&s->clip);
    }
    if (clips.empty()) return "none";
    std::string out = clips.size() > SHOWN ? "..." : "";
    // Counts down because `clips` is newest first, which prints the oldest of the shown ones
    // first.
    for (std::size_t i = std::min(clips.size(), SHOWN); i-- > 0;) out += (out.empty() ? "" : ", ") + *clips[i];
    return out;
}

} // namespace vorlix

#pragma once

#include <nlohmann/json.hpp>

#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <string_view>

namespace vorlix {

class Engine;

/// The sounds one engine played while a script runs, as its audio system recorded them: what
/// `dump` lists (the plays since the previous dump) and what `expect-sound` looks for (each play
/// answers one expect-sound).
class HeardSounds {
public:
    /// Hears what `engine` plays from now on.
    explicit HeardSounds(Engine& engine);

    /// Takes in the plays `engine` recorded since the last call.
    void Collect(Engine& engine);
    /// The plays since the previous call, oldest first: clip, source object, game time, pitch
    /// and volume of each.
    nlohmann::json TakeForDump(Engine& engine);
    /// Marks the oldest play of `name` that no expect-sound has taken yet; false when there is
    /// none. `name` is the clip's resource path ("audio/block-matched") or its last part.
    bool Expect(Engine& engine, std::string_view name);
    /// The clips of the latest plays no expect-sound has taken, oldest first, for a failure message.
    std::string Untaken() const;

    /// Plays kept at most; the oldest go first.
    static constexpr std::size_t MAX_KEPT = 4096;

private:
    struct Sound {
        std::string clip;
        std::string source;
        double time = 0;
        float pitch = 1;
        float volume = 1;
        bool taken = false;
    };

    std::deque<Sound> sounds;
    std::size_t dumpFrom = 0; // sounds before this one were in a dump
    std::uint64_t seen = 0;   // AudioSystem::Of(engine).RecordedCount() at the last Collect
};

} // namespace vorlix

#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace vorlix {

class Engine;

/// The sound output every AudioSource plays through. By default plays are only recorded
/// (headless runs and tests); the real backend switches to the device, which is opened
/// after the first frame so that start-up stays short. With no device the game runs
/// silent after one log line. Plays and stops are recorded in every mode, for each engine
/// apart. The device and its mode are the process's: SDL_mixer opens one device per process.
class AudioSystem {
public:
    enum class Mode { Record, Device };

    struct Event {
        /// FadeOut: the sound fades to silence over `fadeSeconds`, then stops.
        enum class Kind { Play, Stop, FadeOut };
        Kind kind = Kind::Play;
        std::string clip;   ///< resource path of the clip
        std::string source; ///< name of the AudioSource's object
        double time = 0;    ///< game time
        float volume = 1;
        bool loop = false;
        float pitch = 1;       ///< playback rate of the play: 2 sounds an octave higher
        float fadeSeconds = 0; ///< FadeOut: seconds to silence; Play: seconds of its rise from silence
    };

    static Mode CurrentMode();
    static void UseRecorder();
    static void UseDevice();
    /// Opens SDL_mixer once (Device mode only); false when there is no sound device.
    static bool OpenDevice();
    static bool DeviceOpen();
    /// Silences the device while the app is away (the game's sounds keep their places and go
    /// on when unpaused); remembered when the device opens later.
    static void SetPaused(bool paused);
    static bool Paused();
    /// Stops everything and closes the device (the end of the run).
    static void CloseDevice();

    /// What `engine`'s sources played, stopped and faded, oldest first.
    static const std::vector<Event>& Events(Engine& engine);
    static void ClearEvents(Engine& engine);
    static void Record(Engine& engine, Event event);
    /// Events `engine` recorded, counting those dropped or cleared since: the newest
    /// `RecordedCount(engine) - n` of Events(engine) came after a reader that saw n.
    static std::uint64_t RecordedCount(Engine& engine);

    /// How many recorded events are kept; older ones go first.
    static constexpr size_t MAX_EVENTS = 4096;
};

} // namespace vorlix

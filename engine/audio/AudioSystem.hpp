#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace vorlix {

class AudioClip;
class Engine;

/// The sound output of one engine, which every AudioSource of it plays through. By default plays
/// are only recorded (headless runs and tests); a run with a window switches to the device,
/// which is opened after the first frame so that start-up stays short. With no device the game
/// runs silent after one log line. Plays and stops are recorded in every mode.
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

    /// Whether the device is open, shared with the clips decoded for it, which may outlive it.
    struct Device {
        bool open = false;
    };

    AudioSystem();
    ~AudioSystem();
    AudioSystem(const AudioSystem&) = delete;
    AudioSystem& operator=(const AudioSystem&) = delete;

    /// The engine's, made on first use.
    static AudioSystem& Of(Engine& engine);

    Mode CurrentMode() const { return mode; }
    void UseRecorder();
    void UseDevice() { mode = Mode::Device; }
    /// Opens SDL_mixer once (Device mode only); false when there is no sound device. The clips
    /// loaded so far are decoded for it at once, or with `decodeClips` false one at each
    /// DecodeNextClip (and any of them when first played).
    bool OpenDevice(bool decodeClips = true);
    /// Decodes one loaded clip that is not yet decoded for the open device; false when there
    /// was none.
    bool DecodeNextClip();
    bool DeviceOpen() const { return device->open; }
    /// Silences the device while the app is away (the game's sounds keep their places and go
    /// on when unpaused); remembered when the device opens later.
    void SetPaused(bool paused);
    bool Paused() const { return paused; }
    /// Stops everything and closes the device (the end of the run).
    void CloseDevice();

    /// The clip at `path` (cached while anything holds it), or null when the path names no sound.
    std::shared_ptr<AudioClip> Load(std::string_view path);

    /// What the sources played, stopped and faded, oldest first.
    const std::vector<Event>& Events() const { return events; }
    void ClearEvents() { events.clear(); }
    void Record(Event event);
    /// Events recorded, counting those dropped or cleared since: the newest
    /// `RecordedCount() - n` of Events() came after a reader that saw n.
    std::uint64_t RecordedCount() const { return recordedCount; }

    /// How many recorded events are kept; older ones go first.
    static constexpr size_t MAX_EVENTS = 4096;

private:
    Mode mode = Mode::Record;
    bool tried = false;
    bool paused = false;
    std::shared_ptr<Device> device = std::make_shared<Device>();
    std::unordered_map<std::string, std::weak_ptr<AudioClip>> clips;
    std::vector<Event> events;
    std::uint64_t recordedCount = 0;
};

} // namespace vorlix

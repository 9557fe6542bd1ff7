#pragma once

#include "engine/audio/AudioSystem.hpp"
#include "engine/scene/Component.hpp"

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace vorlix {

/// A sound (WAV or OGG) loaded by resource path ("audio/title") through an engine's
/// AudioSystem, which caches it by path.
class AudioClip {
public:
    /// The clip at `path` for `engine`'s sound output, or null when the path names no sound.
    static std::shared_ptr<AudioClip> Load(Engine& engine, std::string_view path);
    const std::string& Path() const { return path; }
    float Length() const { return length; }

    /// A clip of `seconds` with no sound file: it is only recorded (tests).
    AudioClip(std::string p, float seconds) : path(std::move(p)), length(seconds) {}
    AudioClip(std::string p, float seconds, std::filesystem::path soundFile,
              std::shared_ptr<const AudioSystem::Device> output)
        : path(std::move(p)), length(seconds), file(std::move(soundFile)), device(std::move(output)) {}
    ~AudioClip();
    AudioClip(const AudioClip&) = delete;
    AudioClip& operator=(const AudioClip&) = delete;
    /// Backend data (Mix_Chunk*); decoded on first play once a sound device is open, null before and when headless.
    void* MixChunk() const;
    /// The sound resampled to play at `pitch` times its rate (and so that much higher), made
    /// once per pitch and kept; the plain chunk for a pitch of 1 or when it cannot be made.
    void* MixChunk(float pitch) const;
    /// True once decoded for the open device, or once that has failed.
    bool Decoded() const { return mixChunk || decodeFailed; }

    /// Frees what was decoded: the device is closing.
    void ReleaseDecoded() const;

private:
    struct Pitched {
        int key;     // the pitch in thousandths
        void* chunk; // Mix_Chunk* over `samples`
        std::vector<unsigned char> samples;
    };
    void releasePitched() const;
    bool deviceOpen() const { return device && device->open; }

    std::string path;
    float length;
    mutable void* mixChunk = nullptr; // backend data (Mix_Chunk*), null when headless
    mutable std::vector<Pitched> pitched;
    std::filesystem::path file;
    std::shared_ptr<const AudioSystem::Device> device;
    mutable bool decodeFailed = false;
};

using AudioClipPtr = std::shared_ptr<AudioClip>;

/// Plays one clip at a time: one voice of the mix. Several sources sound together, each on its
/// own mixer channel.
class AudioSource : public Component {
public:
    AudioClipPtr Clip;
    float Volume = 1;
    bool Loop = false;
    /// Rate of the next Play against the clip's own: 1 as recorded, 2 an octave higher and
    /// twice as fast (a pitch step of a semitone is 2^(1/12)).
    float Pitch = 1;

    /// Starts the clip from its beginning, rising from silence over `fadeInSeconds` (0: at once).
    void Play(float fadeInSeconds = 0);
    void Stop();
    /// The sound playing now fades to silence over `seconds`, then stops; nothing when none plays.
    void FadeOut(float seconds);
    /// True while the clip sounds; without a sound device (headless, or none found) for the
    /// clip's length at its pitch in clock time, or until stopped when it loops.
    bool IsPlaying() const;
    /// True while the sound playing now is fading out to its end.
    bool IsFadingOut() const { return IsPlaying() && fadingOut; }
    /// The clip of the sound playing now (null when none is).
    AudioClipPtr PlayingClip() const { return IsPlaying() ? playingClip : nullptr; }

protected:
    void OnDestroy() override;

private:
    int channel = -1;
    double startedAt = -1; // clock time of the play: a paused game does not hold its sound
    double endsAt = -1;    // clock time the sound ends without a device (infinite while it loops)
    void* playingChunk = nullptr;
    AudioClipPtr playingClip;
    bool playingLoop = false; // as it was at Play: changing Loop later does not end a loop
    bool fadingOut = false;
};

} // namespace vorlix

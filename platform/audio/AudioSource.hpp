#pragma once

#include "platform/scene/Component.hpp"

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

namespace vorlix {

/// A sound (WAV or OGG) loaded by resource path ("audio/title"), cached by path.
class AudioClip {
public:
    /// The clip at `path`, or null when the path names no sound.
    static std::shared_ptr<AudioClip> Load(std::string_view path);
    const std::string& Path() const { return path; }
    float Length() const { return length; }

    explicit AudioClip(std::string p, float seconds, void* chunk) : path(std::move(p)), length(seconds), mixChunk(chunk) {}
    ~AudioClip();
    AudioClip(const AudioClip&) = delete;
    AudioClip& operator=(const AudioClip&) = delete;
    /// Backend data (Mix_Chunk*); decoded on first play once a sound device is open, null before and when headless.
    void* MixChunk() const;

    /// Decodes every loaded clip for the sound device that has just opened (clips loaded
    /// before it have only their length).
    static void DecodeLoaded();
    /// Frees every decoded clip: the device is closing.
    static void ReleaseDecoded();

private:
    std::string path;
    float length;
    mutable void* mixChunk; // backend data (Mix_Chunk*), null when headless
    std::filesystem::path file;
    mutable bool decodeFailed = false;
};

using AudioClipPtr = std::shared_ptr<AudioClip>;

/// Plays one clip at a time.
class AudioSource : public Component {
public:
    AudioClipPtr Clip;
    float Volume = 1;
    bool Loop = false;

    void Play();
    void Stop();
    /// True while the clip sounds; without a sound device (headless, or none found) for the
    /// clip's length in game time, or until stopped when it loops.
    bool IsPlaying() const;

protected:
    void OnDestroy() override;

private:
    int channel = -1;
    double startedAt = -1;
    void* playingChunk = nullptr;
    AudioClipPtr playingClip;
    bool playingLoop = false; // as it was at Play: changing Loop later does not end a loop

};

} // namespace vorlix

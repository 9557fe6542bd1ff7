#pragma once

#include "platform/scene/Component.hpp"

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
    void* MixChunk() const { return mixChunk; }

private:
    std::string path;
    float length;
    void* mixChunk; // backend data (Mix_Chunk*), null when headless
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
    bool IsPlaying() const;

protected:
    void OnDestroy() override;

private:
    int channel = -1;
    double startedAt = -1;
};

} // namespace vorlix

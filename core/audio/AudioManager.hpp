#pragma once

#include "core/types/SoundType.hpp"
#include "platform/audio/AudioSource.hpp"
#include "platform/scene/Component.hpp"

namespace vorlix {

class GameData;

/// Plays the game's six sounds through the one audio source on its object, one at a time and
/// only while audio is on: a new sound cuts off whatever was playing.
class AudioManager : public Component {
public:
    /// Takes the audio source, loads the six clips from data.AudioFiles() in SoundType order
    /// (a path that names no sound gives no clip) and reads the audio setting.
    void Init(const GameData& data);
    /// Plays the clip of `type` at `pitch` (1 as recorded); any other value, a missing clip or
    /// audio off does nothing.
    void PlaySound(SoundType type, float pitch = 1.0f);
    /// If the clip of `type` is what plays now, it fades out over `seconds`; anything else
    /// plays on.
    void FadeOut(SoundType type, float seconds);
    void ToggleIsAudioOn(bool value);

    bool IsOn() const { return isOn; }
    /// The clip loaded for `type` (null when missing or out of range).
    const AudioClipPtr& Clip(SoundType type) const;

private:
    void playClip(const AudioClipPtr& clip, float pitch);

    AudioClipPtr blockMatchedFX;
    AudioClipPtr blockOffsetFX;
    AudioClipPtr fallFX;
    AudioClipPtr newHighScoreMusic;
    AudioClipPtr newLocationMusic;
    AudioClipPtr titleMusic;
    AudioSource* audioSource = nullptr;
    bool isOn = false;
};

} // namespace vorlix

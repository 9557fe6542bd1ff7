/*
 * Keeps six clips and plays them through the single audio source of its object. Init must come
 * first: it finds the source, loads the clips and reads the setting, and until then PlaySound and
 * FadeOut do nothing.
 */
#include "core/audio/AudioManager.hpp"

#include "core/data/GameData.hpp"

#include <array>

namespace vorlix {

void AudioManager::Init(const GameData& data) {
    audioSource = GetComponent<AudioSource>();
    // The position in this list decides which file a clip gets; with fewer files the remaining
    // clips become null.
    const std::array<AudioClipPtr*, 6> fields{&blockMatchedFX,    &blockOffsetFX,    &fallFX,
                                              &newHighScoreMusic, &newLocationMusic, &titleMusic};
    const auto& files = data.AudioFiles();
    for (std::size_t i = 0; i < fields.size(); ++i) {
        *fields[i] = i < files.size() ? AudioClip::Load(files[i]) : nullptr;
    }
    isOn = data.User().IsAudioOn;
}

const AudioClipPtr& AudioManager::Clip(SoundType type) const {
    // Static, so the reference returned for an unknown value stays valid.
    static const AudioClipPtr none;
    switch (type) {
    case SoundType::BLOCK_MATCHED: return blockMatchedFX;
    case SoundType::BLOCK_OFFSET: return blockOffsetFX;
    case SoundType::BLOCK_FALL: return fallFX;
    case SoundType::NEW_HIGH_SCORE: return newHighScoreMusic;
    case SoundType::NEW_LOCATION_UNLOCKED: return newLocationMusic;
    case SoundType::TITLE: return titleMusic;
    }
    return none;
}

void AudioManager::PlaySound(SoundType type, float pitch) { playClip(Clip(type), pitch); }

void AudioManager::FadeOut(SoundType type, float seconds) {
    const AudioClipPtr& clip = Clip(type);
    // A missing clip is ruled out before the comparison, so null is never matched against the
    // playing clip.
    if (!audioSource || !clip || audioSource->PlayingClip() != clip) return;
    audioSource->FadeOut(seconds);
}

// Changes only the flag, which the next playClip checks; a sound already playing is not stopped
// here.
void AudioManager::ToggleIsAudioOn(bool value) { isOn = value; }

void AudioManager::playClip(const AudioClipPtr& clip, float pitch) {
    if (!isOn || !clip || !audioSource) return;
    audioSource->Stop();
    audioSource->Clip = clip;
    // Set for each play, so an earlier sound's pitch does not carry over.
    audioSource->Pitch = pitch;
    audioSource->Play();
}

} // namespace vorlix

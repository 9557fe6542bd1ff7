#include "core/audio/AudioManager.hpp"

#include "core/data/GameData.hpp"
#include "engine/resources/ResourcePacks.hpp"
#include "engine/scene/GameObject.hpp"

#include <string>
#include <utility>

namespace vorlix {

namespace {
enum class Channel { Effect, Music };

/// How each sound plays, in SoundType order.
struct SoundRow {
    Channel channel;
    bool loop;
    float fadeIn;
};
constexpr std::array<SoundRow, static_cast<std::size_t>(SoundType::LEVEL_MUSIC) + 1> SOUNDS{{
    {Channel::Effect, false, 0},                               // BLOCK_MATCHED
    {Channel::Effect, false, 0},                               // BLOCK_OFFSET
    {Channel::Effect, false, 0},                               // BLOCK_FALL
    {Channel::Music, false, 0},                                // NEW_HIGH_SCORE
    {Channel::Music, false, 0},                                // NEW_LOCATION_UNLOCKED
    {Channel::Music, true, 0},                                 // TITLE: the piece begins softly itself
    {Channel::Effect, false, 0},                               // POWER_UP_SLOW_SPEED
    {Channel::Effect, false, 0},                               // POWER_UP_INCREASE_SIZE
    {Channel::Effect, false, 0},                               // POWER_UP_PRECISION
    {Channel::Effect, false, 0},                               // SHOP_PURCHASE
    {Channel::Effect, false, 0},                               // GEMS_REWARDED
    {Channel::Music, true, AudioManager::LEVEL_MUSIC_FADE_IN}, // LEVEL_MUSIC
}};

const SoundRow* rowOf(SoundType type) {
    const auto index = static_cast<std::size_t>(type);
    return index < SOUNDS.size() ? &SOUNDS[index] : nullptr;
}
} // namespace

AudioSource& AudioManager::makeVoice(const std::string& name, float volume) {
    AudioSource& voice = gameObject().CreateChild(name).AddComponent<AudioSource>();
    voice.Volume = volume;
    return voice;
}

void AudioManager::Init(const GameData& gameData) {
    data = &gameData;
    if (effectVoices.empty()) {
        for (int i = 1; i <= EFFECT_VOICES; ++i) {
            effectVoices.push_back(&makeVoice("Effect " + std::to_string(i), EFFECTS_VOLUME));
        }
        effectStarts.assign(effectVoices.size(), 0);
        musicVoices = {&makeVoice("Music 1", MUSIC_VOLUME), &makeVoice("Music 2", MUSIC_VOLUME)};
    }
    const auto& files = gameData.AudioFiles();
    for (std::size_t i = 0; i < clips.size(); ++i)
        clips[i] = i < files.size() ? AudioClip::Load(GetEngine(), files[i]) : nullptr;
    isOn = gameData.User().IsAudioOn;
    waitingForSounds = !ResourcePacks::Ready(ResourcePacks::AFTER_TITLE);
    wantedMusic.reset();
    SetUpdating(waitingForSounds);
}

void AudioManager::Update() {
    if (waitingForSounds && !ResourcePacks::Ready(ResourcePacks::AFTER_TITLE)) return;
    if (waitingForSounds) {
        // One sound a frame: each is decoded whole as it loads, and all of them in one frame
        // held the title's frames back for a quarter of a second on a slow phone.
        const auto& files = data->AudioFiles();
        for (std::size_t i = 0; i < clips.size() && i < files.size(); ++i) {
            if (clips[i]) continue;
            clips[i] = AudioClip::Load(GetEngine(), files[i]);
            if (clips[i]) return;
        }
        waitingForSounds = false;
        if (const auto type = std::exchange(wantedMusic, std::nullopt)) PlaySound(*type);
    }
    SetUpdating(false);
}

// Loaded (and decoded) when a level first asks for it: decoding half a minute of music takes
// tens of milliseconds, better spent in the level's first frame than in the title's intro, and
// in the browser a location's track arrives with its pictures, not before.
const AudioClipPtr& AudioManager::levelMusic() {
    if (!data) return levelMusicClip;
    const std::string& path = data->CurrentLocationInfo().music;
    if (!levelMusicClip || levelMusicClip->Path() != path)
        levelMusicClip = path.empty() ? nullptr : AudioClip::Load(GetEngine(), path);
    return levelMusicClip;
}

const AudioClipPtr& AudioManager::Clip(SoundType type) const {
    static const AudioClipPtr none;
    if (type == SoundType::LEVEL_MUSIC) return levelMusicClip;
    const auto index = static_cast<std::size_t>(type);
    return index < clips.size() ? clips[index] : none;
}

AudioClipPtr AudioManager::PlayingMusic() const {
    const AudioSource* voice = musicVoices[musicVoice];
    return voice && !voice->IsFadingOut() ? voice->PlayingClip() : nullptr;
}

void AudioManager::PlaySound(SoundType type, float pitch) {
    const SoundRow* row = rowOf(type);
    if (!isOn || !row) return;
    const AudioClipPtr& clip = type == SoundType::LEVEL_MUSIC ? levelMusic() : Clip(type);
    if (row->channel == Channel::Music) {
        // A fanfare on its way is let go; a loop starts when it arrives.
        wantedMusic.reset();
        if (!clip && waitingForSounds && row->loop) wantedMusic = type;
    }
    if (!clip) return;
    if (row->channel == Channel::Effect) {
        playEffect(clip, pitch);
    } else {
        playMusic(clip, row->loop, row->fadeIn);
    }
}

void AudioManager::playEffect(const AudioClipPtr& clip, float pitch) {
    if (effectVoices.empty()) return;
    // A free voice; when all are busy, the one whose sound began first gives way.
    std::size_t chosen = 0;
    for (std::size_t i = 0; i < effectVoices.size(); ++i) {
        if (!effectVoices[i]->IsPlaying()) {
            chosen = i;
            break;
        }
        if (effectStarts[i] < effectStarts[chosen]) chosen = i;
    }
    effectStarts[chosen] = ++effectPlays;
    AudioSource* voice = effectVoices[chosen];
    voice->Clip = clip;
    voice->Pitch = pitch;
    voice->Loop = false;
    voice->Play();
}

void AudioManager::playMusic(const AudioClipPtr& clip, bool loop, float fadeIn) {
    AudioSource* current = musicVoices[musicVoice];
    if (!current) return;
    if (loop && PlayingMusic() == clip && current->IsPlaying()) return; // the same loop goes on
    if (current->IsPlaying() && !current->IsFadingOut())
        current->FadeOut(MUSIC_CROSSFADE); // a fade under way keeps its pace
    musicVoice = 1 - musicVoice;
    AudioSource* next = musicVoices[musicVoice];
    next->Stop(); // still fading from the change before: it makes way
    next->Clip = clip;
    next->Loop = loop;
    next->Pitch = 1;
    next->Play(fadeIn);
}

void AudioManager::FadeOut(SoundType type, float seconds) {
    if (wantedMusic == type) wantedMusic.reset();
    const SoundRow* row = rowOf(type);
    const AudioClipPtr& clip = Clip(type);
    if (!row || !clip) return;
    if (row->channel == Channel::Music) {
        if (PlayingMusic() == clip) musicVoices[musicVoice]->FadeOut(seconds);
        return;
    }
    for (AudioSource* voice : effectVoices) {
        if (voice->PlayingClip() == clip && !voice->IsFadingOut()) voice->FadeOut(seconds);
    }
}

void AudioManager::ToggleIsAudioOn(bool value) {
    isOn = value;
    if (!isOn) wantedMusic.reset();
    if (isOn) return;
    for (AudioSource* voice : effectVoices) voice->FadeOut(MUTE_FADE);
    for (AudioSource* voice : musicVoices) {
        if (voice) voice->FadeOut(MUTE_FADE);
    }
}

} // namespace vorlix

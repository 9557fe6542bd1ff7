/*
 * Loads sounds once per path and plays them through SDL_mixer, or only keeps time when no sound
 * device is open. A clip always has a length, while its decoded chunk comes and goes with the
 * device: DecodeLoaded fills it in and ReleaseDecoded frees it. A source remembers the clip,
 * channel and chunk it started with, so later changes to its public fields do not confuse Stop and
 * IsPlaying.
 */
#include "platform/audio/AudioSource.hpp"

#include "platform/audio/AudioSystem.hpp"
#include "platform/audio/SoundInfo.hpp"
#include "platform/resources/ResourceFile.hpp"
#include "platform/resources/Resources.hpp"
#include "platform/scene/Engine.hpp"
#include "platform/system/Debug.hpp"

#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <unordered_map>

namespace vorlix {

namespace {
// Weak pointers let a clip go once its last user drops it; the expired entry stays until the next
// Load of that path replaces it.
std::unordered_map<std::string, std::weak_ptr<AudioClip>>& clipCache() {
    static std::unordered_map<std::string, std::weak_ptr<AudioClip>> clips;
    return clips;
}

void haltChannelsOf(Mix_Chunk* chunk) {
    // Passing -1 asks for the number of channels without changing it.
    const int channels = Mix_AllocateChannels(-1);
    for (int i = 0; i < channels; ++i) {
        if (Mix_GetChunk(i) == chunk) Mix_HaltChannel(i);
    }
}
} // namespace

// ---------------------------------------------------------------- AudioClip

std::shared_ptr<AudioClip> AudioClip::Load(std::string_view resourcePath) {
    auto& clips = clipCache();
    const std::string key(resourcePath);
    if (auto it = clips.find(key); it != clips.end()) {
        if (auto alive = it->second.lock()) return alive;
    }
    auto file = Resources::Find(resourcePath, {".wav", ".ogg", ""});
    if (!file) return nullptr;
    const auto seconds = SoundInfo::Length(*file);
    if (!seconds) {
        Debug::LogWarning("AudioClip: '" + key + "' is not a WAV or OGG sound");
        return nullptr;
    }
    auto clip = std::make_shared<AudioClip>(key, *seconds, nullptr);
    clip->file = *file;
    clips[key] = clip;
    // Decoding now keeps the first play of a sound from stalling its frame.
    if (AudioSystem::DeviceOpen()) clip->MixChunk();
    return clip;
}

AudioClip::~AudioClip() {
    if (mixChunk && AudioSystem::DeviceOpen()) {
        auto* chunk = static_cast<Mix_Chunk*>(mixChunk);
        // The mixer reads from the chunk while it sounds, so its channels are halted before the
        // memory is freed.
        haltChannelsOf(chunk);
        Mix_FreeChunk(chunk);
    }
}

void* AudioClip::MixChunk() const {
    // A failed decode is remembered, so a broken sound is tried and warned about once rather than
    // at each play.
    if (mixChunk || decodeFailed || file.empty() || !AudioSystem::DeviceOpen()) return mixChunk;
    // The final 1 makes the mixer close the stream, whose ownership Release gives up.
    Mix_Chunk* chunk = Mix_LoadWAV_RW(ResourceFile::Open(file).Release(), 1);
    if (!chunk) {
        decodeFailed = true;
        Debug::LogWarning("AudioClip: cannot decode '" + path + "' (" + Mix_GetError() + ")");
        return nullptr;
    }
    mixChunk = chunk;
    return mixChunk;
}

void AudioClip::DecodeLoaded() {
    for (auto& [path, weak] : clipCache()) {
        if (auto clip = weak.lock()) clip->MixChunk();
    }
}

void AudioClip::ReleaseDecoded() {
    for (auto& [path, weak] : clipCache()) {
        auto clip = weak.lock();
        if (!clip || !clip->mixChunk) continue;
        auto* chunk = static_cast<Mix_Chunk*>(clip->mixChunk);
        haltChannelsOf(chunk);
        Mix_FreeChunk(chunk);
        // Without this the destructor would free the chunk a second time; null also lets MixChunk
        // decode again for the next device.
        clip->mixChunk = nullptr;
    }
}

// ---------------------------------------------------------------- AudioSource

void AudioSource::Play() {
    if (!Clip) return;
    // Comes before the new state is stored, because Stop clears those same fields.
    Stop();
    playingClip = Clip;
    playingLoop = Loop;
    startedAt = GetEngine().Time().time;
    // Recorded before the device is checked, so a run without sound leaves the same event.
    AudioSystem::Record({AudioSystem::Event::Kind::Play, Clip->Path(), gameObject().Name(), startedAt, Volume, Loop});
    if (!AudioSystem::DeviceOpen()) return;
    auto* chunk = static_cast<Mix_Chunk*>(Clip->MixChunk());
    if (!chunk) return;
    channel = Mix_PlayChannel(-1, chunk, Loop ? -1 : 0);
    if (channel < 0) return; // every channel busy: this sound is skipped
    // A volume of 0.5 becomes 64 of the mixer's 128.
    Mix_Volume(channel, static_cast<int>(std::lround(std::clamp(Volume, 0.0f, 1.0f) * MIX_MAX_VOLUME)));
    playingChunk = chunk;
}

void AudioSource::Stop() {
    // Asked before halting, which would make the answer false; a clip that has already ended
    // records no Stop.
    const bool wasPlaying = IsPlaying();
    // The channel may have gone to another sound since, so it is halted only while it still holds
    // this source's chunk.
    if (channel >= 0 && AudioSystem::DeviceOpen() && Mix_GetChunk(channel) == playingChunk) Mix_HaltChannel(channel);
    if (wasPlaying && playingClip) {
        AudioSystem::Record({AudioSystem::Event::Kind::Stop, playingClip->Path(), gameObject().Name(),
                             GetEngine().Time().time, Volume, playingLoop});
    }
    channel = -1;
    playingChunk = nullptr;
    startedAt = -1;
    playingClip.reset();
}

bool AudioSource::IsPlaying() const {
    if (!playingClip || startedAt < 0) return false;
    if (channel >= 0 && AudioSystem::DeviceOpen()) return Mix_Playing(channel) && Mix_GetChunk(channel) == playingChunk;
    // With no channel to ask, a loop lasts until stopped and other clips run for their length in
    // game time.
    if (playingLoop) return true;
    return GetEngine().Time().time - startedAt < playingClip->Length();
}

void AudioSource::OnDestroy() { Stop(); }

} // namespace vorlix

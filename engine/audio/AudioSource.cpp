/*
 * Decodes clips and plays them on SDL_mixer channels. AudioSource::Play asks its clip for a chunk,
 * which AudioClip decodes on first use and keeps, along with a resampled copy for each pitch. A
 * source remembers both the channel and the chunk it started, because the mixer reuses channels
 * once they are free; later steps compare the two before touching the channel. Beside this runs a
 * clock, startedAt and endsAt, which stands in when no channel is held, so play, stop and fade
 * events are recorded with or without a device.
 */
#include "engine/audio/AudioSource.hpp"

#include "engine/audio/AudioSystem.hpp"
#include "engine/resources/ResourceFile.hpp"
#include "engine/scene/Engine.hpp"
#include "platform/system/Debug.hpp"

#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace vorlix {

namespace {
void haltChannelsOf(Mix_Chunk* chunk) {
    // Passing -1 asks for the number of channels without changing it.
    const int channels = Mix_AllocateChannels(-1);
    for (int i = 0; i < channels; ++i) {
        if (Mix_GetChunk(i) == chunk) Mix_HaltChannel(i);
    }
}
} // namespace

// ---------------------------------------------------------------- AudioClip

std::shared_ptr<AudioClip> AudioClip::Load(Engine& engine, std::string_view resourcePath) {
    return AudioSystem::Of(engine).Load(resourcePath);
}

AudioClip::~AudioClip() {
    releasePitched();
    if (mixChunk && deviceOpen()) {
        auto* chunk = static_cast<Mix_Chunk*>(mixChunk);
        haltChannelsOf(chunk);
        Mix_FreeChunk(chunk);
    }
}

void* AudioClip::MixChunk() const {
    // Decoding waits for an open device, and a file that failed once is not tried or warned about
    // again.
    if (mixChunk || decodeFailed || file.empty() || !deviceOpen()) return mixChunk;
    // Release hands the stream over, and the 1 makes SDL_mixer close it, on failure too.
    Mix_Chunk* chunk = Mix_LoadWAV_RW(ResourceFile::Open(file).Release(), 1);
    if (!chunk) {
        decodeFailed = true;
        Debug::LogWarning("AudioClip: cannot decode '" + path + "' (" + Mix_GetError() + ")");
        return nullptr;
    }
    mixChunk = chunk;
    return mixChunk;
}

void* AudioClip::MixChunk(float pitch) const {
    auto* plain = static_cast<Mix_Chunk*>(MixChunk());
    // Pitches are told apart in thousandths: 1.25 gives key 1250, and 1.0004 gives 1000, which is
    // the plain chunk.
    const int key = static_cast<int>(std::lround(pitch * 1000));
    if (!plain || key == 1000 || key <= 0) return plain;
    for (const Pitched& p : pitched) {
        if (p.key == key) return p.chunk;
    }
    int rate = 0, channels = 0;
    Uint16 format = 0;
    if (!Mix_QuerySpec(&rate, &format, &channels)) return plain;
    // Read as if recorded at a higher rate and converted back to the device's: the same
    // samples sound `pitch` times faster and higher. SDL's own resampler does the work.
    const int sourceRate = static_cast<int>(std::lround(rate * static_cast<double>(pitch)));
    // At a device rate of 44100, pitch 1.5 declares a source rate of 66150, so 3 samples in give 2
    // out.
    SDL_AudioStream* stream = SDL_NewAudioStream(format, static_cast<Uint8>(channels), sourceRate, format,
                                                 static_cast<Uint8>(channels), rate);
    if (!stream) return plain;
    Pitched made{key, nullptr, {}};
    // The resampler keeps its last few hundred frames back even when flushed: silence after
    // the sound pushes them out, and the result is cut to the length the pitch gives.
    const int frameBytes = SDL_AUDIO_BITSIZE(format) / 8 * channels;
    // Silence in unsigned 8-bit audio is 0x80, not 0.
    const std::vector<Uint8> tail(static_cast<size_t>(frameBytes) * 2048, format == AUDIO_U8 ? 0x80 : 0);
    if (SDL_AudioStreamPut(stream, plain->abuf, static_cast<int>(plain->alen)) == 0 &&
        SDL_AudioStreamPut(stream, tail.data(), static_cast<int>(tail.size())) == 0 &&
        SDL_AudioStreamFlush(stream) == 0) {
        // What the stream holds may come out in more than one piece.
        for (int available = SDL_AudioStreamAvailable(stream); available > 0;
             available = SDL_AudioStreamAvailable(stream)) {
            const size_t had = made.samples.size();
            made.samples.resize(had + static_cast<size_t>(available));
            const int got = SDL_AudioStreamGet(stream, made.samples.data() + had, available);
            // Cut back to what was really delivered, so no unfilled bytes stay in the sound.
            made.samples.resize(had + static_cast<size_t>(std::max(got, 0)));
            if (got <= 0) break;
        }
    }
    SDL_FreeAudioStream(stream);
    const size_t wholeFrames = plain->alen / static_cast<Uint32>(frameBytes); // a part frame at the end is no sound
    // 44100 frames at pitch 1.5 come to 29400, which drops the padding added above.
    const size_t frames = static_cast<size_t>(std::lround(static_cast<double>(wholeFrames) / pitch));
    made.samples.resize(std::min(made.samples.size(), frames * static_cast<size_t>(frameBytes)));
    if (made.samples.empty()) return plain;
    // The buffer stays ours (the chunk does not own it) and lives as long as the chunk.
    made.chunk = Mix_QuickLoad_RAW(made.samples.data(), static_cast<Uint32>(made.samples.size()));
    if (!made.chunk) return plain;
    // The chunk points into `samples`, so moving the entry must keep that buffer at its address.
    pitched.push_back(std::move(made));
    return pitched.back().chunk;
}

void AudioClip::releasePitched() const {
    for (Pitched& p : pitched) {
        if (!p.chunk || !deviceOpen()) continue;
        auto* chunk = static_cast<Mix_Chunk*>(p.chunk);
        haltChannelsOf(chunk);
        Mix_FreeChunk(chunk);
    }
    // The sample buffers go last, after the chunks that point into them.
    pitched.clear();
}

void AudioClip::ReleaseDecoded() const {
    releasePitched();
    if (!mixChunk) return;
    auto* chunk = static_cast<Mix_Chunk*>(mixChunk);
    haltChannelsOf(chunk);
    Mix_FreeChunk(chunk);
    // Cleared so that the next MixChunk decodes the file again.
    mixChunk = nullptr;
}

// ---------------------------------------------------------------- AudioSource

void AudioSource::Play(float fadeInSeconds) {
    // Without a clip nothing happens, not even a Stop, so an earlier sound plays on.
    if (!Clip) return;
    Stop();
    const float pitch = Pitch > 0 ? Pitch : 1.0f;
    const float fadeIn = std::max(fadeInSeconds, 0.0f);
    // Stop and FadeOut use these copies, so changing Clip or Loop meanwhile does not alter their
    // events.
    playingClip = Clip;
    playingLoop = Loop;
    const FrameTime& now = GetEngine().Time();
    startedAt = now.unscaledTime;
    // In unscaled time, since the mixer does not follow the game's time scale: 3 seconds at pitch
    // 1.5 end after 2.
    endsAt = Loop ? std::numeric_limits<double>::infinity() : startedAt + Clip->Length() / pitch;
    AudioSystem::Event played{
        AudioSystem::Event::Kind::Play, Clip->Path(), gameObject().Name(), now.time, Volume, Loop};
    played.pitch = pitch;
    played.fadeSeconds = fadeIn;
    AudioSystem::Of(GetEngine()).Record(std::move(played));
    if (!AudioSystem::Of(GetEngine()).DeviceOpen()) return;
    auto* chunk = static_cast<Mix_Chunk*>(Clip->MixChunk(pitch));
    if (!chunk) return;
    // The channel is chosen first: a fade-in rises to the volume its channel has when it starts.
    const int free = Mix_GroupAvailable(-1);
    if (free < 0) return; // every channel busy: this sound is skipped
    // A Volume of 0.5 becomes 64, as MIX_MAX_VOLUME is 128.
    Mix_Volume(free, static_cast<int>(std::lround(std::clamp(Volume, 0.0f, 1.0f) * MIX_MAX_VOLUME)));
    const int loops = Loop ? -1 : 0;
    const int fadeMs = static_cast<int>(std::lround(fadeIn * 1000));
    channel = fadeMs > 0 ? Mix_FadeInChannel(free, chunk, loops, fadeMs) : Mix_PlayChannel(free, chunk, loops);
    if (channel < 0) return;
    playingChunk = chunk;
}

void AudioSource::Stop() {
    // Asked before the fields are reset, so a sound that ended by itself records no Stop event.
    const bool wasPlaying = IsPlaying();
    if (channel >= 0 && AudioSystem::Of(GetEngine()).DeviceOpen() && Mix_GetChunk(channel) == playingChunk)
        Mix_HaltChannel(channel);
    if (wasPlaying && playingClip) {
        AudioSystem::Of(GetEngine())
            .Record({AudioSystem::Event::Kind::Stop, playingClip->Path(), gameObject().Name(), GetEngine().Time().time,
                     Volume, playingLoop});
    }
    channel = -1;
    playingChunk = nullptr;
    fadingOut = false;
    startedAt = -1;
    endsAt = -1;
    playingClip.reset();
}

void AudioSource::FadeOut(float seconds) {
    if (!IsPlaying()) return;
    const float fade = std::max(seconds, 0.0f);
    AudioSystem::Event faded{AudioSystem::Event::Kind::FadeOut,
                             playingClip->Path(),
                             gameObject().Name(),
                             GetEngine().Time().time,
                             Volume,
                             playingLoop};
    faded.fadeSeconds = fade;
    AudioSystem::Of(GetEngine()).Record(std::move(faded));
    // The earlier end wins: with 0.2 seconds left, a fade of 1 second still ends in 0.2, while a
    // loop gets a finite end.
    endsAt = std::min(endsAt, GetEngine().Time().unscaledTime + fade);
    fadingOut = true;
    if (channel >= 0 && AudioSystem::Of(GetEngine()).DeviceOpen() && Mix_GetChunk(channel) == playingChunk) {
        Mix_FadeOutChannel(channel, static_cast<int>(std::lround(fade * 1000)));
    }
}

bool AudioSource::IsPlaying() const {
    if (!playingClip || startedAt < 0) return false;
    // With a channel the mixer decides; otherwise the clock does, which covers a closed device and
    // a sound that got no channel.
    if (channel >= 0 && AudioSystem::Of(GetEngine()).DeviceOpen())
        return Mix_Playing(channel) && Mix_GetChunk(channel) == playingChunk;
    return GetEngine().Time().unscaledTime < endsAt;
}

void AudioSource::OnDestroy() { Stop(); }

} // namespace vorlix

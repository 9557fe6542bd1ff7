#include "engine/audio/AudioSystem.hpp"

#include "engine/audio/AudioSource.hpp"
#include "engine/audio/internal/SoundInfo.hpp"
#include "engine/resources/Resources.hpp"
#include "engine/scene/Engine.hpp"
#include "platform/system/Debug.hpp"

#include <SDL.h>
#include <SDL_mixer.h>

#include <cstdio>
#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif
#if defined(__linux__) && !defined(__ANDROID__)
#include <fcntl.h>
#include <unistd.h>
#endif

namespace vorlix {

namespace {
#ifdef __EMSCRIPTEN__
// Paused channels still leave the page's audio context running on silence; suspending it
// frees the sound hardware too. The browser refuses to resume it before the visitor's first
// touch; the page resumes it then.
EM_JS(void, webAudioPaused, (int pause), {
    var context = Module["SDL2"] && Module["SDL2"].audioContext;
    if (!context) return;
    var change = pause ? context.suspend() : context.resume();
    if (change && change.catch) change.catch(function(){});
});
#endif

void applyPause(bool paused) {
    if (paused) {
        Mix_Pause(-1);
    } else {
        Mix_Resume(-1);
    }
#ifdef __EMSCRIPTEN__
    webAudioPaused(paused);
#endif
}

// Opens the mixer. Without a sound card ALSA prints a page of its own complaints to
// standard error; our one log line says it all, so those are dropped.
int openQuietly() {
#if defined(__linux__) && !defined(__ANDROID__)
    std::fflush(stderr);
    const int saved = dup(STDERR_FILENO);
    const int devnull = open("/dev/null", O_WRONLY);
    if (saved >= 0 && devnull >= 0) dup2(devnull, STDERR_FILENO);
    const int result = Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024);
    if (saved >= 0) {
        dup2(saved, STDERR_FILENO);
        close(saved);
    }
    if (devnull >= 0) close(devnull);
    return result;
#else
    return Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024);
#endif
}

// Channels mixed at once; one per AudioSource that plays (the game's effect voices and two
// for music), with room to spare.
constexpr int MIXED_CHANNELS = 16;
} // namespace

AudioSystem::AudioSystem() = default;

AudioSystem::~AudioSystem() { CloseDevice(); }

AudioSystem& AudioSystem::Of(Engine& engine) { return engine.Service<AudioSystem>(); }

void AudioSystem::UseRecorder() {
    CloseDevice();
    mode = Mode::Record;
}

bool AudioSystem::OpenDevice(bool decodeClips) {
    if (mode != Mode::Device) return false;
    if (tried) return device->open;
    tried = true;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Debug::Log(std::string("Audio: no sound device (") + SDL_GetError() + "); the game runs silent");
        return false;
    }
    Mix_Init(MIX_INIT_OGG);
    if (openQuietly() != 0) {
        Debug::Log(std::string("Audio: no sound device (") + Mix_GetError() + "); the game runs silent");
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    Mix_AllocateChannels(MIXED_CHANNELS);
    device->open = true;
    if (paused) applyPause(paused);
    if (!decodeClips) return true;
    for (auto& [path, weak] : clips) {
        if (auto clip = weak.lock()) clip->MixChunk();
    }
    return true;
}

bool AudioSystem::DecodeNextClip() {
    if (!device->open) return false;
    for (auto& [path, weak] : clips) {
        auto clip = weak.lock();
        if (!clip || clip->Decoded()) continue;
        clip->MixChunk();
        return true;
    }
    return false;
}

void AudioSystem::SetPaused(bool pause) {
    paused = pause;
    if (device->open) applyPause(paused);
}

void AudioSystem::CloseDevice() {
    if (device->open) {
        Mix_HaltChannel(-1);
        for (auto& [path, weak] : clips) {
            if (auto clip = weak.lock()) clip->ReleaseDecoded();
        }
        Mix_CloseAudio();
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    device->open = false;
    tried = false;
}

std::shared_ptr<AudioClip> AudioSystem::Load(std::string_view resourcePath) {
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
    auto clip = std::make_shared<AudioClip>(key, *seconds, *file, device);
    clips[key] = clip;
    // Decoding now keeps the first play of a sound from stalling its frame.
    if (device->open) clip->MixChunk();
    return clip;
}

void AudioSystem::Record(Event event) {
    if (events.size() >= MAX_EVENTS) events.erase(events.begin(), events.begin() + MAX_EVENTS / 2);
    events.push_back(std::move(event));
    ++recordedCount;
}

} // namespace vorlix

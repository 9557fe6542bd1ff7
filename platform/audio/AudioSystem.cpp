#include "platform/audio/AudioSystem.hpp"

#include "platform/audio/AudioSource.hpp"
#include "platform/scene/Engine.hpp"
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
// Process-wide: SDL_mixer opens one sound device for the process, which every engine shares.
AudioSystem::Mode mode = AudioSystem::Mode::Record;
bool opened = false;
bool tried = false;
bool paused = false;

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

void applyPause() {
    if (paused) {
        Mix_Pause(-1);
    } else {
        Mix_Resume(-1);
    }
#ifdef __EMSCRIPTEN__
    webAudioPaused(paused);
#endif
}

// An engine's record of what its sources did.
struct PlayedSounds {
    std::vector<AudioSystem::Event> events;
    std::uint64_t recordedCount = 0;
};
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

AudioSystem::Mode AudioSystem::CurrentMode() { return mode; }

void AudioSystem::UseRecorder() {
    CloseDevice();
    mode = Mode::Record;
}

void AudioSystem::UseDevice() { mode = Mode::Device; }

bool AudioSystem::OpenDevice() {
    if (mode != Mode::Device) return false;
    if (tried) return opened;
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
    opened = true;
    if (paused) applyPause();
    AudioClip::DecodeLoaded();
    return true;
}

bool AudioSystem::DeviceOpen() { return opened; }

void AudioSystem::SetPaused(bool pause) {
    paused = pause;
    if (opened) applyPause();
}

bool AudioSystem::Paused() { return paused; }

void AudioSystem::CloseDevice() {
    if (opened) {
        Mix_HaltChannel(-1);
        AudioClip::ReleaseDecoded();
        Mix_CloseAudio();
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    opened = false;
    tried = false;
}

const std::vector<AudioSystem::Event>& AudioSystem::Events(Engine& engine) {
    return engine.Service<PlayedSounds>().events;
}

void AudioSystem::ClearEvents(Engine& engine) { engine.Service<PlayedSounds>().events.clear(); }

void AudioSystem::Record(Engine& engine, Event event) {
    auto& all = engine.Service<PlayedSounds>().events;
    if (all.size() >= MAX_EVENTS) all.erase(all.begin(), all.begin() + MAX_EVENTS / 2);
    all.push_back(std::move(event));
    ++engine.Service<PlayedSounds>().recordedCount;
}

std::uint64_t AudioSystem::RecordedCount(Engine& engine) { return engine.Service<PlayedSounds>().recordedCount; }

} // namespace vorlix

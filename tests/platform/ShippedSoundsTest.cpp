// The game's six sounds ship compressed (made by the asset generator): each must decode
// through SDL_mixer to the whole length its headers give, with the headroom the art asks for.

#include "platform/audio/AudioSource.hpp"
#include "platform/audio/AudioSystem.hpp"
#include "platform/resources/Resources.hpp"

#include <SDL_mixer.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

namespace vorlix {
namespace {

TEST(ShippedSounds, DecodeToTheirFullLengthWithPeaksBelowMinus3dBFS) {
    const auto config = Resources::LoadText("data/game");
    ASSERT_TRUE(config);
    // With exceptions off, malformed text gives a discarded value. contains is false for it, so
    // the next assertion fails instead of the parser throwing.
    const nlohmann::json game = nlohmann::json::parse(*config, nullptr, false);
    ASSERT_TRUE(game.contains("audioFiles"));
    const nlohmann::json& files = game["audioFiles"];
    ASSERT_EQ(files.size(), 6u);

    const char* driver = std::getenv("SDL_AUDIODRIVER");
    // The text is copied because setenv may invalidate the pointer; from then on driver serves
    // just as a null test.
    const std::string saved = driver ? driver : "";
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    // SDL's dummy driver opens without sound hardware, and has to be chosen before the device is
    // opened.
    AudioSystem::UseDevice();
    ASSERT_TRUE(AudioSystem::OpenDevice());
    int rate = 0;
    Uint16 format = 0;
    int channels = 0;
    ASSERT_NE(Mix_QuerySpec(&rate, &format, &channels), 0);
    // The loop reads the decoded buffer as native 16-bit samples, so no other format will do.
    ASSERT_EQ(format, AUDIO_S16SYS);

    for (const auto& entry : files) {
        const std::string path = entry.get<std::string>();
        SCOPED_TRACE(path);
        const AudioClipPtr clip = AudioClip::Load(path);
        ASSERT_NE(clip, nullptr);
        const auto* chunk = static_cast<const Mix_Chunk*>(clip->MixChunk());
        ASSERT_NE(chunk, nullptr);
        const auto* samples = reinterpret_cast<const std::int16_t*>(chunk->abuf);
        const std::size_t count = chunk->alen / sizeof(std::int16_t);
        // count covers all channels. At 44100 Hz in stereo, 88200 samples are 44100 frames, or one
        // second.
        const double seconds = static_cast<double>(count / channels) / rate;
        EXPECT_NEAR(seconds, clip->Length(), 0.002);
        int peak = 0;
        for (std::size_t i = 0; i < count; ++i) peak = std::max(peak, std::abs(static_cast<int>(samples[i])));
        EXPECT_GT(peak, 0) << "silent";
        // Full scale is 32768, so a peak of about 23200 reaches -3 dBFS. The max avoids log10(0)
        // on silence, since the check above does not end the test.
        EXPECT_LT(20.0 * std::log10(std::max(peak, 1) / 32768.0), -3.0);
    }

    AudioSystem::CloseDevice();
    AudioSystem::UseRecorder();
    if (driver) {
        ::setenv("SDL_AUDIODRIVER", saved.c_str(), 1);
    } else {
        ::unsetenv("SDL_AUDIODRIVER");
    }
}

} // namespace
} // namespace vorlix

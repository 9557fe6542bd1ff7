// The game's sounds ship compressed (made by the asset generator): each must decode through
// SDL_mixer to the whole length its headers give, with the headroom the art asks for; the
// locations' looping tracks also sit well under the effects and loop without a click.

#include "engine/audio/AudioSource.hpp"
#include "engine/audio/AudioSystem.hpp"
#include "engine/resources/Resources.hpp"

#include <SDL_mixer.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace vorlix {
namespace {

TEST(ShippedSounds, DecodeToTheirFullLengthWithPeaksBelowMinus3dBFS) {
    const auto config = Resources::LoadText("data/game");
    ASSERT_TRUE(config);
    const nlohmann::json game = nlohmann::json::parse(*config, nullptr, false);
    ASSERT_TRUE(game.contains("audioFiles"));
    std::vector<std::string> files;
    for (const auto& entry : game["audioFiles"]) files.push_back(entry.get<std::string>());
    ASSERT_EQ(files.size(), 11u) << "one per sound type but the level's track";
    std::vector<std::string> tracks;
    for (const auto& location : game["locations"]) tracks.push_back(location.value("music", ""));
    ASSERT_EQ(tracks.size(), 7u);

    const char* driver = std::getenv("SDL_AUDIODRIVER");
    const std::string saved = driver ? driver : "";
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    AudioSystem audio;
    audio.UseDevice();
    ASSERT_TRUE(audio.OpenDevice());
    int rate = 0;
    Uint16 format = 0;
    int channels = 0;
    ASSERT_NE(Mix_QuerySpec(&rate, &format, &channels), 0);
    ASSERT_EQ(format, AUDIO_S16SYS);

    std::vector<std::string> all = files;
    all.insert(all.end(), tracks.begin(), tracks.end());
    for (const std::string& path : all) {
        SCOPED_TRACE(path);
        const AudioClipPtr clip = audio.Load(path);
        ASSERT_NE(clip, nullptr);
        const auto* chunk = static_cast<const Mix_Chunk*>(clip->MixChunk());
        ASSERT_NE(chunk, nullptr);
        const auto* samples = reinterpret_cast<const std::int16_t*>(chunk->abuf);
        const std::size_t count = chunk->alen / sizeof(std::int16_t);
        const double seconds = static_cast<double>(count / channels) / rate;
        EXPECT_NEAR(seconds, clip->Length(), 0.002);
        int peak = 0;
        for (std::size_t i = 0; i < count; ++i) peak = std::max(peak, std::abs(static_cast<int>(samples[i])));
        EXPECT_GT(peak, 0) << "silent";
        EXPECT_LT(20.0 * std::log10(std::max(peak, 1) / 32768.0), -3.0);
        const bool isTrack = std::find(tracks.begin(), tracks.end(), path) != tracks.end();
        if (!isTrack && path != "audio/title") continue;
        // A loop: from its last frame to its first the wave moves no more than between the
        // frames inside it (a click would jump further), and a level's track stays quiet.
        const std::size_t frames = count / static_cast<std::size_t>(channels);
        int steepest = 0;
        double energy = 0;
        for (std::size_t i = 0; i < count; ++i) {
            energy += static_cast<double>(samples[i]) * samples[i];
            if (i >= static_cast<std::size_t>(channels)) {
                steepest = std::max(steepest, std::abs(samples[i] - samples[i - static_cast<std::size_t>(channels)]));
            }
        }
        const int seam = std::abs(samples[0] - samples[(frames - 1) * static_cast<std::size_t>(channels)]);
        EXPECT_LE(seam, steepest / 2) << "the loop's seam";
        if (isTrack) {
            EXPECT_GT(seconds, 12.0) << "long enough not to tire";
            EXPECT_LE(20.0 * std::log10(std::sqrt(energy / static_cast<double>(count)) / 32768.0), -18.0);
        }
    }

    audio.CloseDevice();
    if (driver) {
        ::setenv("SDL_AUDIODRIVER", saved.c_str(), 1);
    } else {
        ::unsetenv("SDL_AUDIODRIVER");
    }
}

} // namespace
} // namespace vorlix

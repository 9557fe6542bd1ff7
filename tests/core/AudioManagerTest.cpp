/*
 * Checks that AudioManager finds the clip for a sound type by its position in GameData's
 * audioFiles and plays it on the AudioSource of the same GameObject. The fixture writes real WAV
 * files to a temporary folder and points the resource root there. A test must call init before
 * playing anything, since that is what hands the game data to the manager. Results are read back
 * through playing(), which gives the path of the clip now playing or an empty string.
 */
#include "core/audio/AudioManager.hpp"
#include "core/data/GameData.hpp"
#include "platform/audio/AudioSource.hpp"
#include "platform/resources/Resources.hpp"
#include "platform/testing/ResourceRootOverride.hpp"
#include "support/EngineFixture.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace vorlix {
namespace {

namespace fs = std::filesystem;

// One second of a quiet 440 Hz-ish square wave, mono PCM16 at 22050 Hz.
void writeWav(const fs::path& file) {
    constexpr std::uint32_t RATE = 22050;
    constexpr std::uint32_t SAMPLES = RATE;
    std::vector<std::int16_t> samples(SAMPLES);
    // The sign flips every 25 samples, so a cycle takes 50 and the tone is 22050 / 50 = 441 Hz.
    for (std::uint32_t i = 0; i < SAMPLES; ++i) samples[i] = (i / 25) % 2 ? 2000 : -2000;
    const std::uint32_t dataBytes = SAMPLES * 2;
    std::ofstream out(file, std::ios::binary);
    // Writes the integer's bytes as they lie in memory, which matches RIFF's low-byte-first fields
    // on a little-endian host.
    auto u32 = [&](std::uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](std::uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    out.write("RIFF", 4);
    // Counts the bytes that follow this field: 36 of headers plus 44100 of samples, 44136 in all.
    u32(36 + dataBytes);
    out.write("WAVEfmt ", 8);
    // Length of the format fields that follow: 2 + 2 + 4 + 4 + 2 + 2 bytes.
    u32(16);
    u16(1);
    u16(1);
    u32(RATE);
    u32(RATE * 2);
    u16(2);
    u16(16);
    out.write("data", 4);
    u32(dataBytes);
    out.write(reinterpret_cast<const char*>(samples.data()), dataBytes);
}

class AudioManagerTest : public test::EngineFixture {
protected:
    AudioManagerTest() {
        std::string pattern = (fs::temp_directory_path() / "vorlix-audio-XXXXXX").string();
        // mkdtemp replaces the X's in place, so it needs a writable buffer.
        folder = ::mkdtemp(pattern.data());
        fs::create_directories(folder / "sfx");
        for (const char* name : {"match", "cut", "fall", "record", "unlock", "theme"}) {
            writeWav(folder / "sfx" / (std::string(name) + ".wav"));
        }
        // The override is optional so that it can start here, once the files exist, and not when
        // the members are built.
        resourceRoot.emplace(folder);
    }
    ~AudioManagerTest() override {
        // The engine must go first, while the game data, the resource root and the files still
        // exist; the members are destroyed only after this body.
        engine.reset();
        fs::remove_all(folder);
    }

    // Game data whose audioFiles are `files` (defaults: the six clips above).
    void init(std::vector<std::string> files = {"sfx/match", "sfx/cut", "sfx/fall", "sfx/record", "sfx/unlock",
                                                "sfx/theme"},
              bool isAudioOn = true) {
        GameJSON json;
        json.locations.push_back(LocationInfo{});
        json.audioFiles = std::move(files);
        data = std::make_unique<GameData>(json);
        auto user = std::make_shared<UserData>();
        user->IsAudioOn = isAudioOn;
        // Set before Init, so the manager receives game data that already carries the IsAudioOn
        // choice.
        data->SetUserData(user);
        audio.Init(*data);
    }
    std::string playing() const { return source.IsPlaying() && source.Clip ? source.Clip->Path() : ""; }

    fs::path folder;
    std::optional<ResourceRootOverride> resourceRoot;
    // Members are initialised in declaration order, so the object has to stand before its two
    // components.
    GameObject& object = CreateObject("Main");
    AudioSource& source = object.AddComponent<AudioSource>();
    AudioManager& audio = object.AddComponent<AudioManager>();
    std::unique_ptr<GameData> data;
};

TEST_F(AudioManagerTest, EachSoundTypePlaysTheClipOfItsOwnEntry) {
    init();
    const struct {
        SoundType type;
        const char* path;
    } cases[] = {
        {SoundType::BLOCK_MATCHED, "sfx/match"},
        {SoundType::BLOCK_OFFSET, "sfx/cut"},
        {SoundType::BLOCK_FALL, "sfx/fall"},
        {SoundType::NEW_HIGH_SCORE, "sfx/record"},
        {SoundType::NEW_LOCATION_UNLOCKED, "sfx/unlock"},
        {SoundType::TITLE, "sfx/theme"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(ToString(c.type)));
        audio.PlaySound(c.type);
        EXPECT_EQ(playing(), c.path);
    }
}

TEST_F(AudioManagerTest, NewSoundCutsOffThePlayingOne) {
    init();
    audio.PlaySound(SoundType::BLOCK_MATCHED);
    Step(1);
    audio.PlaySound(SoundType::BLOCK_OFFSET);
    EXPECT_EQ(playing(), "sfx/cut");
}

TEST_F(AudioManagerTest, WithAudioOffNothingStartsAndSwitchingOnLetsTheNextSoundPlay) {
    init({"sfx/match", "sfx/cut", "sfx/fall", "sfx/record", "sfx/unlock", "sfx/theme"}, false);
    EXPECT_FALSE(audio.IsOn());
    audio.PlaySound(SoundType::TITLE);
    EXPECT_EQ(playing(), "");
    audio.ToggleIsAudioOn(true);
    audio.PlaySound(SoundType::TITLE);
    EXPECT_EQ(playing(), "sfx/theme");
    audio.ToggleIsAudioOn(false);
    EXPECT_EQ(playing(), "sfx/theme") << "switching off does not stop what plays";
    // The theme is still playing, so an unchanged path shows that this call was refused.
    audio.PlaySound(SoundType::BLOCK_FALL);
    EXPECT_EQ(playing(), "sfx/theme");
}

TEST_F(AudioManagerTest, MissingClipIsSkippedAndTheCurrentSoundGoesOn) {
    // The third entry has no file behind it, but it keeps its place, so the other sounds still
    // find their own clips.
    init({"sfx/match", "sfx/cut", "sfx/none", "sfx/record", "sfx/unlock", "sfx/theme"});
    EXPECT_EQ(audio.Clip(SoundType::BLOCK_FALL), nullptr);
    audio.PlaySound(SoundType::BLOCK_MATCHED);
    audio.PlaySound(SoundType::BLOCK_FALL);
    EXPECT_EQ(playing(), "sfx/match");
    // Six files fill indexes 0 to 5, so 6 is the first value without an entry.
    audio.PlaySound(static_cast<SoundType>(6));
    EXPECT_EQ(playing(), "sfx/match");
}

} // namespace
} // namespace vorlix

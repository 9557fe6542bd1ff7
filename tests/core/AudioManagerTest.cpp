/*
 * Tests which clip sounds on which voice when an AudioManager is asked for a sound. The fixture
 * writes small WAV files into a temporary folder, makes that folder the resource root, and `init`
 * hands the manager game data that names the files. The tests then call `PlaySound`,
 * `ToggleIsAudioOn` or `FadeOut`, move time on, and read the outcome in two places: the event log
 * of the engine's AudioSystem and the voices under the manager's object. `init` has to come before
 * the first sound. The last test also opens a device and measures the samples it mixes.
 */
#include "core/audio/AudioManager.hpp"
#include "core/data/GameData.hpp"
#include "engine/audio/AudioSource.hpp"
#include "engine/audio/AudioSystem.hpp"
#include "engine/resources/Resources.hpp"
#include "engine/testing/ResourceRootOverride.hpp"
#include "support/EngineFixture.hpp"

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace vorlix {
namespace {

namespace fs = std::filesystem;

// `seconds` of a square wave of `level`, mono PCM16 at the device's 44100 Hz (so that mixing
// adds samples as they are, with no resampling in between).
void writeWav(const fs::path& file, float seconds = 1.0f, std::int16_t level = 2000) {
    constexpr std::uint32_t RATE = 44100;
    const auto count = static_cast<std::uint32_t>(seconds * RATE);
    std::vector<std::int16_t> samples(count);
    // The sign flips every 50 samples, so a full period is 100 samples, or 441 Hz. Each sample is
    // plus or minus `level`, which makes the peak of a file known exactly.
    for (std::uint32_t i = 0; i < count; ++i) samples[i] = (i / 50) % 2 ? level : static_cast<std::int16_t>(-level);
    const std::uint32_t dataBytes = count * 2;
    std::ofstream out(file, std::ios::binary);
    // Both helpers write a number's bytes as they lie in memory, which gives WAV's little-endian
    // fields on a little-endian host.
    auto u32 = [&](std::uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](std::uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    out.write("RIFF", 4);
    // The RIFF size counts what follows it: 36 bytes of header plus the samples. One second is
    // 44100 samples or 88200 bytes, so the field holds 88236.
    u32(36 + dataBytes);
    out.write("WAVEfmt ", 8);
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

// The order matters: a sound type finds its clip by position in this list, so `sfx/fall` in third
// place belongs to BLOCK_FALL. LEVEL_MUSIC has no entry, since its path comes from the current
// location.
const std::vector<std::string> ALL_FILES = {"sfx/match",  "sfx/cut",   "sfx/fall", "sfx/record",
                                            "sfx/unlock", "sfx/theme", "sfx/slow", "sfx/grow",
                                            "sfx/aim",    "sfx/buy",   "sfx/gems"};

class AudioManagerTest : public test::EngineFixture {
protected:
    AudioManagerTest() {
        // mkdtemp replaces the six X's in place, so it needs a writable string, and gives each
        // test a folder of its own.
        std::string pattern = (fs::temp_directory_path() / "vorlix-audio-XXXXXX").string();
        folder = ::mkdtemp(pattern.data());
        fs::create_directories(folder / "sfx");
        for (const std::string& path : ALL_FILES) writeWav(folder / (path + ".wav"));
        writeWav(folder / "sfx/fall.wav", 1.0f, 3000); // louder: a mix of two tells itself apart
        // Four seconds: short enough for the five-second step in the music test to run past the
        // end.
        writeWav(folder / "sfx/meadow.wav", 4.0f);
        writeWav(folder / "sfx/desert.wav", 4.0f);
        resourceRoot.emplace(folder);
    }
    ~AudioManagerTest() override {
        // The engine goes first, so that nothing in it still uses the files when the folder is
        // removed.
        engine.reset();
        fs::remove_all(folder);
    }

    // Game data whose audioFiles are `files`, with two locations (the second without a track).
    void init(std::vector<std::string> files = ALL_FILES, bool isAudioOn = true) {
        GameJSON json;
        // Index 0 plays meadow, index 1 desert, and index 2 keeps its default entry, for the case
        // of a location with no track set.
        json.locations = {LocationInfo{}, LocationInfo{}, LocationInfo{}};
        json.locations[0].music = "sfx/meadow";
        json.locations[1].music = "sfx/desert";
        json.audioFiles = std::move(files);
        data = std::make_unique<GameData>(json);
        auto user = std::make_shared<UserData>();
        user->IsAudioOn = isAudioOn;
        // The user data goes in before `audio.Init`, which takes the on/off setting from it.
        data->SetUserData(user);
        audio.Init(*data);
    }
    // The clips that sound now, on any voice, in voice order.
    std::vector<std::string> sounding() const {
        std::vector<std::string> out;
        std::vector<AudioSource*> voices;
        object.GetComponentsInChildren(voices);
        for (const AudioSource* voice : voices) {
            // A voice that is fading out still counts as playing, so during a crossfade both
            // tracks are listed.
            if (voice->IsPlaying()) out.push_back(voice->PlayingClip()->Path());
        }
        return out;
    }
    // An empty string stands for no music. During a crossfade this names the incoming track.
    std::string music() const { return audio.PlayingMusic() ? audio.PlayingMusic()->Path() : ""; }
    // Needs at least one event, since `back()` on an empty log is undefined.
    const AudioSystem::Event& lastEvent() const { return AudioSystem::Of(*engine).Events().back(); }
    bool sounds(const std::string& clip) const {
        const auto now = sounding();
        return std::find(now.begin(), now.end(), clip) != now.end();
    }

    fs::path folder;
    std::optional<ResourceRootOverride> resourceRoot;
    // Declaration order counts: `audio` is added to `object`, so `object` has to be initialised
    // first.
    GameObject& object = CreateObject("Main");
    AudioManager& audio = object.AddComponent<AudioManager>();
    // Kept for the whole test, because the manager looks up the current location when LEVEL_MUSIC
    // is played, not once in `init`.
    std::unique_ptr<GameData> data;
};

TEST_F(AudioManagerTest, EachSoundTypePlaysTheClipOfItsOwnEntryOnItsChannel) {
    init();
    // No time passes between these sounds, so the one-second clips still hold their voices.
    // Effects fill Effect 1 to Effect 6 in turn, and the seventh, SHOP_PURCHASE, takes Effect 1
    // from BLOCK_MATCHED. Music alternates between two voices, starting at Music 2, so that the
    // old track can fade out while the new one starts.
    const struct {
        SoundType type;
        const char* path;
        const char* voice;
    } cases[] = {
        {SoundType::BLOCK_MATCHED, "sfx/match", "Effect 1"},
        {SoundType::BLOCK_OFFSET, "sfx/cut", "Effect 2"},
        {SoundType::BLOCK_FALL, "sfx/fall", "Effect 3"},
        {SoundType::NEW_HIGH_SCORE, "sfx/record", "Music 2"},
        {SoundType::NEW_LOCATION_UNLOCKED, "sfx/unlock", "Music 1"},
        {SoundType::TITLE, "sfx/theme", "Music 2"},
        {SoundType::POWER_UP_SLOW_SPEED, "sfx/slow", "Effect 4"},
        {SoundType::POWER_UP_INCREASE_SIZE, "sfx/grow", "Effect 5"},
        {SoundType::POWER_UP_PRECISION, "sfx/aim", "Effect 6"},
        {SoundType::SHOP_PURCHASE, "sfx/buy", "Effect 1"}, // every voice busy: the oldest gives way
        {SoundType::GEMS_REWARDED, "sfx/gems", "Effect 2"},
        {SoundType::LEVEL_MUSIC, "sfx/meadow", "Music 1"}, // the current location's track
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(ToString(c.type)));
        audio.PlaySound(c.type);
        ASSERT_FALSE(AudioSystem::Of(*engine).Events().empty());
        // The Play event comes last even when music replaces music and a fade-out is logged as
        // well.
        EXPECT_EQ(lastEvent().kind, AudioSystem::Event::Kind::Play);
        EXPECT_EQ(lastEvent().clip, c.path);
        EXPECT_EQ(lastEvent().source, c.voice);
        EXPECT_TRUE(sounds(c.path));
    }
}

// A run of stops, a power-up and a miss: each sound plays out under the next one.
TEST_F(AudioManagerTest, AnEffectDoesNotCutOffTheOneBeforeIt) {
    init();
    audio.PlaySound(SoundType::BLOCK_MATCHED, 1.5f);
    Step(1);
    audio.PlaySound(SoundType::BLOCK_OFFSET);
    audio.PlaySound(SoundType::POWER_UP_PRECISION);
    audio.PlaySound(SoundType::BLOCK_FALL);
    // Voice order equals starting order here, because the four effects took free voices in turn.
    EXPECT_EQ(sounding(), (std::vector<std::string>{"sfx/match", "sfx/cut", "sfx/aim", "sfx/fall"}));
    for (const auto& e : AudioSystem::Of(*engine).Events()) EXPECT_NE(e.kind, AudioSystem::Event::Kind::Stop);
    EXPECT_FLOAT_EQ(AudioSystem::Of(*engine).Events().front().pitch, 1.5f);
    StepSeconds(1.05);
    EXPECT_TRUE(sounding().empty()) << "each played its whole length";
}

// The fanfare of a new best comes in over the miss: the miss plays on, the music channel
// hands over from the level's track with a short fade.
TEST_F(AudioManagerTest, MusicTakesOverFromTheMusicBeforeItAndLeavesTheEffectsAlone) {
    init();
    audio.PlaySound(SoundType::LEVEL_MUSIC);
    EXPECT_TRUE(lastEvent().loop);
    EXPECT_FLOAT_EQ(lastEvent().fadeSeconds, AudioManager::LEVEL_MUSIC_FADE_IN);
    // Five seconds outlast the four-second file, so the track can still be playing only if it
    // loops.
    StepSeconds(5);
    EXPECT_EQ(music(), "sfx/meadow") << "the track loops";
    // A restart would show as one more event, which is why the count is compared.
    const auto before = AudioSystem::Of(*engine).Events().size();
    audio.PlaySound(SoundType::LEVEL_MUSIC);
    EXPECT_EQ(AudioSystem::Of(*engine).Events().size(), before) << "the same loop goes on, not from its start";

    audio.PlaySound(SoundType::BLOCK_FALL);
    audio.PlaySound(SoundType::NEW_HIGH_SCORE);
    EXPECT_EQ(music(), "sfx/record");
    EXPECT_TRUE(sounds("sfx/fall"));
    EXPECT_TRUE(sounds("sfx/meadow")) << "fading out under the fanfare";
    const auto& events = AudioSystem::Of(*engine).Events();
    // The first FadeOut is the one wanted: the level track started with no music before it, so
    // nothing was faded earlier.
    const auto fade = std::find_if(events.begin(), events.end(),
                                   [](const auto& e) { return e.kind == AudioSystem::Event::Kind::FadeOut; });
    ASSERT_NE(fade, events.end());
    EXPECT_EQ(fade->clip, "sfx/meadow");
    EXPECT_FLOAT_EQ(fade->fadeSeconds, AudioManager::MUSIC_CROSSFADE);
    // The fade must be over while the one-second clips still sound, so the check below needs
    // MUSIC_CROSSFADE to stay under about 0.95 s.
    StepSeconds(AudioManager::MUSIC_CROSSFADE + 0.05);
    EXPECT_EQ(sounding(), (std::vector<std::string>{"sfx/fall", "sfx/record"}));

    // Another location, another track; one without a track leaves the music as it is.
    data->SetCurrentLocation(1);
    audio.PlaySound(SoundType::LEVEL_MUSIC);
    EXPECT_EQ(music(), "sfx/desert");
    data->SetCurrentLocation(2);
    audio.PlaySound(SoundType::LEVEL_MUSIC);
    EXPECT_EQ(music(), "sfx/desert");
}

TEST_F(AudioManagerTest, SwitchingAudioOffSilencesMusicAndEffectsAndOnLetsTheNextSoundPlay) {
    init(ALL_FILES, false);
    EXPECT_FALSE(audio.IsOn());
    audio.PlaySound(SoundType::TITLE);
    audio.PlaySound(SoundType::BLOCK_MATCHED);
    EXPECT_TRUE(sounding().empty());
    audio.ToggleIsAudioOn(true);
    audio.PlaySound(SoundType::TITLE);
    audio.PlaySound(SoundType::BLOCK_MATCHED);
    EXPECT_EQ(sounding().size(), 2u);
    audio.ToggleIsAudioOn(false);
    // Switching off fades the voices out instead of cutting them, so the check waits until the
    // fade has ended.
    StepSeconds(AudioManager::MUTE_FADE + 0.05);
    EXPECT_TRUE(sounding().empty()) << "the looping theme too";
    audio.PlaySound(SoundType::LEVEL_MUSIC);
    audio.PlaySound(SoundType::BLOCK_FALL);
    EXPECT_TRUE(sounding().empty());
}

TEST_F(AudioManagerTest, AMissingClipOrOneLeftOutIsSkippedAndWhatPlaysGoesOn) {
    // The third entry has no file on disk, and the list stops after six entries, so SHOP_PURCHASE
    // and GEMS_REWARDED lie past its end. Both cases give a null clip.
    init({"sfx/match", "sfx/cut", "sfx/none", "sfx/record", "sfx/unlock", "sfx/theme"});
    EXPECT_EQ(audio.Clip(SoundType::BLOCK_FALL), nullptr);
    EXPECT_EQ(audio.Clip(SoundType::GEMS_REWARDED), nullptr);
    audio.PlaySound(SoundType::TITLE);
    audio.PlaySound(SoundType::BLOCK_FALL);
    audio.PlaySound(SoundType::SHOP_PURCHASE);
    // 12 also lies past the end of the list; both calls have to accept it without disturbing the
    // theme.
    audio.PlaySound(static_cast<SoundType>(12));
    audio.FadeOut(static_cast<SoundType>(12), 1.0f);
    EXPECT_EQ(sounding(), std::vector<std::string>{"sfx/theme"});
}

// Through a real mixer (SDL's disk driver writes what it mixes to a file): two effects a
// moment apart sound together, so the mix holds samples louder than either alone.
TEST_F(AudioManagerTest, TwoEffectsAMomentApartAreMixedTogetherOnTheDevice) {
    const fs::path mixed = folder / "mixed.raw";
    ::setenv("SDL_AUDIODRIVER", "disk", 1);
    ::setenv("SDL_DISKAUDIOFILE", mixed.c_str(), 1);
    // SDL reads these variables when its audio is opened, so they are set before `OpenDevice` and
    // cleared right after, which leaves later tests in this process with the usual driver.
    AudioSystem::Of(*engine).UseDevice();
    const bool opened = AudioSystem::Of(*engine).OpenDevice();
    ::unsetenv("SDL_AUDIODRIVER");
    ::unsetenv("SDL_DISKAUDIOFILE");
    ASSERT_TRUE(opened);
    init();
    audio.PlaySound(SoundType::BLOCK_MATCHED); // square of 2000
    // Real waiting and not `StepSeconds`, because the device mixes in real time.
    SDL_Delay(60);
    audio.PlaySound(SoundType::BLOCK_FALL); // square of 3000
    SDL_Delay(250);
    EXPECT_EQ(sounding(), (std::vector<std::string>{"sfx/match", "sfx/fall"}));
    // Closing stops the mixer and completes the file before it is read.
    AudioSystem::Of(*engine).CloseDevice();

    std::ifstream in(mixed, std::ios::binary);
    const std::vector<char> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    ASSERT_GT(bytes.size(), 44100u); // a quarter of a second of 16-bit stereo at the least
    const auto* samples = reinterpret_cast<const std::int16_t*>(bytes.data());
    const std::size_t count = bytes.size() / 2;
    int loudest = 0;
    for (std::size_t i = 0; i < count; ++i) loudest = std::max(loudest, std::abs(static_cast<int>(samples[i])));
    // The loudest the fall could be alone, with 50 to spare. Where both waves have the same sign
    // their peaks add up to 5000 times the volume, against a bar of 3000 times the volume plus
    // 1050, so the check needs EFFECTS_VOLUME above 0.525.
    const int alone = static_cast<int>(3000 * AudioManager::EFFECTS_VOLUME) + 50;
    EXPECT_GT(loudest, alone + 1000) << "the chime sounds under the fall";
}

} // namespace
} // namespace vorlix

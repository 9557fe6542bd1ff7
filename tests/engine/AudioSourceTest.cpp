/*
 * Plays tiny sound files made on the spot and checks loading, timing, recorded events and mixing
 * through SDL. The fixture writes the files to a temporary folder, points the resource root at it
 * and gives each test one source on an object named "Main". Unless a test calls UseDevice, plays
 * are only recorded as events and last in game time, so StepSeconds decides when a sound ends.
 * Tests that need real mixing pick an SDL driver through the environment first, then call
 * UseDevice and OpenDevice in that order.
 */
#include "engine/audio/AudioSource.hpp"
#include "engine/audio/AudioSystem.hpp"
#include "engine/audio/internal/SoundInfo.hpp"
#include "engine/resources/Resources.hpp"
#include "engine/testing/LogCapture.hpp"
#include "engine/testing/ResourceRootOverride.hpp"
#include "platform/system/Debug.hpp"
#include "support/EngineFixture.hpp"

#include <SDL_mixer.h>
#include <gmock/gmock.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

namespace vorlix {
namespace {

namespace fs = std::filesystem;
using ::testing::FloatNear;

// Appends the low byte first whatever the host's byte order, as both WAV and Ogg store their
// numbers.
void put32(std::string& s, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) s.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}
void put16(std::string& s, std::uint16_t v) {
    s.push_back(static_cast<char>(v & 0xFF));
    s.push_back(static_cast<char>(v >> 8));
}

// A mono 16-bit PCM WAV of `seconds` of a quiet square wave.
std::string wav(float seconds, std::uint32_t rate = 22050) {
    // Half a second at 22050 gives 11025 samples, and at two bytes each a data chunk of 22050
    // bytes.
    const auto samples = static_cast<std::uint32_t>(seconds * static_cast<float>(rate));
    std::string s = "RIFF";
    put32(s, 36 + samples * 2);
    s += "WAVEfmt ";
    // The 16 bytes of the format chunk: PCM, one channel, samples a second, bytes a second, bytes
    // a sample frame and bits a sample. The last four must agree with each other, so a change of
    // sample size touches three of them.
    put32(s, 16);
    put16(s, 1);
    put16(s, 1);
    put32(s, rate);
    put32(s, rate * 2);
    put16(s, 2);
    put16(s, 16);
    s += "LIST"; // a chunk readers must step over
    put32(s, 4);
    s += "INFO";
    s += "data";
    put32(s, samples * 2);
    // The sign flips every 50 samples, a period of 100. The cast keeps the 16-bit two's complement
    // pattern of -2000, which put16 then splits into bytes.
    for (std::uint32_t i = 0; i < samples; ++i) put16(s, (i / 50) % 2 ? 2000 : static_cast<std::uint16_t>(-2000));
    return s;
}

// The two Ogg pages a length is read from: the Vorbis identification header and a last page.
std::string oggHeaders(std::uint32_t rate, std::uint64_t samples) {
    std::string s = "OggS";
    s.append(22, '\0');
    s.push_back('\x01');
    s += "vorbis";
    put32(s, 0);
    s.push_back('\x02');
    put32(s, rate);
    s.append(64, '\0');
    s += "OggS";
    s.push_back('\0');
    s.push_back('\x04');
    // The last page's position in samples, 64 bits with the low half first. Divided by the rate it
    // gives the length: 132300 / 44100 = 3 s. No audio data is needed for that.
    put32(s, static_cast<std::uint32_t>(samples));
    put32(s, static_cast<std::uint32_t>(samples >> 32));
    s.append(20, '\0');
    return s;
}

// Sets SDL_AUDIODRIVER for a scope and puts back what was there.
class AudioDriver {
public:
    explicit AudioDriver(const char* name) {
        const char* old = std::getenv("SDL_AUDIODRIVER");
        // Tells a variable that was unset from one that was set but empty, so that the destructor
        // removes it only in the first case.
        had = old != nullptr;
        // Copied before setenv runs, which may invalidate the pointer that getenv returned.
        if (had) saved = old;
        ::setenv("SDL_AUDIODRIVER", name, 1);
    }
    ~AudioDriver() {
        if (had) {
            ::setenv("SDL_AUDIODRIVER", saved.c_str(), 1);
        } else {
            ::unsetenv("SDL_AUDIODRIVER");
        }
    }
    // A copy would put the old value back a second time, possibly over a driver that was set in
    // between.
    AudioDriver(const AudioDriver&) = delete;
    AudioDriver& operator=(const AudioDriver&) = delete;

private:
    bool had = false;
    std::string saved;
};

class AudioSourceTest : public test::EngineFixture {
protected:
    AudioSourceTest() {
        // The process id keeps test processes that run at the same time out of each other's
        // folder.
        root = fs::temp_directory_path() / ("vorlix-audio-" + std::to_string(::getpid()));
        fs::create_directories(root / "audio");
        Write("audio/chime.wav", wav(0.5f));
        Write("audio/theme.ogg", oggHeaders(44100, 44100 * 3));
        // The right extension with the wrong content: the file is found, but no length can be read
        // from it.
        Write("audio/notes.wav", "this is not a sound");
        resourceRoot.emplace(root);
        source = &CreateObject("Main").AddComponent<AudioSource>();
    }
    ~AudioSourceTest() override {
        // The engine is destroyed first, while its resource folder and the root override still
        // exist.
        engine.reset();
        fs::remove_all(root);
    }
    void Write(const std::string& path, const std::string& bytes) {
        std::ofstream(root / path, std::ios::binary) << bytes;
    }

    fs::path root;
    std::optional<ResourceRootOverride> resourceRoot;
    AudioSource* source = nullptr;
};

TEST_F(AudioSourceTest, ClipsAreFoundByPathWithTheirLengthAndMissingOnesAreNone) {
    const AudioClipPtr chime = AudioClip::Load(*engine, "audio/chime");
    ASSERT_NE(chime, nullptr);
    EXPECT_THAT(chime->Length(), FloatNear(0.5f, 1e-4f));
    EXPECT_EQ(AudioClip::Load(*engine, "audio/chime"), chime); // cached while held
    const AudioClipPtr theme = AudioClip::Load(*engine, "audio/theme");
    ASSERT_NE(theme, nullptr);
    EXPECT_THAT(theme->Length(), FloatNear(3.0f, 1e-4f));
    EXPECT_EQ(AudioClip::Load(*engine, "audio/none"), nullptr);
    EXPECT_EQ(AudioClip::Load(*engine, "../outside"), nullptr);
    LogCapture log;
    EXPECT_EQ(AudioClip::Load(*engine, "audio/notes"), nullptr);
    EXPECT_TRUE(log.Contains("'audio/notes' is not a WAV or OGG sound"));
}

TEST_F(AudioSourceTest, APlayIsRecordedAndLastsTheClipsLengthInGameTime) {
    source->Clip = AudioClip::Load(*engine, "audio/chime");
    source->Volume = 0.7f;
    source->Play();
    ASSERT_EQ(AudioSystem::Of(*engine).Events().size(), 1u);
    const auto& play = AudioSystem::Of(*engine).Events()[0];
    EXPECT_EQ(play.kind, AudioSystem::Event::Kind::Play);
    EXPECT_EQ(play.clip, "audio/chime");
    EXPECT_EQ(play.source, "Main");
    EXPECT_EQ(play.volume, 0.7f);
    EXPECT_TRUE(source->IsPlaying());
    // The two steps bracket the clip's 0.5 s: at 0.48 s it still plays, at 0.52 s it has ended.
    StepSeconds(0.48);
    EXPECT_TRUE(source->IsPlaying());
    StepSeconds(0.04);
    EXPECT_FALSE(source->IsPlaying());
}

TEST_F(AudioSourceTest, ANewSoundCutsOffTheOneThatPlays) {
    source->Clip = AudioClip::Load(*engine, "audio/theme");
    source->Loop = true;
    source->Play();
    // Long enough for the 3 s clip to have run out three times over if it did not loop.
    StepSeconds(10);
    EXPECT_TRUE(source->IsPlaying()); // a loop plays on
    source->Clip = AudioClip::Load(*engine, "audio/chime");
    source->Loop = false;
    source->Play();
    // Held by reference, so the size checked at the end includes what is recorded after this line.
    const auto& events = AudioSystem::Of(*engine).Events();
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[1].kind, AudioSystem::Event::Kind::Stop);
    EXPECT_EQ(events[1].clip, "audio/theme");
    EXPECT_EQ(events[2].clip, "audio/chime");
    source->Stop();
    EXPECT_FALSE(source->IsPlaying());
    // Without a clip, a play does nothing and a stop of nothing is not recorded.
    source->Clip = nullptr;
    source->Play();
    source->Stop();
    // Play, Stop, Play, Stop: the last Stop with a sound playing made the fourth event, and the
    // two calls without a clip added none.
    EXPECT_EQ(events.size(), 4u);
}

TEST_F(AudioSourceTest, WithADeviceClipsAreMixedAndWithoutOneTheGameRunsSilentAfterOneLine) {
    {
        // A driver that does not exist stands for a machine without sound.
        AudioDriver none("no-such-driver");
        // Capturing starts before the first attempt, so the single line counted below covers both
        // calls to OpenDevice.
        LogCapture log;
        AudioSystem::Of(*engine).UseDevice();
        EXPECT_FALSE(AudioSystem::Of(*engine).OpenDevice());
        EXPECT_FALSE(AudioSystem::Of(*engine).OpenDevice()); // tried once
        EXPECT_EQ(log.Lines().size(), 1u);
        EXPECT_TRUE(log.Contains("the game runs silent"));
        source->Clip = AudioClip::Load(*engine, "audio/chime");
        source->Play();
        // A play without a device still runs its course in game time, so game logic that waits for
        // a sound does not notice.
        EXPECT_TRUE(source->IsPlaying());
        // A failed open is not repeated, but after this switch the next UseDevice gets a new
        // attempt.
        AudioSystem::Of(*engine).UseRecorder();
    }
    // SDL's dummy driver opens and discards the sound, so the mixing path runs on machines without
    // speakers.
    AudioDriver dummy("dummy");
    AudioSystem::Of(*engine).UseDevice();
    ASSERT_TRUE(AudioSystem::Of(*engine).OpenDevice());
    source->Clip = AudioClip::Load(*engine, "audio/chime");
    ASSERT_NE(source->Clip->MixChunk(), nullptr);
    source->Play();
    EXPECT_TRUE(source->IsPlaying());
    source->Stop();
    EXPECT_FALSE(source->IsPlaying());
    AudioSystem::Of(*engine).CloseDevice();
}

// Two engines in one process: the one with the device open does not make the other's sources
// sound, and each records only its own plays.
TEST_F(AudioSourceTest, EachEngineHasItsOwnSoundOutput) {
    AudioDriver dummy("dummy");
    AudioSystem::Of(*engine).UseDevice();
    ASSERT_TRUE(AudioSystem::Of(*engine).OpenDevice());
    // Left on its default output: UseDevice is called on the fixture's engine alone.
    Engine other;
    other.RegisterScene("Other", [](Scene&) {});
    AudioSource& quiet = other.LoadMainScene("Other").CreateObject("Other").AddComponent<AudioSource>();
    quiet.Clip = AudioClip::Load(other, "audio/chime");
    ASSERT_NE(quiet.Clip, nullptr);
    EXPECT_EQ(quiet.Clip->MixChunk(), nullptr) << "the other engine has no device";
    EXPECT_NE(AudioClip::Load(*engine, "audio/chime")->MixChunk(), nullptr);
    quiet.Play();
    EXPECT_EQ(AudioSystem::Of(other).Events().size(), 1u);
    EXPECT_TRUE(AudioSystem::Of(*engine).Events().empty());
}

// A pitch raises the sound by playing it faster: an octave (2) lasts half as long, both as
// recorded and as SDL resamples it for the device.
TEST_F(AudioSourceTest, APitchedPlayIsRecordedWithItsPitchAndIsResampledForTheDevice) {
    source->Clip = AudioClip::Load(*engine, "audio/chime");
    source->Pitch = 2;
    source->Play();
    ASSERT_EQ(AudioSystem::Of(*engine).Events().size(), 1u);
    EXPECT_FLOAT_EQ(AudioSystem::Of(*engine).Events()[0].pitch, 2.0f);
    // At pitch 2 the 0.5 s clip lasts 0.25 s, which the steps to 0.23 s and 0.27 s bracket.
    StepSeconds(0.23);
    EXPECT_TRUE(source->IsPlaying());
    StepSeconds(0.04);
    EXPECT_FALSE(source->IsPlaying()) << "half the clip's length";

    AudioDriver dummy("dummy");
    AudioSystem::Of(*engine).UseDevice();
    ASSERT_TRUE(AudioSystem::Of(*engine).OpenDevice());
    const AudioClipPtr chime = AudioClip::Load(*engine, "audio/chime");
    auto* plain = static_cast<Mix_Chunk*>(chime->MixChunk());
    ASSERT_NE(plain, nullptr);
    // Pitch 1 hands back the plain chunk itself, not a resampled copy.
    EXPECT_EQ(chime->MixChunk(1.0f), plain);
    for (const float pitch : {2.0f, 1.5f}) {
        auto* pitched = static_cast<Mix_Chunk*>(chime->MixChunk(pitch));
        ASSERT_NE(pitched, nullptr);
        EXPECT_NE(pitched, plain);
        EXPECT_EQ(chime->MixChunk(pitch), pitched) << "made once per pitch";
        // The length in bytes shrinks by the pitch, to a half at 2 and to two thirds at 1.5. The
        // margin of 1 % of the plain length leaves room for rounding in the resampler.
        EXPECT_NEAR(static_cast<double>(pitched->alen), plain->alen / pitch, plain->alen * 0.01);
    }
    AudioSystem::Of(*engine).CloseDevice();
}

TEST_F(AudioSourceTest, AFadeOutEndsTheSoundAfterItsSecondsAndIsRecorded) {
    source->Clip = AudioClip::Load(*engine, "audio/theme");
    source->Loop = true;
    source->Play();
    source->FadeOut(0.8f);
    ASSERT_EQ(AudioSystem::Of(*engine).Events().size(), 2u);
    EXPECT_EQ(AudioSystem::Of(*engine).Events()[1].kind, AudioSystem::Event::Kind::FadeOut);
    EXPECT_FLOAT_EQ(AudioSystem::Of(*engine).Events()[1].fadeSeconds, 0.8f);
    // The fade ends the sound even though it loops: 0.7 s is inside the 0.8 s, 0.85 s is past
    // them.
    StepSeconds(0.7);
    EXPECT_TRUE(source->IsPlaying()) << "still fading";
    StepSeconds(0.15);
    EXPECT_FALSE(source->IsPlaying());
    EXPECT_EQ(source->PlayingClip(), nullptr);
    source->FadeOut(0.5f);
    EXPECT_EQ(AudioSystem::Of(*engine).Events().size(), 2u) << "nothing plays, nothing fades";
}

TEST(SoundInfo, ReadsTheLengthFromTheHeadersOfWavAndOggOnly) {
    const fs::path dir = fs::temp_directory_path() / ("vorlix-soundinfo-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    std::ofstream(dir / "a.wav", std::ios::binary) << wav(1.25f, 8000);
    std::ofstream(dir / "b.ogg", std::ios::binary) << oggHeaders(48000, 24000);
    // The explicit length of 16 keeps the zero bytes; built from the literal alone, the string
    // would end after "RIFF".
    std::ofstream(dir / "c.wav", std::ios::binary) << std::string("RIFF\0\0\0\0WAVEdata", 16);
    // With -1 as the fallback a missing length fails the comparison instead of throwing.
    EXPECT_THAT(SoundInfo::Length(dir / "a.wav").value_or(-1), FloatNear(1.25f, 1e-4f));
    EXPECT_THAT(SoundInfo::Length(dir / "b.ogg").value_or(-1), FloatNear(0.5f, 1e-6f));
    EXPECT_FALSE(SoundInfo::Length(dir / "c.wav")); // data before any format
    // An odd chunk of 0xFFFFFFFF bytes runs past the end; with its pad byte it must not wrap to a
    // zero-length chunk that the data behind it would follow.
    std::string huge = wav(1.25f, 8000);
    // Offset 40 is the LIST chunk's size: 12 bytes of RIFF header, 24 of format chunk and 4 of the
    // name come before it. Replacing eight bytes by four also drops "INFO", so the data chunk
    // follows the size directly. In 32 bits 0xFFFFFFFF + 1 is 0, and a reader that wrapped would
    // find that data chunk and report a length.
    huge.replace(40, 8, "\xff\xff\xff\xff");
    std::ofstream(dir / "d.wav", std::ios::binary) << huge;
    EXPECT_FALSE(SoundInfo::Length(dir / "d.wav"));
    EXPECT_FALSE(SoundInfo::Length(dir / "missing.wav"));
    fs::remove_all(dir);
}

} // namespace
} // namespace vorlix

#pragma once

#include "core/types/SoundType.hpp"
#include "engine/audio/AudioSource.hpp"
#include "engine/scene/Component.hpp"

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace vorlix {

class GameData;

/// Plays the game's sounds while audio is on. Effects play on a small pool of voices, so a
/// sound never cuts off the one before it; music (the title's theme, the fanfares and each
/// location's level track) plays on a channel of its own, where a new piece takes over from
/// the one before it with a short cross-fade. The voices are child objects of its own object,
/// named "Effect 1".. and "Music 1", "Music 2", made by Init.
class AudioManager : public Component {
public:
    /// Effect voices: more effects at once than a stop, a fall and a power-up give.
    static constexpr int EFFECT_VOICES = 6;
    /// Volumes of the voices; the level of each sound against the others is in its file.
    static constexpr float EFFECTS_VOLUME = 0.8f;
    static constexpr float MUSIC_VOLUME = 0.8f;
    /// Seconds over which a piece of music gives way to the next one.
    static constexpr float MUSIC_CROSSFADE = 0.6f;
    /// Seconds over which a level's track rises from silence: it comes in under the first taps.
    static constexpr float LEVEL_MUSIC_FADE_IN = 1.5f;
    /// Seconds of the fade of everything when audio is switched off (a halt in mid-wave clicks).
    static constexpr float MUTE_FADE = 0.1f;

    /// Makes the voices, loads the clips of data.AudioFiles() in SoundType order (a path that
    /// names no sound, or one left out, gives no clip) and reads the audio setting. `data`
    /// gives the current location's track at each LEVEL_MUSIC and must outlive this component.
    /// In the browser the sounds come in a pack just after the title (ResourcePacks::AFTER_TITLE):
    /// the clips missing then are loaded when it arrives (Update), and a looped piece asked
    /// for meanwhile (the title's theme, a level's track) starts then if nothing took its place.
    void Init(const GameData& data);
    void Update() override;
    /// Plays the clip of `type` at `pitch` (1 as recorded; effects only). An effect takes a free
    /// voice, or the one that has played longest when all are busy. Music takes the music channel;
    /// the title theme and a level's track loop, and asking for the loop that already plays
    /// lets it go on. A missing clip, a value outside SoundType or audio off does nothing.
    void PlaySound(SoundType type, float pitch = 1.0f);
    /// If the clip of `type` plays now, it fades out over `seconds`; anything else plays on.
    void FadeOut(SoundType type, float seconds);
    /// Switching off silences everything at once, music included, and keeps later sounds from
    /// starting; switching on lets the next sound play.
    void ToggleIsAudioOn(bool value);

    bool IsOn() const { return isOn; }
    /// The clip loaded for `type` (null when missing or out of range); for LEVEL_MUSIC the track
    /// of the location that last asked for it.
    const AudioClipPtr& Clip(SoundType type) const;
    /// The piece on the music channel that is not fading away (null when none).
    AudioClipPtr PlayingMusic() const;

private:
    AudioSource& makeVoice(const std::string& name, float volume);
    void playEffect(const AudioClipPtr& clip, float pitch);
    void playMusic(const AudioClipPtr& clip, bool loop, float fadeIn);
    const AudioClipPtr& levelMusic();

    std::array<AudioClipPtr, SOUND_FILE_COUNT> clips;
    AudioClipPtr levelMusicClip;
    std::vector<AudioSource*> effectVoices;
    std::vector<std::uint64_t> effectStarts; // per voice, the count of effects when its latest began
    std::uint64_t effectPlays = 0;
    std::array<AudioSource*, 2> musicVoices{};
    int musicVoice = 0; // the one that holds the current piece
    const GameData* data = nullptr;
    bool isOn = false;
    bool waitingForSounds = false;
    std::optional<SoundType> wantedMusic; // asked for while its clip was on its way
};

} // namespace vorlix

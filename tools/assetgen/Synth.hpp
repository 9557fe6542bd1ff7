#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

namespace vorlix::synth {

/// The rate every sound is synthesised at.
constexpr int SAMPLE_RATE = 44100;
constexpr float RATE = static_cast<float>(SAMPLE_RATE);
constexpr float TAU = 6.28318530718f;

using Buffer = std::vector<float>;

Buffer silence(float seconds);
/// Frequency of a MIDI note number (69 is A 440 Hz); fractions detune.
float midi(float note);

/// Attack, decay to a sustain level, hold while the note is down, then release.
struct Envelope {
    float attack = 0.005f;
    float decay = 0.2f; ///< time constant of the fall to sustain
    float sustain = 0.0f;
    float release = 0.1f; ///< time constant after the note ends

    float At(float t, float length) const;
};

struct Partial {
    float ratio;
    float amplitude;
    float decayScale = 1.0f; ///< below 1 makes this partial die away sooner
};

/// One note of additive partials. Each partial's envelope decays `decayScale` times as long.
/// `vibrato` is a slow pitch wobble, in semitones, that grows in after the attack.
void note(Buffer& out, float start, float length, float frequency, float amplitude, const Envelope& env,
          const std::vector<Partial>& partials, float tail = 1.5f, float vibrato = 0.0f);

extern const std::vector<Partial> BELL;
extern const std::vector<Partial> MALLET;
/// A triangle wave's odd harmonics (1/n^2), soft and round.
extern const std::vector<Partial> TRIANGLE;
extern const std::vector<Partial> BRASS;
/// A thumb piano's tine: a strong fundamental over inharmonic overtones that die at once.
extern const std::vector<Partial> PLUCK;
/// Nearly a sine, with a breath of the octave: a soft flute or ocarina.
extern const std::vector<Partial> FLUTE;
/// An electric piano's tine: round, with a short bright overtone.
extern const std::vector<Partial> KEYS;

/// A tone whose pitch glides exponentially from `from` to `to` Hz.
void glide(Buffer& out, float start, float length, float from, float to, float amplitude, const Envelope& env);

/// A two-pole state-variable filter, stepped one sample at a time; Step gives the band-pass.
struct Filter {
    float low = 0.0f;
    float band = 0.0f;
    float Step(float input, float cutoff, float q);
};

/// Schroeder reverb: four damped combs in parallel, two all-passes in series.
void reverb(Buffer& buffer, float wet, float roomSize = 0.8f, float damping = 0.35f);
/// One echo, `delay` seconds later at `gain`.
void echo(Buffer& buffer, float delay, float gain);
void normalise(Buffer& buffer, float peakDb);
/// Ends the sound at silence so that nothing clicks when the clip stops.
void fadeOut(Buffer& buffer, float seconds);
Buffer finish(Buffer b, float peakDb, float fade);

float decibels(float level);
float peakOf(const Buffer& samples);
float rmsOf(const Buffer& samples);

/// Every other sample of `buffer`, low-passed first (half-band windowed sinc), for a sound
/// kept at half the rate: calm music has nothing above its 11 kHz.
Buffer halfRate(const Buffer& buffer);
/// The same low-pass at the full rate: a loop that the mixer plays as it is, with no resampling
/// to blur its seam, that still costs the encoder nothing above 11 kHz.
Buffer lowPassed(const Buffer& buffer);

/// Encodes `samples` at `rate` into `file`, decodes it again and prints its length, peak and
/// RMS; false when it cannot be written, the decoded length differs or a peak reaches -3 dBFS.
bool writeChecked(const std::filesystem::path& file, const Buffer& samples, int rate, std::uint32_t serial,
                  float quality);

} // namespace vorlix::synth

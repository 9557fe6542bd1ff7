/*
 * Builds sounds as one-channel float buffers, shapes them and checks them once encoded. A caller
 * allocates the full length with silence, then note and glide add voices into it, so voices
 * overlap by summing. echo and reverb rework the finished mix in place. None of these lengthens
 * the buffer, so room for the tails has to be allocated at the start. finish belongs last, because
 * it sets the peak that writeChecked later measures against its limit.
 */
#include "tools/assetgen/Synth.hpp"

#include "tools/assetgen/VorbisWriter.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace vorlix::synth {

Buffer silence(float seconds) { return Buffer(static_cast<std::size_t>(seconds * RATE), 0.0f); }

// Twelve notes double the frequency: 69 gives 440 Hz and 81 gives 880 Hz.
float midi(float note) { return 440.0f * std::pow(2.0f, (note - 69.0f) / 12.0f); }

// `held` is the level while the note is down. The release scales the level reached at `length`, so
// a note let go in mid-attack fades from where it was instead of jumping. A zero attack skips the
// division, as no `u` from 0 up is below it.
float Envelope::At(float t, float length) const {
    if (t < 0.0f) return 0.0f;
    auto held = [&](float u) {
        if (u < attack) {
            const float a = u / attack;
            return a * a * (3.0f - 2.0f * a); // soft start, no click
        }
        // Starts at exactly 1 where the attack ends, so the two pieces join without a step.
        return sustain + (1.0f - sustain) * std::exp(-(u - attack) / decay);
    };
    if (t < length) return held(t);
    return held(length) * std::exp(-(t - length) / release);
}

void note(Buffer& out, float start, float length, float frequency, float amplitude, const Envelope& env,
          const std::vector<Partial>& partials, float tail, float vibrato) {
    const auto first = static_cast<std::size_t>(start * RATE);
    // The release is an exponential that never reaches zero, so `tail` decides where it is cut.
    const auto count = static_cast<std::size_t>((length + tail) * RATE);
    std::vector<float> phases(partials.size(), 0.0f);
    for (std::size_t i = 0; i < count && first + i < out.size(); ++i) {
        const float t = static_cast<float>(i) / RATE;
        // The wobble grows in over a third of a second, as a player's would.
        const float bend = vibrato > 0.0f
                               ? std::exp2(vibrato / 12.0f * std::min(1.0f, t / 0.35f) * std::sin(TAU * 5.0f * t))
                               : 1.0f;
        float v = 0.0f;
        for (std::size_t k = 0; k < partials.size(); ++k) {
            const Partial& p = partials[k];
            const float f = frequency * p.ratio;
            // Partials above 19845 Hz are dropped before they can pass half the sample rate and
            // fold back as false tones. At 5000 Hz a ratio of 3 stays (15000) and 4.2 goes
            // (21000).
            if (f > RATE * 0.45f) continue;
            Envelope e = env;
            e.decay *= p.decayScale;
            // The release shrinks to 0.3 of its length at the least: a `decayScale` of 0.07
            // shortens the decay to 7% but the release only to 30%.
            e.release *= std::max(0.3f, p.decayScale);
            float wave = 0.0f;
            if (vibrato > 0.0f) {
                // A changing pitch needs a running phase; multiplying the bent frequency by `t`
                // would make the wobble grow with time.
                phases[k] += TAU * f * bend / RATE;
                if (phases[k] > TAU) phases[k] -= TAU;
                wave = std::sin(phases[k]);
            } else {
                wave = std::sin(TAU * f * t);
            }
            v += p.amplitude * e.At(t, length) * wave;
        }
        out[first + i] += amplitude * v;
    }
}

// These tables are filled during static initialisation, so static initialisers in other source
// files must not rely on them.
const std::vector<Partial> BELL = {{1.0f, 1.0f}, {2.0f, 0.28f, 0.6f}, {3.0f, 0.08f, 0.4f}, {4.2f, 0.035f, 0.25f}};
const std::vector<Partial> MALLET = {{1.0f, 1.0f}, {2.0f, 0.22f, 0.5f}, {4.0f, 0.04f, 0.3f}};
const std::vector<Partial> TRIANGLE = {{1.0f, 1.0f}, {3.0f, 1.0f / 9.0f}, {5.0f, 1.0f / 25.0f}, {7.0f, 1.0f / 49.0f}};
const std::vector<Partial> BRASS = {{1.0f, 1.0f},       {2.0f, 0.55f, 0.9f}, {3.0f, 0.33f, 0.8f},
                                    {4.0f, 0.2f, 0.7f}, {5.0f, 0.12f, 0.6f}, {6.0f, 0.07f, 0.5f}};
const std::vector<Partial> PLUCK = {{1.0f, 1.0f}, {5.4f, 0.12f, 0.12f}, {8.9f, 0.05f, 0.07f}};
const std::vector<Partial> FLUTE = {{1.0f, 1.0f}, {2.0f, 0.12f}, {3.0f, 0.03f}};
const std::vector<Partial> KEYS = {{1.0f, 1.0f}, {2.0f, 0.1f, 0.7f}, {7.0f, 0.06f, 0.08f}};

void glide(Buffer& out, float start, float length, float from, float to, float amplitude, const Envelope& env) {
    const auto first = static_cast<std::size_t>(start * RATE);
    const auto count = static_cast<std::size_t>((length + 0.5f) * RATE);
    float phase = 0.0f;
    for (std::size_t i = 0; i < count && first + i < out.size(); ++i) {
        const float t = static_cast<float>(i) / RATE;
        // Equal times cover equal musical intervals: from 640 to 150 Hz the midpoint is about 310,
        // not 395. Both frequencies must be above zero. After `length` the pitch stays at `to`
        // while the release sounds.
        const float f = from * std::pow(to / from, std::min(1.0f, t / length));
        phase += TAU * f / RATE;
        if (phase > TAU) phase -= TAU;
        // Triangle from its phase: soft, a few harmonics only at these pitches.
        const float tri = 2.0f / 3.14159265f * std::asin(std::sin(phase));
        out[first + i] += amplitude * env.At(t, length) * tri;
    }
}

// `low` and `band` carry over between calls, so each sound needs its own Filter, fed in sample
// order. The cutoff is capped at 8820 Hz, which holds `f` to about 1.18; the recursion becomes
// unstable as `f` nears 2.
float Filter::Step(float input, float cutoff, float q) {
    const float f = 2.0f * std::sin(3.14159265f * std::min(cutoff, RATE * 0.2f) / RATE);
    low += f * band;
    const float high = input - low - band / q;
    band += f * high;
    return band;
}

void reverb(Buffer& buffer, float wet, float roomSize, float damping) {
    const float combMs[] = {29.7f, 37.1f, 41.1f, 43.7f};
    const float allMs[] = {5.0f, 1.7f};
    Buffer out(buffer.size(), 0.0f);
    for (float ms : combMs) {
        const auto length = static_cast<std::size_t>(ms * 0.001f * RATE);
        Buffer line(length, 0.0f);
        float lowpass = 0.0f;
        std::size_t at = 0;
        for (std::size_t i = 0; i < buffer.size(); ++i) {
            const float delayed = line[at];
            // The low-pass sits inside the feedback loop, so highs fade faster with every pass.
            // `roomSize` must stay below 1 or the tail would not die away.
            lowpass = delayed * (1.0f - damping) + lowpass * damping;
            line[at] = buffer[i] + lowpass * roomSize;
            out[i] += delayed * 0.25f;
            at = (at + 1) % length;
        }
    }
    for (float ms : allMs) {
        const auto length = static_cast<std::size_t>(ms * 0.001f * RATE);
        Buffer line(length, 0.0f);
        std::size_t at = 0;
        for (float& s : out) {
            const float delayed = line[at];
            const float input = s;
            line[at] = input + delayed * 0.6f;
            // A single impulse comes out as -0.6 at once, then 1, 0.6, 0.36 and so on, one line
            // length apart, which thickens the combs' sparse echoes.
            s = delayed - input * 0.6f;
            at = (at + 1) % length;
        }
    }
    // The dry sound gives way by half the wet amount: `wet` 0.3 mixes 0.85 dry with 0.3 reverb.
    for (std::size_t i = 0; i < buffer.size(); ++i) buffer[i] = buffer[i] * (1.0f - wet * 0.5f) + out[i] * wet;
}

void echo(Buffer& buffer, float delay, float gain) {
    const auto d = static_cast<std::size_t>(delay * RATE);
    // Runs backwards so that `buffer[i - d]` is still the dry sample; forwards, each echo would be
    // echoed again.
    for (std::size_t i = buffer.size(); i-- > d;) buffer[i] += buffer[i - d] * gain;
}

void normalise(Buffer& buffer, float peakDb) {
    float peak = 0.0f;
    for (float s : buffer) peak = std::max(peak, std::fabs(s));
    // Silence has no peak to scale by and is left as it is.
    if (peak <= 0.0f) return;
    const float gain = std::pow(10.0f, peakDb / 20.0f) / peak;
    for (float& s : buffer) s *= gain;
}

void fadeOut(Buffer& buffer, float seconds) {
    const auto n = std::min(buffer.size(), static_cast<std::size_t>(seconds * RATE));
    for (std::size_t i = 0; i < n; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(n);
        // Counts from the end: the last sample is multiplied by 0, earlier ones by ever more.
        buffer[buffer.size() - 1 - i] *= t * t;
    }
}

Buffer finish(Buffer b, float peakDb, float fade) {
    // The fade follows and can only lower samples, so the peak never ends above `peakDb`.
    normalise(b, peakDb);
    fadeOut(b, fade);
    return b;
}

// The floor makes silence read as -180 dB instead of minus infinity.
float decibels(float level) { return 20.0f * std::log10(std::max(level, 1e-9f)); }

float peakOf(const Buffer& samples) {
    float peak = 0.0f;
    for (float s : samples) peak = std::max(peak, std::fabs(s));
    return peak;
}

float rmsOf(const Buffer& samples) {
    double energy = 0.0;
    for (float s : samples) energy += static_cast<double>(s) * s;
    return samples.empty() ? 0.0f : static_cast<float>(std::sqrt(energy / static_cast<double>(samples.size())));
}

namespace {
Buffer halfBand(const Buffer& buffer, int stride) {
    // A 63-tap half-band low-pass (Blackman-windowed sinc) before dropping every other sample.
    constexpr int HALF = 31;
    float taps[2 * HALF + 1];
    float sum = 0.0f;
    for (int k = -HALF; k <= HALF; ++k) {
        // Half steps put the cutoff at a quarter of the sample rate, 11025 Hz at 44100.
        const float x = static_cast<float>(k) * 0.5f;
        const float sinc = k == 0 ? 1.0f : std::sin(3.14159265f * x) / (3.14159265f * x);
        const float w = 0.42f + 0.5f * std::cos(3.14159265f * static_cast<float>(k) / HALF) +
                        0.08f * std::cos(2.0f * 3.14159265f * static_cast<float>(k) / HALF);
        taps[k + HALF] = sinc * w;
        sum += taps[k + HALF];
    }
    const auto n = static_cast<long>(buffer.size());
    Buffer out(buffer.size() / static_cast<std::size_t>(stride), 0.0f);
    for (std::size_t i = 0; i < out.size(); ++i) {
        const long centre = static_cast<long>(i) * stride;
        float acc = 0.0f;
        // `%` keeps the sign in C++, hence the second one: with `n` 1000, index -31 becomes 969.
        for (int k = -HALF; k <= HALF; ++k) {
            // A loop wraps around: the filter sees the sound that comes before its start.
            const long at = ((centre + k) % n + n) % n;
            acc += buffer[static_cast<std::size_t>(at)] * taps[k + HALF];
        }
        // Dividing by the taps' sum keeps the level of low frequencies unchanged.
        out[i] = acc / sum;
    }
    return out;
}

} // namespace

Buffer halfRate(const Buffer& buffer) { return halfBand(buffer, 2); }

Buffer lowPassed(const Buffer& buffer) { return halfBand(buffer, 1); }

bool writeChecked(const std::filesystem::path& file, const Buffer& samples, int rate, std::uint32_t serial,
                  float quality) {
    bool written = VorbisWriter::Write(file, samples, rate, serial, quality);
    // Judge what players hear: the decoded sound must keep its length and its headroom.
    const auto decoded = written ? VorbisWriter::Decode(file) : std::nullopt;
    const float peakDb = decibels(peakOf(samples));
    const float decodedPeakDb = decoded ? decibels(peakOf(*decoded)) : 0.0f;
    // A failed decode also fails here. The result is only reported: a rejected file stays on disk.
    written = written && decoded && decoded->size() == samples.size() && peakDb < -3.0f && decodedPeakDb < -3.0f;
    std::error_code ignored;
    const auto bytes = written ? std::filesystem::file_size(file, ignored) : 0;
    std::printf("%s %s  %.2f s  peak %.1f dBFS (decoded %.1f)  rms %.1f dBFS  %ju bytes\n",
                written ? "wrote" : "FAILED", file.string().c_str(), static_cast<double>(samples.size()) / rate,
                static_cast<double>(peakDb), static_cast<double>(decodedPeakDb),
                static_cast<double>(decibels(rmsOf(samples))), static_cast<std::uintmax_t>(bytes));
    return written;
}

} // namespace vorlix::synth

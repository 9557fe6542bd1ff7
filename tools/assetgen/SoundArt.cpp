#include "tools/assetgen/SoundArt.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "tools/assetgen/Random.hpp"
#include "tools/assetgen/VorbisWriter.hpp"

namespace vorlix {

namespace {

constexpr float RATE = static_cast<float>(SoundArt::RATE);
constexpr float TAU = 6.28318530718f;

using Buffer = std::vector<float>;

Buffer silence(float seconds) { return Buffer(static_cast<std::size_t>(seconds * RATE), 0.0f); }

float midi(float note) { return 440.0f * std::pow(2.0f, (note - 69.0f) / 12.0f); }

/// Attack, decay to a sustain level, hold while the note is down, then release.
struct Envelope {
    float attack = 0.005f;
    float decay = 0.2f; ///< time constant of the fall to sustain
    float sustain = 0.0f;
    float release = 0.1f; ///< time constant after the note ends

    float At(float t, float length) const {
        if (t < 0.0f) return 0.0f;
        auto held = [&](float u) {
            if (u < attack) {
                const float a = u / attack;
                return a * a * (3.0f - 2.0f * a); // soft start, no click
            }
            return sustain + (1.0f - sustain) * std::exp(-(u - attack) / decay);
        };
        if (t < length) return held(t);
        return held(length) * std::exp(-(t - length) / release);
    }
};

struct Partial {
    float ratio;
    float amplitude;
    float decayScale = 1.0f; ///< below 1 makes this partial die away sooner
};

/// One note of additive partials. Each partial's envelope decays `decayScale` times as long.
void note(Buffer& out, float start, float length, float frequency, float amplitude, const Envelope& env,
          const std::vector<Partial>& partials, float tail = 1.5f) {
    const auto first = static_cast<std::size_t>(start * RATE);
    const auto count = static_cast<std::size_t>((length + tail) * RATE);
    for (std::size_t i = 0; i < count && first + i < out.size(); ++i) {
        const float t = static_cast<float>(i) / RATE;
        float v = 0.0f;
        for (const Partial& p : partials) {
            const float f = frequency * p.ratio;
            if (f > RATE * 0.45f) continue;
            Envelope e = env;
            e.decay *= p.decayScale;
            e.release *= std::max(0.3f, p.decayScale);
            v += p.amplitude * e.At(t, length) * std::sin(TAU * f * t);
        }
        out[first + i] += amplitude * v;
    }
}

const std::vector<Partial> BELL = {{1.0f, 1.0f}, {2.0f, 0.28f, 0.6f}, {3.0f, 0.08f, 0.4f}, {4.2f, 0.035f, 0.25f}};
const std::vector<Partial> MALLET = {{1.0f, 1.0f}, {2.0f, 0.22f, 0.5f}, {4.0f, 0.04f, 0.3f}};
// A triangle wave's odd harmonics (1/n^2), soft and round.
const std::vector<Partial> TRIANGLE = {{1.0f, 1.0f}, {3.0f, 1.0f / 9.0f}, {5.0f, 1.0f / 25.0f}, {7.0f, 1.0f / 49.0f}};
const std::vector<Partial> BRASS = {{1.0f, 1.0f},       {2.0f, 0.55f, 0.9f}, {3.0f, 0.33f, 0.8f},
                                    {4.0f, 0.2f, 0.7f}, {5.0f, 0.12f, 0.6f}, {6.0f, 0.07f, 0.5f}};

/// A tone whose pitch glides exponentially from `from` to `to` Hz.
void glide(Buffer& out, float start, float length, float from, float to, float amplitude, const Envelope& env) {
    const auto first = static_cast<std::size_t>(start * RATE);
    const auto count = static_cast<std::size_t>((length + 0.5f) * RATE);
    float phase = 0.0f;
    for (std::size_t i = 0; i < count && first + i < out.size(); ++i) {
        const float t = static_cast<float>(i) / RATE;
        const float f = from * std::pow(to / from, std::min(1.0f, t / length));
        phase += TAU * f / RATE;
        if (phase > TAU) phase -= TAU;
        // Triangle from its phase: soft, a few harmonics only at these pitches.
        const float tri = 2.0f / 3.14159265f * std::asin(std::sin(phase));
        out[first + i] += amplitude * env.At(t, length) * tri;
    }
}

/// A two-pole state-variable filter, stepped one sample at a time.
struct Filter {
    float low = 0.0f;
    float band = 0.0f;
    float Step(float input, float cutoff, float q) {
        const float f = 2.0f * std::sin(3.14159265f * std::min(cutoff, RATE * 0.2f) / RATE);
        low += f * band;
        const float high = input - low - band / q;
        band += f * high;
        return band;
    }
};

/// Schroeder reverb: four damped combs in parallel, two all-passes in series.
void reverb(Buffer& buffer, float wet, float roomSize = 0.8f, float damping = 0.35f) {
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
            s = delayed - input * 0.6f;
            at = (at + 1) % length;
        }
    }
    for (std::size_t i = 0; i < buffer.size(); ++i) buffer[i] = buffer[i] * (1.0f - wet * 0.5f) + out[i] * wet;
}

/// One echo, `delay` seconds later at `gain`.
void echo(Buffer& buffer, float delay, float gain) {
    const auto d = static_cast<std::size_t>(delay * RATE);
    for (std::size_t i = buffer.size(); i-- > d;) buffer[i] += buffer[i - d] * gain;
}

void normalise(Buffer& buffer, float peakDb) {
    float peak = 0.0f;
    for (float s : buffer) peak = std::max(peak, std::fabs(s));
    if (peak <= 0.0f) return;
    const float gain = std::pow(10.0f, peakDb / 20.0f) / peak;
    for (float& s : buffer) s *= gain;
}

/// Ends the sound at silence so that nothing clicks when the clip stops.
void fadeOut(Buffer& buffer, float seconds) {
    const auto n = std::min(buffer.size(), static_cast<std::size_t>(seconds * RATE));
    for (std::size_t i = 0; i < n; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(n);
        buffer[buffer.size() - 1 - i] *= t * t;
    }
}

Buffer finish(Buffer b, float peakDb, float fade) {
    normalise(b, peakDb);
    fadeOut(b, fade);
    return b;
}

} // namespace

std::vector<float> SoundArt::BlockMatched() {
    // A bright, soft two-note bell (a fifth), over quickly so fifty in a row stay pleasant.
    Buffer b = silence(0.42f);
    const Envelope env{0.003f, 0.11f, 0.0f, 0.05f};
    note(b, 0.0f, 0.3f, midi(81), 0.7f, env, BELL);
    note(b, 0.012f, 0.3f, midi(88), 0.35f, Envelope{0.003f, 0.08f, 0.0f, 0.05f}, BELL);
    echo(b, 0.09f, 0.18f);
    reverb(b, 0.18f, 0.7f);
    return finish(std::move(b), -6.0f, 0.05f);
}

std::vector<float> SoundArt::BlockOffset() {
    // A muted wooden knock: a few quickly damped body modes with a slight pitch drop, and a
    // short filtered tick of noise for the contact.
    Buffer b = silence(0.25f);
    struct Mode {
        float frequency, tau, amplitude;
    };
    const Mode modes[] = {
        {176.0f, 0.05f, 1.0f}, {404.0f, 0.03f, 0.5f}, {862.0f, 0.016f, 0.22f}, {1490.0f, 0.008f, 0.1f}};
    for (const Mode& m : modes) {
        float phase = 0.0f;
        for (std::size_t i = 0; i < b.size(); ++i) {
            const float t = static_cast<float>(i) / RATE;
            const float f = m.frequency * (1.0f + 0.08f * std::exp(-t / 0.02f));
            phase += TAU * f / RATE;
            const float attack = std::min(1.0f, t / 0.0015f);
            b[i] += m.amplitude * attack * std::exp(-t / m.tau) * std::sin(phase);
        }
    }
    Random rng(1709);
    Filter filter;
    for (std::size_t i = 0; i < b.size(); ++i) {
        const float t = static_cast<float>(i) / RATE;
        b[i] += 0.5f * std::exp(-t / 0.006f) * filter.Step(rng.Range(-1.0f, 1.0f), 1400.0f, 0.8f);
    }
    reverb(b, 0.12f, 0.6f, 0.5f);
    return finish(std::move(b), -5.0f, 0.03f);
}

std::vector<float> SoundArt::BlockFall() {
    // A descending whoosh: band-passed noise sweeping down, under a falling triangle tone.
    constexpr float LENGTH = 0.8f;
    Buffer b = silence(LENGTH);
    Random rng(2203);
    Filter filter;
    for (std::size_t i = 0; i < b.size(); ++i) {
        const float t = static_cast<float>(i) / RATE;
        const float u = t / LENGTH;
        const float cutoff = 2400.0f * std::pow(260.0f / 2400.0f, u);
        const float swell = std::sin(std::min(1.0f, t / 0.14f) * 1.5707963f);
        const float fall = 0.5f + 0.5f * std::cos(3.14159265f * std::clamp((u - 0.35f) / 0.65f, 0.0f, 1.0f));
        b[i] += 0.9f * swell * fall * filter.Step(rng.Range(-1.0f, 1.0f), cutoff, 1.3f);
    }
    glide(b, 0.0f, 0.7f, 640.0f, 150.0f, 0.22f, Envelope{0.04f, 0.3f, 0.5f, 0.08f});
    reverb(b, 0.22f, 0.75f);
    return finish(std::move(b), -6.0f, 0.08f);
}

std::vector<float> SoundArt::NewHighScore() {
    // A short fanfare: a rising arpeggio to a held fifth over a soft major chord, with a
    // sparkle of bells on top.
    Buffer b = silence(2.0f);
    const Envelope brass{0.025f, 0.35f, 0.55f, 0.18f};
    const float step = 0.13f;
    const float notes[] = {67, 72, 76};
    for (int i = 0; i < 3; ++i) note(b, step * static_cast<float>(i), step * 0.9f, midi(notes[i]), 0.45f, brass, BRASS);
    note(b, step * 3.0f, 0.95f, midi(79), 0.55f, brass, BRASS);
    for (float n : {60.0f, 64.0f, 67.0f}) {
        note(b, step * 3.0f, 1.0f, midi(n), 0.22f, Envelope{0.06f, 0.5f, 0.6f, 0.25f}, TRIANGLE);
    }
    note(b, step * 3.0f, 1.0f, midi(48), 0.3f, Envelope{0.02f, 0.4f, 0.5f, 0.2f}, TRIANGLE);
    const float bells[] = {84, 88, 91, 96};
    for (int i = 0; i < 4; ++i) {
        note(b, 0.5f + 0.1f * static_cast<float>(i), 0.2f, midi(bells[i]), 0.12f, Envelope{0.002f, 0.25f, 0.0f, 0.1f},
             BELL);
    }
    reverb(b, 0.3f, 0.8f);
    return finish(std::move(b), -4.0f, 0.25f);
}

std::vector<float> SoundArt::NewLocation() {
    // A longer fanfare: a phrase that climbs, a turn through the subdominant and a held tonic
    // chord that opens up with an arpeggio of bells.
    Buffer b = silence(3.0f);
    const Envelope brass{0.025f, 0.35f, 0.55f, 0.16f};
    struct Step {
        float at, pitch, length;
    };
    const Step melody[] = {{0.0f, 72, 0.15f}, {0.16f, 74, 0.15f}, {0.32f, 76, 0.15f}, {0.48f, 79, 0.3f},
                           {0.8f, 77, 0.15f}, {0.96f, 76, 0.15f}, {1.12f, 84, 1.2f}};
    for (const Step& s : melody) note(b, s.at, s.length, midi(s.pitch), s.pitch > 80 ? 0.55f : 0.45f, brass, BRASS);
    struct Chord {
        float at, length;
        std::vector<float> pitches;
    };
    const Chord chords[] = {{0.0f, 0.46f, {48, 60, 64, 67}},
                            {0.48f, 0.3f, {45, 57, 60, 64}},
                            {0.8f, 0.3f, {41, 57, 60, 65}},
                            {1.12f, 1.3f, {36, 48, 60, 64, 67}}};
    for (const Chord& c : chords) {
        for (float p : c.pitches) {
            note(b, c.at, c.length, midi(p), p < 50 ? 0.3f : 0.18f, Envelope{0.05f, 0.5f, 0.6f, 0.3f}, TRIANGLE);
        }
    }
    const float bells[] = {84, 88, 91, 96, 100};
    for (int i = 0; i < 5; ++i) {
        note(b, 1.2f + 0.11f * static_cast<float>(i), 0.3f, midi(bells[i]), 0.11f, Envelope{0.002f, 0.35f, 0.0f, 0.15f},
             BELL);
    }
    reverb(b, 0.32f, 0.82f);
    return finish(std::move(b), -4.0f, 0.4f);
}

std::vector<float> SoundArt::Title() {
    // Four bars at 96 beats a minute (exactly 10 s): a mallet melody over soft triangle chords
    // and a round bass. Rendered twice through the reverb and the second pass kept, so the
    // tails of the end already sound under the beginning and the loop has no seam.
    constexpr float BEAT = 60.0f / 96.0f;
    constexpr float LOOP = BEAT * 16.0f;
    Buffer b = silence(LOOP * 2.0f);
    struct Step {
        float beat, pitch, length;
    };
    const Step melody[] = {
        {0, 76, 1},     {1, 79, 0.5f},     {1.5f, 81, 0.5f}, {2, 79, 1},     {3, 76, 1},
        {4, 72, 1},     {5, 76, 0.5f},     {5.5f, 74, 0.5f}, {6, 72, 1.5f},  {7.5f, 69, 0.5f},
        {8, 69, 1},     {9, 72, 0.5f},     {9.5f, 77, 0.5f}, {10, 76, 1},    {11, 72, 1},
        {12, 74, 1.5f}, {13.5f, 76, 0.5f}, {14, 74, 1},      {15, 71, 0.5f}, {15.5f, 74, 0.5f},
    };
    const std::vector<float> chords[] = {{60, 64, 67, 71}, {57, 60, 64, 67}, {53, 57, 60, 64}, {55, 59, 62, 67}};
    const float roots[] = {48, 45, 41, 43};
    for (int pass = 0; pass < 2; ++pass) {
        const float offset = LOOP * static_cast<float>(pass);
        for (const Step& s : melody) {
            note(b, offset + s.beat * BEAT, s.length * BEAT * 0.9f, midi(s.pitch), 0.42f,
                 Envelope{0.006f, 0.45f, 0.25f, 0.25f}, MALLET);
        }
        for (int bar = 0; bar < 4; ++bar) {
            const float at = offset + static_cast<float>(bar) * 4.0f * BEAT;
            for (float p : chords[bar]) {
                // Two slightly detuned voices make the pad breathe.
                for (float detune : {-0.04f, 0.04f}) {
                    note(b, at, 4.0f * BEAT * 0.95f, midi(p + detune), 0.07f, Envelope{0.35f, 1.2f, 0.7f, 0.5f},
                         TRIANGLE);
                }
            }
            note(b, at, 1.8f * BEAT, midi(roots[bar]), 0.3f, Envelope{0.01f, 0.6f, 0.4f, 0.2f}, TRIANGLE);
            note(b, at + 2.0f * BEAT, 1.8f * BEAT, midi(roots[bar] + 7.0f), 0.24f, Envelope{0.01f, 0.6f, 0.4f, 0.2f},
                 TRIANGLE);
            // A soft high bell on each bar's upbeat.
            note(b, at + 3.5f * BEAT, 0.2f, midi(chords[bar][3] + 24.0f), 0.05f, Envelope{0.002f, 0.3f, 0.0f, 0.1f},
                 BELL);
        }
    }
    reverb(b, 0.3f, 0.82f);
    const auto loop = static_cast<std::size_t>(LOOP * RATE);
    Buffer out(b.begin() + static_cast<std::ptrdiff_t>(loop), b.begin() + static_cast<std::ptrdiff_t>(2 * loop));
    normalise(out, -5.0f);
    return out;
}

namespace {

float decibels(float level) { return 20.0f * std::log10(std::max(level, 1e-9f)); }

float peakOf(const std::vector<float>& samples) {
    float peak = 0.0f;
    for (float s : samples) peak = std::max(peak, std::fabs(s));
    return peak;
}

} // namespace

bool SoundArt::WriteAll(const std::filesystem::path& resources) {
    const std::filesystem::path dir = resources / "audio";
    std::filesystem::create_directories(dir);
    struct Item {
        const char* name;
        std::vector<float> (*make)();
    };
    const Item items[] = {{"block-matched", BlockMatched},  {"block-offset", BlockOffset}, {"block-fall", BlockFall},
                          {"new-high-score", NewHighScore}, {"new-location", NewLocation}, {"title", Title}};
    bool ok = true;
    std::uint32_t serial = 1;
    for (const Item& item : items) {
        const std::vector<float> samples = item.make();
        double energy = 0.0;
        for (float s : samples) energy += static_cast<double>(s) * s;
        const double rms = std::sqrt(energy / static_cast<double>(samples.size()));
        const std::filesystem::path file = dir / (std::string(item.name) + ".ogg");
        // The game finds a clip's PCM file before its compressed one: an old one must go.
        std::error_code ignored;
        std::filesystem::remove(dir / (std::string(item.name) + ".wav"), ignored);
        bool written = VorbisWriter::Write(file, samples, RATE, serial++);
        // Judge what players hear: the decoded sound must keep its length and its headroom.
        const auto decoded = written ? VorbisWriter::Decode(file) : std::nullopt;
        const float peakDb = decibels(peakOf(samples));
        const float decodedPeakDb = decoded ? decibels(peakOf(*decoded)) : 0.0f;
        written = written && decoded && decoded->size() == samples.size() && peakDb < -3.0f && decodedPeakDb < -3.0f;
        std::printf("%s %s  %.2f s  peak %.1f dBFS (decoded %.1f)  rms %.1f dBFS\n", written ? "wrote" : "FAILED",
                    file.string().c_str(), static_cast<double>(samples.size()) / RATE, static_cast<double>(peakDb),
                    static_cast<double>(decodedPeakDb), 20.0 * std::log10(std::max(rms, 1e-9)));
        ok &= written;
    }
    return ok;
}

} // namespace vorlix

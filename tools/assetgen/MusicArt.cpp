#include "tools/assetgen/MusicArt.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "tools/assetgen/Random.hpp"
#include "tools/assetgen/Synth.hpp"

namespace vorlix {

using namespace synth;

namespace {

struct Step {
    float beat, pitch, length;
};

/// Turns what was rendered twice into one loop: the second pass, where the tails of the end
/// already sound under the beginning.
Buffer secondPass(const Buffer& twice, float loopSeconds) {
    const auto loop = static_cast<std::size_t>(loopSeconds * RATE);
    return Buffer(twice.begin() + static_cast<std::ptrdiff_t>(loop),
                  twice.begin() + static_cast<std::ptrdiff_t>(2 * loop));
}

// ---------------------------------------------------------------- level tracks

/// A rhythm of one bar: where each melody note starts and how long it lasts, in beats.
using Rhythm = std::vector<std::pair<float, float>>;

/// One location's track: its key and mode, its tempo, eight bars of chords and the colours of
/// its voices. The melody is drawn from the mode by a seeded walk, so it is the same each run.
struct Tune {
    const char* id;
    float bpm;
    int beatsPerBar;
    int key;                                ///< MIDI note of the tonic, in the melody's octave
    std::vector<int> mode;                  ///< semitones above the tonic
    std::vector<std::vector<float>> chords; ///< eight bars, MIDI notes of the pad
    std::vector<float> roots;               ///< eight bars, the bass
    std::vector<Rhythm> rhythms;            ///< bars take them in turn; the fourth and the eighth end a phrase
    Rhythm cadence;
    const std::vector<Partial>* lead;
    Envelope leadEnvelope;
    float leadVibrato;
    int low, high;                        ///< the melody's range
    const std::vector<Partial>* arpeggio; ///< null: the pad holds the chords alone
    float arpeggioStep;                   ///< beats between notes of the arpeggio
    bool bassFifth;                       ///< the bass answers its root with the fifth mid-bar
    float reverbWet;
    std::uint64_t seed;
};

const std::vector<int> MAJOR = {0, 2, 4, 5, 7, 9, 11};
const std::vector<int> DORIAN = {0, 2, 3, 5, 7, 9, 10};
const std::vector<int> AEOLIAN = {0, 2, 3, 5, 7, 8, 10};
const std::vector<int> LYDIAN = {0, 2, 4, 6, 7, 9, 11};
const std::vector<int> MAJOR_PENTATONIC = {0, 2, 4, 7, 9};

const Rhythm FOUR_A = {{0, 1}, {1, 0.5f}, {1.5f, 0.5f}, {2, 1.5f}, {3.5f, 0.5f}};
const Rhythm FOUR_B = {{0, 1.5f}, {1.5f, 0.5f}, {2, 1}, {3, 1}};
const Rhythm FOUR_SPARSE = {{0, 2}, {2, 1}, {3, 1}};
const Rhythm FOUR_LONG = {{0, 3}, {3, 1}};
const Rhythm FOUR_END = {{0, 1}, {1, 1}, {2, 2}};
const Rhythm FOUR_HELD = {{0, 4}};
const Rhythm THREE_A = {{0, 1}, {1, 0.5f}, {1.5f, 0.5f}, {2, 1}};
const Rhythm THREE_B = {{0, 1.5f}, {1.5f, 0.5f}, {2, 1}};
const Rhythm THREE_END = {{0, 2}, {2, 1}};

std::vector<Tune> tunes() {
    const Envelope mallet{0.006f, 0.4f, 0.2f, 0.25f};
    const Envelope flute{0.08f, 0.8f, 0.75f, 0.25f};
    const Envelope pluck{0.003f, 0.3f, 0.0f, 0.2f};
    const Envelope keys{0.005f, 0.6f, 0.3f, 0.3f};
    const Envelope bell{0.002f, 0.5f, 0.0f, 0.3f};
    return {
        // Meadow: F major, a flute over a walking mallet arpeggio; open and sunny.
        {"meadow",
         80,
         4,
         65,
         MAJOR,
         {{53, 57, 60, 64},
          {50, 57, 60, 65},
          {46, 53, 58, 62},
          {48, 55, 58, 64},
          {53, 57, 60, 64},
          {50, 57, 60, 65},
          {46, 50, 55, 58},
          {48, 52, 55, 58}},
         {41, 38, 46, 36, 41, 38, 43, 36},
         {FOUR_A, FOUR_B},
         FOUR_END,
         &FLUTE,
         flute,
         0.15f,
         65,
         81,
         &MALLET,
         0.5f,
         true,
         0.3f,
         11},
        // Desert: D dorian, a thumb piano over a held drone of D and A; warm and still.
        {"desert",
         70,
         4,
         62,
         DORIAN,
         {{50, 57, 62, 65},
          {48, 55, 60, 64},
          {50, 57, 62, 65},
          {43, 55, 59, 62},
          {50, 57, 62, 65},
          {48, 55, 60, 64},
          {45, 57, 60, 64},
          {50, 57, 62, 64}},
         {38, 38, 38, 38, 38, 38, 38, 38},
         {FOUR_B, FOUR_A},
         FOUR_END,
         &PLUCK,
         pluck,
         0.0f,
         62,
         79,
         &PLUCK,
         1.0f,
         true,
         0.35f,
         23},
        // Harbour: B-flat major sevenths on electric-piano keys; a lazy evening walk.
        {"harbour",
         76,
         4,
         70,
         MAJOR,
         {{58, 62, 65, 69},
          {55, 58, 62, 65},
          {51, 55, 58, 62},
          {53, 57, 60, 63},
          {58, 62, 65, 69},
          {55, 58, 62, 65},
          {51, 55, 58, 62},
          {53, 57, 60, 63}},
         {46, 43, 39, 41, 46, 43, 39, 41},
         {FOUR_B, FOUR_A},
         FOUR_END,
         &KEYS,
         keys,
         0.0f,
         65,
         82,
         nullptr,
         1.0f,
         true,
         0.3f,
         37},
        // Forest: A minor, a low breathy flute in long notes over a wide pad; misty.
        {"forest",
         66,
         4,
         69,
         AEOLIAN,
         {{57, 60, 64, 69},
          {53, 57, 60, 65},
          {48, 55, 60, 64},
          {55, 59, 62, 67},
          {57, 60, 64, 69},
          {53, 57, 60, 65},
          {50, 57, 62, 65},
          {52, 55, 59, 64}},
         {45, 41, 36, 43, 45, 41, 38, 40},
         {FOUR_SPARSE, FOUR_LONG},
         FOUR_HELD,
         &FLUTE,
         flute,
         0.25f,
         64,
         76,
         nullptr,
         1.0f,
         false,
         0.4f,
         41},
        // Peaks: E lydian, glassy bells high above a slow arpeggio; cold air and light.
        {"peaks",
         64,
         4,
         76,
         LYDIAN,
         {{52, 59, 63, 68},
          {54, 58, 61, 66},
          {56, 59, 63, 68},
          {59, 63, 66, 71},
          {52, 59, 63, 68},
          {54, 58, 61, 66},
          {49, 56, 61, 64},
          {59, 63, 66, 70}},
         {40, 42, 44, 47, 40, 42, 37, 47},
         {FOUR_SPARSE, FOUR_B},
         FOUR_END,
         &BELL,
         bell,
         0.0f,
         76,
         90,
         &TRIANGLE,
         1.0f,
         false,
         0.45f,
         53},
        // Reef: G major pentatonic in three, marimba over bubbling plucks; a gentle sway.
        {"reef",
         92,
         3,
         67,
         MAJOR_PENTATONIC,
         {{55, 59, 62, 67},
          {52, 55, 59, 64},
          {48, 52, 55, 60},
          {50, 54, 57, 62},
          {55, 59, 62, 67},
          {52, 55, 59, 64},
          {48, 52, 55, 60},
          {50, 54, 57, 60}},
         {43, 40, 36, 38, 43, 40, 36, 38},
         {THREE_A, THREE_B},
         THREE_END,
         &MALLET,
         mallet,
         0.0f,
         67,
         84,
         &PLUCK,
         0.5f,
         false,
         0.3f,
         67},
        // Night: E-flat major, a music box over a warm low pad; a lullaby.
        {"night",
         58,
         4,
         75,
         MAJOR,
         {{51, 55, 58, 62},
          {48, 51, 55, 58},
          {44, 48, 51, 55},
          {46, 50, 53, 56},
          {51, 55, 58, 62},
          {48, 51, 55, 58},
          {44, 48, 51, 55},
          {46, 50, 53, 58}},
         {39, 36, 44, 46, 39, 36, 44, 46},
         {FOUR_SPARSE, FOUR_B},
         FOUR_END,
         &BELL,
         bell,
         0.0f,
         75,
         91,
         nullptr,
         1.0f,
         false,
         0.45f,
         71},
    };
}

bool inMode(const Tune& tune, int pitch) {
    const int degree = ((pitch - tune.key) % 12 + 12) % 12;
    return std::find(tune.mode.begin(), tune.mode.end(), degree) != tune.mode.end();
}

bool inChord(const std::vector<float>& chord, int pitch) {
    for (float c : chord) {
        if ((static_cast<int>(c) - pitch) % 12 == 0) return true;
    }
    return false;
}

/// The melody of eight bars: a walk through the mode that lands on chord tones on strong beats;
/// bars five and six repeat one and two, and the last bar comes home to the tonic.
std::vector<Step> melodyOf(const Tune& tune) {
    std::vector<int> pitches;
    for (int p = tune.low; p <= tune.high; ++p) {
        if (inMode(tune, p)) pitches.push_back(p);
    }
    Random rng(tune.seed);
    auto nearestWhere = [&](int from, auto&& ok) {
        int best = pitches.front();
        for (int p : pitches) {
            if (ok(p) && std::abs(p - from) < std::abs(best - from)) best = p;
        }
        return best;
    };
    std::vector<Step> out;
    std::vector<Step> firstTwo;
    int index = static_cast<int>(pitches.size()) / 2;
    for (int bar = 0; bar < 8; ++bar) {
        const float at = static_cast<float>(bar * tune.beatsPerBar);
        if (bar == 4 || bar == 5) {
            for (const Step& s : firstTwo) {
                if (static_cast<int>(s.beat) / tune.beatsPerBar == bar - 4) {
                    out.push_back({s.beat + static_cast<float>(4 * tune.beatsPerBar), s.pitch, s.length});
                }
            }
            continue;
        }
        const bool ending = bar == 3 || bar == 7;
        const Rhythm& rhythm = ending ? tune.cadence
                                      : tune.rhythms[static_cast<std::size_t>(bar) % tune.rhythms.size()];
        const std::vector<float>& chord = tune.chords[static_cast<std::size_t>(bar)];
        for (std::size_t n = 0; n < rhythm.size(); ++n) {
            const auto [beat, length] = rhythm[n];
            int pitch = 0;
            const bool last = n + 1 == rhythm.size();
            if (bar == 7 && last) {
                pitch = nearestWhere(pitches[static_cast<std::size_t>(index)],
                                     [&](int p) { return (p - tune.key) % 12 == 0; });
            } else {
                const int move = rng.Int(-2, 2);
                index = std::clamp(index + (move == 0 ? 1 : move), 0, static_cast<int>(pitches.size()) - 1);
                pitch = pitches[static_cast<std::size_t>(index)];
                const bool strong = std::fmod(beat, 2.0f) == 0.0f || last;
                if (strong) pitch = nearestWhere(pitch, [&](int p) { return inChord(chord, p); });
            }
            index = static_cast<int>(std::find(pitches.begin(), pitches.end(), pitch) - pitches.begin());
            const Step step{at + beat, static_cast<float>(pitch), length};
            out.push_back(step);
            if (bar < 2) firstTwo.push_back(step);
        }
    }
    return out;
}

Buffer render(const Tune& tune) {
    const float beat = 60.0f / tune.bpm;
    const float bar = beat * static_cast<float>(tune.beatsPerBar);
    const float loop = bar * 8.0f;
    Buffer b = silence(loop * 2.0f);
    const std::vector<Step> melody = melodyOf(tune);
    for (int pass = 0; pass < 2; ++pass) {
        const float offset = loop * static_cast<float>(pass);
        for (const Step& s : melody) {
            note(b, offset + s.beat * beat, s.length * beat * 0.92f, midi(s.pitch), 0.34f, tune.leadEnvelope,
                 *tune.lead, 1.5f, tune.leadVibrato);
        }
        for (int i = 0; i < 8; ++i) {
            const float at = offset + static_cast<float>(i) * bar;
            const std::vector<float>& chord = tune.chords[static_cast<std::size_t>(i)];
            for (float p : chord) {
                // Two slightly detuned voices make the pad breathe.
                for (float detune : {-0.05f, 0.05f}) {
                    note(b, at, bar * 0.97f, midi(p + detune), 0.055f, Envelope{0.5f, 1.5f, 0.7f, 0.6f}, TRIANGLE);
                }
            }
            const float root = tune.roots[static_cast<std::size_t>(i)];
            if (tune.bassFifth) {
                const float half = bar * 0.5f;
                note(b, at, half * 0.9f, midi(root), 0.26f, Envelope{0.01f, 0.7f, 0.4f, 0.25f}, TRIANGLE);
                note(b, at + half, half * 0.9f, midi(root + 7.0f), 0.2f, Envelope{0.01f, 0.7f, 0.4f, 0.25f}, TRIANGLE);
            } else {
                note(b, at, bar * 0.95f, midi(root), 0.24f, Envelope{0.05f, 1.2f, 0.5f, 0.4f}, TRIANGLE);
            }
            if (tune.arpeggio) {
                const int steps = static_cast<int>(
                    std::lround(static_cast<float>(tune.beatsPerBar) / tune.arpeggioStep));
                const int order[] = {0, 1, 2, 3, 2, 1};
                for (int k = 0; k < steps; ++k) {
                    const float p = chord[static_cast<std::size_t>(order[k % 6])] + 12.0f;
                    note(b, at + static_cast<float>(k) * tune.arpeggioStep * beat, tune.arpeggioStep * beat * 0.8f,
                         midi(p), 0.09f, Envelope{0.004f, 0.25f, 0.1f, 0.15f}, *tune.arpeggio);
                }
            }
        }
    }
    reverb(b, tune.reverbWet, 0.82f);
    Buffer out = secondPass(b, loop);
    // Quiet under the effects: to the RMS asked for, never with a peak above -9 dBFS.
    const float rms = rmsOf(out);
    const float peak = peakOf(out);
    if (rms > 0.0f && peak > 0.0f) {
        const float gain = std::min(std::pow(10.0f, MusicArt::LEVEL_RMS_DB / 20.0f) / rms,
                                    std::pow(10.0f, -9.0f / 20.0f) / peak);
        for (float& s : out) s *= gain;
    }
    return out;
}

/// Level tracks are encoded at this Vorbis quality: about 100 KB for half a minute.
constexpr float LEVEL_QUALITY = 0.0f;
constexpr float TITLE_QUALITY = 0.0f;
constexpr std::uint32_t TITLE_SERIAL = 6;
constexpr std::uint32_t FIRST_LEVEL_SERIAL = 20;

} // namespace

std::vector<float> MusicArt::Level(const std::string& id) {
    for (const Tune& tune : tunes()) {
        if (id == tune.id) return render(tune);
    }
    return {};
}

std::vector<float> MusicArt::Title() {
    // Eight bars at 96 beats a minute (exactly 20 s): a mallet melody over soft triangle chords
    // and a round bass; the second half turns through the subdominant and comes back on the
    // dominant, so the loop begins again where it ended.
    constexpr float BEAT = 60.0f / 96.0f;
    constexpr float LOOP = BEAT * 32.0f;
    Buffer b = silence(LOOP * 2.0f);
    const Step melody[] = {
        {0, 76, 1},       {1, 79, 0.5f},     {1.5f, 81, 0.5f},  {2, 79, 1},       {3, 76, 1},        {4, 72, 1},
        {5, 76, 0.5f},    {5.5f, 74, 0.5f},  {6, 72, 1.5f},     {7.5f, 69, 0.5f}, {8, 69, 1},        {9, 72, 0.5f},
        {9.5f, 77, 0.5f}, {10, 76, 1},       {11, 72, 1},       {12, 74, 1.5f},   {13.5f, 76, 0.5f}, {14, 74, 1},
        {15, 71, 0.5f},   {15.5f, 74, 0.5f}, {16, 77, 1},       {17, 76, 0.5f},   {17.5f, 74, 0.5f}, {18, 72, 1},
        {19, 69, 1},      {20, 71, 1.5f},    {21.5f, 72, 0.5f}, {22, 74, 1},      {23, 79, 1},       {24, 77, 1},
        {25, 76, 0.5f},   {25.5f, 74, 0.5f}, {26, 72, 1},       {27, 74, 1},      {28, 71, 1},       {29, 74, 1},
        {30, 79, 1.5f},   {31.5f, 77, 0.5f},
    };
    const std::vector<float> chords[] = {{60, 64, 67, 71}, {57, 60, 64, 67}, {53, 57, 60, 64}, {55, 59, 62, 67},
                                         {53, 57, 60, 64}, {52, 55, 59, 62}, {50, 53, 57, 60}, {55, 59, 62, 65}};
    const float roots[] = {48, 45, 41, 43, 41, 40, 38, 43};
    for (int pass = 0; pass < 2; ++pass) {
        const float offset = LOOP * static_cast<float>(pass);
        for (const Step& s : melody) {
            note(b, offset + s.beat * BEAT, s.length * BEAT * 0.9f, midi(s.pitch), 0.42f,
                 Envelope{0.006f, 0.45f, 0.25f, 0.25f}, MALLET);
        }
        for (int bar = 0; bar < 8; ++bar) {
            const float at = offset + static_cast<float>(bar) * 4.0f * BEAT;
            for (float p : chords[bar]) {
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
    Buffer out = secondPass(b, LOOP);
    normalise(out, -6.0f);
    return out;
}

bool MusicArt::WriteTitle(const std::filesystem::path& resources) {
    std::filesystem::create_directories(resources / "audio");
    return writeChecked(resources / "audio" / "title.ogg", lowPassed(Title()), SAMPLE_RATE, TITLE_SERIAL,
                        TITLE_QUALITY);
}

bool MusicArt::WriteLevel(const std::string& id, const std::filesystem::path& resources) {
    const std::vector<Tune> all = tunes();
    for (std::size_t i = 0; i < all.size(); ++i) {
        if (id != all[i].id) continue;
        const std::filesystem::path dir = resources / "locations" / id;
        std::filesystem::create_directories(dir);
        return writeChecked(dir / "music.ogg", lowPassed(render(all[i])), SAMPLE_RATE,
                            FIRST_LEVEL_SERIAL + static_cast<std::uint32_t>(i), LEVEL_QUALITY);
    }
    std::fprintf(stderr, "MusicArt: no track for location '%s'\n", id.c_str());
    return false;
}

bool MusicArt::WriteAll(const std::filesystem::path& resources) {
    bool ok = WriteTitle(resources);
    for (const Tune& tune : tunes()) ok &= WriteLevel(tune.id, resources);
    return ok;
}

} // namespace vorlix

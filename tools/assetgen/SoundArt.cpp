#include "tools/assetgen/SoundArt.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "tools/assetgen/Random.hpp"
#include "tools/assetgen/Synth.hpp"

namespace vorlix {

using namespace synth;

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

std::vector<float> SoundArt::PowerUpSlowSpeed() {
    // Time slowing down: a soft tone that sinks an octave with a slow wobble, two bells falling after it.
    Buffer b = silence(0.8f);
    glide(b, 0.0f, 0.6f, midi(88), midi(76), 0.3f, Envelope{0.01f, 0.35f, 0.5f, 0.1f});
    for (int i = 0; i < static_cast<int>(b.size()); ++i) {
        const float t = static_cast<float>(i) / RATE;
        b[static_cast<std::size_t>(i)] *= 0.8f + 0.2f * std::cos(TAU * 7.0f * t * (1.0f - 0.5f * t));
    }
    note(b, 0.0f, 0.25f, midi(83), 0.35f, Envelope{0.003f, 0.15f, 0.0f, 0.06f}, BELL);
    note(b, 0.16f, 0.35f, midi(76), 0.35f, Envelope{0.003f, 0.22f, 0.0f, 0.08f}, BELL);
    reverb(b, 0.25f, 0.75f);
    return finish(std::move(b), -6.0f, 0.1f);
}

std::vector<float> SoundArt::PowerUpIncreaseSize() {
    // Growing: a round tone that swells upwards, opening into a major chord.
    Buffer b = silence(0.7f);
    glide(b, 0.0f, 0.28f, midi(55), midi(67), 0.32f, Envelope{0.02f, 0.3f, 0.6f, 0.08f});
    for (float p : {67.0f, 71.0f, 74.0f, 79.0f}) {
        note(b, 0.2f, 0.25f, midi(p), 0.18f, Envelope{0.02f, 0.2f, 0.3f, 0.1f}, MALLET);
    }
    reverb(b, 0.22f, 0.7f);
    return finish(std::move(b), -6.0f, 0.08f);
}

std::vector<float> SoundArt::PowerUpPrecision() {
    // Taking aim: a tick, then two crisp high pings that lock on a fifth.
    Buffer b = silence(0.55f);
    Random rng(3301);
    Filter filter;
    for (std::size_t i = 0; i < b.size(); ++i) {
        const float t = static_cast<float>(i) / RATE;
        b[i] += 0.35f * std::exp(-t / 0.004f) * filter.Step(rng.Range(-1.0f, 1.0f), 3200.0f, 1.5f);
    }
    note(b, 0.02f, 0.12f, midi(86), 0.45f, Envelope{0.002f, 0.07f, 0.0f, 0.04f}, BELL);
    note(b, 0.12f, 0.25f, midi(93), 0.4f, Envelope{0.002f, 0.14f, 0.0f, 0.05f}, BELL);
    echo(b, 0.08f, 0.2f);
    reverb(b, 0.18f, 0.65f);
    return finish(std::move(b), -6.0f, 0.06f);
}

std::vector<float> SoundArt::ShopPurchase() {
    // A coin into the till: two bright mallet notes a fourth apart, quick and light.
    Buffer b = silence(0.6f);
    note(b, 0.0f, 0.08f, midi(83), 0.5f, Envelope{0.002f, 0.06f, 0.0f, 0.04f}, BELL);
    note(b, 0.075f, 0.3f, midi(88), 0.55f, Envelope{0.002f, 0.18f, 0.0f, 0.07f}, BELL);
    note(b, 0.075f, 0.3f, midi(64), 0.2f, Envelope{0.004f, 0.15f, 0.0f, 0.07f}, MALLET);
    reverb(b, 0.2f, 0.7f);
    return finish(std::move(b), -6.0f, 0.08f);
}

std::vector<float> SoundArt::GemsRewarded() {
    // Gems pouring in: a quick rising arpeggio of bells over a soft chord, glittering on top.
    Buffer b = silence(1.3f);
    const float arpeggio[] = {72, 76, 79, 84, 88, 91};
    for (int i = 0; i < 6; ++i) {
        note(b, 0.065f * static_cast<float>(i), 0.2f, midi(arpeggio[i]), 0.3f, Envelope{0.002f, 0.2f, 0.0f, 0.1f},
             BELL);
    }
    for (float p : {60.0f, 64.0f, 67.0f}) {
        note(b, 0.0f, 0.6f, midi(p), 0.12f, Envelope{0.04f, 0.4f, 0.4f, 0.2f}, TRIANGLE);
    }
    Random rng(4409);
    for (int i = 0; i < 7; ++i) {
        note(b, 0.35f + 0.08f * static_cast<float>(i), 0.05f, midi(96.0f + static_cast<float>(rng.Int(0, 7))), 0.08f,
             Envelope{0.001f, 0.08f, 0.0f, 0.05f}, BELL);
    }
    reverb(b, 0.3f, 0.8f);
    return finish(std::move(b), -6.0f, 0.2f);
}

bool SoundArt::WriteAll(const std::filesystem::path& resources) {
    const std::filesystem::path dir = resources / "audio";
    std::filesystem::create_directories(dir);
    struct Item {
        const char* name;
        std::vector<float> (*make)();
        float quality;
    };
    // The first five keep the quality they were made at; the later ones are shorter-lived
    // and lighter (they travel with the start of the game).
    const Item items[] = {{"block-matched", BlockMatched, 0.8f},
                          {"block-offset", BlockOffset, 0.8f},
                          {"block-fall", BlockFall, 0.8f},
                          {"new-high-score", NewHighScore, 0.8f},
                          {"new-location", NewLocation, 0.8f},
                          {"power-up-slow-speed", PowerUpSlowSpeed, 0.4f},
                          {"power-up-increase-size", PowerUpIncreaseSize, 0.4f},
                          {"power-up-precision", PowerUpPrecision, 0.4f},
                          {"shop-purchase", ShopPurchase, 0.4f},
                          {"gems-rewarded", GemsRewarded, 0.4f}};
    bool ok = true;
    std::uint32_t serial = 1;
    for (const Item& item : items) {
        // The game finds a clip's PCM file before its compressed one: an old one must go.
        std::error_code ignored;
        std::filesystem::remove(dir / (std::string(item.name) + ".wav"), ignored);
        ok &= writeChecked(dir / (std::string(item.name) + ".ogg"), item.make(), SAMPLE_RATE, serial++, item.quality);
        if (serial == 6) ++serial; // 6 was the title's, now written with the music
    }
    return ok;
}

} // namespace vorlix

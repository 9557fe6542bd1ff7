#pragma once

#include <cstdint>

namespace vorlix {

/// Deterministic randomness: a seeded generator and stateless hashes, so every run of the
/// generator makes the same bytes (std distributions differ between library versions).
class Random {
public:
    explicit Random(std::uint64_t seed) : state(seed) {}

    std::uint64_t Next();
    /// Uniform in [0, 1).
    float Unit();
    /// Uniform in [lo, hi).
    float Range(float lo, float hi) { return lo + (hi - lo) * Unit(); }
    /// Integer in [lo, hi].
    int Int(int lo, int hi);

    /// A hash of three integers mapped to [0, 1).
    static float Hash01(std::uint32_t x, std::uint32_t y, std::uint32_t seed);

    /// Smooth 1D value noise in [-1, 1] with features about one unit apart.
    static float Noise(float x, std::uint32_t seed);
    /// Noise summed over `octaves`, each twice as fine and half as strong; about [-1, 1].
    static float Fractal(float x, std::uint32_t seed, int octaves);

private:
    std::uint64_t state;
};

} // namespace vorlix

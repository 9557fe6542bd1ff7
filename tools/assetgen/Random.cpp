/*
 * Supplies repeatable pseudo-random numbers in two ways. The generator advances its state on each
 * call, so its values depend on call order; Hash01 and the noise built on it depend only on their
 * arguments.
 */
#include "tools/assetgen/Random.hpp"

#include <cmath>

namespace vorlix {

std::uint64_t Random::Next() {
    // splitmix64
    std::uint64_t z = (state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

// The top 24 bits fit a float exactly, so the result cannot round up to 1.
float Random::Unit() { return static_cast<float>(Next() >> 40) / static_cast<float>(1ull << 24); }

// Needs lo <= hi; Int(3, 5) adds a remainder of 0 to 2 to 3.
int Random::Int(int lo, int hi) { return lo + static_cast<int>(Next() % static_cast<std::uint64_t>(hi - lo + 1)); }

float Random::Hash01(std::uint32_t x, std::uint32_t y, std::uint32_t seed) {
    std::uint32_t h = x * 0x8DA6B343u ^ y * 0xD8163841u ^ seed * 0xCB1AB31Fu;
    h ^= h >> 16;
    h *= 0x7FEB352Du;
    h ^= h >> 15;
    h *= 0x846CA68Bu;
    h ^= h >> 16;
    return static_cast<float>(h >> 8) / static_cast<float>(1u << 24);
}

float Random::Noise(float x, std::uint32_t seed) {
    const float cell = std::floor(x);
    const float t = x - cell;
    // The offset keeps cells just left of zero positive.
    const auto i = static_cast<std::uint32_t>(static_cast<std::int32_t>(cell) + 0x40000000);
    const float a = Hash01(i, 0, seed) * 2.0f - 1.0f;
    const float b = Hash01(i + 1, 0, seed) * 2.0f - 1.0f;
    // This curve is flat at both ends, so neighbouring cells join smoothly.
    const float s = t * t * t * (t * (t * 6.0f - 15.0f) + 10.0f);
    return a + (b - a) * s;
}

float Random::Fractal(float x, std::uint32_t seed, int octaves) {
    float sum = 0.0f;
    float amplitude = 1.0f;
    float norm = 0.0f;
    for (int o = 0; o < octaves; ++o) {
        sum += Noise(x, seed + static_cast<std::uint32_t>(o) * 101u) * amplitude;
        norm += amplitude;
        x *= 2.0f;
        amplitude *= 0.5f;
    }
    return sum / norm;
}

} // namespace vorlix

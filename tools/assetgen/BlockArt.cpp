#include "tools/assetgen/BlockArt.hpp"

#include "tools/assetgen/Canvas.hpp"
#include "tools/assetgen/Random.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>

namespace vorlix {

namespace {

constexpr int N = BlockArt::SIZE;

int wrap(int v, int period) { return ((v % period) + period) % period; }

float smooth(float t) { return t * t * (3 - 2 * t); }

// Value noise on a lattice of `cells` across the picture that wraps at its edges: the picture
// tiles. Features are N / cells pixels apart.
float latticeNoise(float x, float y, int cells, std::uint32_t seed) {
    const float fx = x * static_cast<float>(cells) / N;
    const float fy = y * static_cast<float>(cells) / N;
    const int x0 = static_cast<int>(std::floor(fx));
    const int y0 = static_cast<int>(std::floor(fy));
    const float tx = smooth(fx - static_cast<float>(x0));
    const float ty = smooth(fy - static_cast<float>(y0));
    auto at = [&](int i, int j) {
        return Random::Hash01(static_cast<std::uint32_t>(wrap(i, cells)), static_cast<std::uint32_t>(wrap(j, cells)),
                              seed);
    };
    const float a = at(x0, y0) + (at(x0 + 1, y0) - at(x0, y0)) * tx;
    const float b = at(x0, y0 + 1) + (at(x0 + 1, y0 + 1) - at(x0, y0 + 1)) * tx;
    return (a + (b - a) * ty) * 2 - 1;
}

// Octaves from `cells` across, each twice as fine and half as strong; about -1..1.
float fbm(float x, float y, int cells, int octaves, std::uint32_t seed) {
    float sum = 0, weight = 1, total = 0;
    for (int o = 0; o < octaves; ++o) {
        sum += weight * latticeNoise(x, y, cells << o, seed + static_cast<std::uint32_t>(o) * 101u);
        total += weight;
        weight *= 0.5f;
    }
    return sum / total;
}

// Distance (pixels) to the nearest of `count` scattered points, measured across the wrap.
float nearestPoint(float x, float y, int count, std::uint32_t seed, float* radius = nullptr) {
    float best = 1e9f;
    for (int i = 0; i < count; ++i) {
        const float px = Random::Hash01(static_cast<std::uint32_t>(i), 1, seed) * N;
        const float py = Random::Hash01(static_cast<std::uint32_t>(i), 2, seed) * N;
        float dx = std::abs(x - px);
        float dy = std::abs(y - py);
        dx = std::min(dx, N - dx);
        dy = std::min(dy, N - dy);
        const float r = radius ? 0.6f + 0.8f * Random::Hash01(static_cast<std::uint32_t>(i), 3, seed) : 1.0f;
        const float d = std::sqrt(dx * dx + dy * dy) / r;
        if (d < best) {
            best = d;
            if (radius) *radius = r;
        }
    }
    return best;
}

// Warm stone: soft mottling and a few small dark pits.
float stone(float x, float y) {
    const float mottle = fbm(x, y, 4, 4, 11);
    const float pit = nearestPoint(x, y, 26, 12);
    return 0.93f + 0.06f * mottle - 0.09f * (1 - std::clamp(pit / 2.2f, 0.0f, 1.0f));
}

// Sandstone: thin layers laid down one over another (across the picture's height), each a
// little lighter or darker, with fine grain.
float sandstone(float x, float y) {
    const float wobble = 3.0f * fbm(x, y, 2, 2, 21);
    const float layer = (y + wobble) / N * 11.0f;
    const float band = latticeNoise(0.5f, layer * N / 11.0f, 11, 22);
    const float grain = fbm(x, y, 16, 2, 23);
    return 0.92f + 0.05f * band + 0.025f * grain;
}

// Painted wood: planks running across, thin dark seams between them, the grain showing through
// the paint in long streaks, and the paint a little worn in places.
float wood(float x, float y) {
    constexpr int PLANKS = 4;
    const float plank = y / N * PLANKS;
    const float inPlank = plank - std::floor(plank);
    const float seam = std::min(inPlank, 1 - inPlank) * N / PLANKS;
    const float seamShade = seam < 1.2f ? 0.78f : seam < 2.2f ? 0.92f : 1.0f;
    const auto row = static_cast<std::uint32_t>(std::floor(plank));
    const float streak = latticeNoise(x * 0.25f, y * 4.0f, 16, 31 + row);
    const float wear = std::clamp(fbm(x, y, 4, 3, 32) * 2.5f - 1.2f, 0.0f, 1.0f);
    return seamShade * (0.93f + 0.035f * streak + 0.05f * wear);
}

// Moss-grown stone: the stone's mottling under soft patches of moss, which are finer-grained.
float moss(float x, float y) {
    const float base = 0.9f + 0.05f * fbm(x, y, 4, 3, 41);
    const float patch = std::clamp(fbm(x, y, 3, 3, 42) * 3.0f + 0.2f, 0.0f, 1.0f);
    const float tufts = fbm(x, y, 32, 2, 43);
    return base * (1 - 0.1f * patch) + patch * (0.05f + 0.05f * tufts);
}

// Ice: clear with cloudy frost and a few hairline cracks.
float ice(float x, float y) {
    const float frost = std::clamp(fbm(x, y, 4, 4, 51) * 0.5f + 0.5f, 0.0f, 1.0f);
    const float crack = std::abs(fbm(x, y, 3, 3, 52));
    const float line = crack < 0.025f ? 1 - crack / 0.025f : 0.0f;
    return 0.9f + 0.08f * frost - 0.12f * line;
}

// Coral: a light, porous surface full of small round pits.
float coral(float x, float y) {
    float radius = 1;
    const float d = nearestPoint(x, y, 70, 61, &radius);
    const float pit = 1 - std::clamp((d - 1.6f) / 2.0f, 0.0f, 1.0f);
    const float bumps = fbm(x, y, 8, 2, 62);
    return 0.95f + 0.03f * bumps - 0.13f * pit;
}

// Glass: nearly clear, with faint streaks from the making.
float glass(float x, float y) {
    const float streak = latticeNoise((x + y) * 0.5f, (x - y) * 3.0f, 8, 71);
    return 0.975f + 0.025f * streak;
}

} // namespace

const std::vector<std::string>& BlockArt::Materials() {
    static const std::vector<std::string> all{"stone", "sandstone", "wood", "moss", "ice", "coral", "glass"};
    return all;
}

float BlockArt::Value(const std::string& material, int x, int y) {
    const float fx = static_cast<float>(x) + 0.5f;
    const float fy = static_cast<float>(y) + 0.5f;
    float v = 1;
    if (material == "stone") v = stone(fx, fy);
    if (material == "sandstone") v = sandstone(fx, fy);
    if (material == "wood") v = wood(fx, fy);
    if (material == "moss") v = moss(fx, fy);
    if (material == "ice") v = ice(fx, fy);
    if (material == "coral") v = coral(fx, fy);
    if (material == "glass") v = glass(fx, fy);
    return std::clamp(v, 0.0f, 1.0f);
}

bool BlockArt::WriteAll(const std::filesystem::path& resources) {
    bool ok = true;
    std::filesystem::create_directories(resources / "3d" / "blocks");
    for (const std::string& material : Materials()) {
        Canvas canvas(N, N);
        for (int y = 0; y < N; ++y) {
            for (int x = 0; x < N; ++x) {
                const float v = Value(material, x, y);
                canvas.At(x, y) = Colour(v, v, v, 1);
            }
        }
        const auto file = resources / "3d" / "blocks" / (material + "-surface.png");
        if (!canvas.Save(file, true)) {
            std::fprintf(stderr, "vorlix-assetgen: cannot write %s\n", file.c_str());
            ok = false;
        } else {
            std::printf("%s\n", file.c_str());
        }
    }
    return ok;
}

} // namespace vorlix

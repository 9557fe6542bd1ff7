/*
 * Composites, scales, fades and saves a float picture. Colours stay premultiplied from the
 * constructor until Save, so blending is one multiply-add per channel and the scalers can average
 * channels directly without transparent pixels tinting their neighbours. Save alone divides alpha
 * back out, and only for RGBA output. Neither At nor Blend checks bounds, so coordinates must be
 * clipped beforehand, as DrawOver does.
 */
#include "tools/assetgen/Canvas.hpp"

#include <cstdint>

#include "tools/assetgen/PngWriter.hpp"

namespace vorlix {

// The straight fill is premultiplied once here; the default fill has alpha 0 and gives a
// transparent canvas.
Canvas::Canvas(int w, int h, Colour fill)
    : width(w), height(h), pixels(static_cast<std::size_t>(w) * h, fill.Premultiplied()) {}

// Source-over: half-opaque white, premultiplied to 0.5 in all four channels, over opaque black
// gives grey 0.5 with alpha 1. A source with alpha 0 but some colour adds light without covering.
void Canvas::Blend(int x, int y, Colour src) {
    Colour& dst = At(x, y);
    const float keep = 1.0f - src.a;
    dst = Colour(src.r + dst.r * keep, src.g + dst.g * keep, src.b + dst.b * keep, src.a + dst.a * keep);
}

void Canvas::DrawOver(const Canvas& other, int left, int top) {
    for (int y = 0; y < other.height; ++y) {
        const int ty = top + y;
        if (ty < 0 || ty >= height) continue;
        for (int x = 0; x < other.width; ++x) {
            const int tx = left + x;
            if (tx < 0 || tx >= width) continue;
            const Colour& src = other.At(x, y);
            if (src.a > 0.0f || src.r > 0.0f || src.g > 0.0f || src.b > 0.0f) Blend(tx, ty, src);
        }
    }
}

// Integer division drops leftover columns and rows: width 10 with factor 4 gives 2 and ignores the
// last two columns.
Canvas Canvas::Downscaled(int factor) const {
    Canvas out(width / factor, height / factor);
    const float norm = 1.0f / static_cast<float>(factor * factor);
    for (int y = 0; y < out.height; ++y) {
        for (int x = 0; x < out.width; ++x) {
            Colour sum;
            for (int j = 0; j < factor; ++j) {
                for (int i = 0; i < factor; ++i) sum = sum + At(x * factor + i, y * factor + j);
            }
            out.At(x, y) = sum * norm;
        }
    }
    return out;
}

Canvas Canvas::Resized(int newWidth, int newHeight) const {
    Canvas out(newWidth, newHeight);
    const float sx = static_cast<float>(width) / static_cast<float>(newWidth);
    const float sy = static_cast<float>(height) / static_cast<float>(newHeight);
    for (int y = 0; y < newHeight; ++y) {
        // Each output pixel averages its footprint in the source. From 800 to 600 wide, sx is
        // 1.333, so output pixel 1 spans 1.333 to 2.667 and takes 0.667 each of source pixels 1
        // and 2.
        const float fy0 = static_cast<float>(y) * sy;
        const float fy1 = fy0 + sy;
        for (int x = 0; x < newWidth; ++x) {
            const float fx0 = static_cast<float>(x) * sx;
            const float fx1 = fx0 + sx;
            Colour sum;
            float area = 0.0f;
            for (int j = static_cast<int>(fy0); j < std::min(height, static_cast<int>(std::ceil(fy1))); ++j) {
                const float wy = std::min(fy1, static_cast<float>(j + 1)) - std::max(fy0, static_cast<float>(j));
                for (int i = static_cast<int>(fx0); i < std::min(width, static_cast<int>(std::ceil(fx1))); ++i) {
                    const float wx = std::min(fx1, static_cast<float>(i + 1)) - std::max(fx0, static_cast<float>(i));
                    sum = sum + At(i, j) * (wx * wy);
                    area += wx * wy;
                }
            }
            // Dividing by the area actually gathered keeps border pixels at full strength when
            // rounding or the source's edge trims their footprint.
            out.At(x, y) = area > 0.0f ? sum * (1.0f / area) : Colour();
        }
    }
    return out;
}

void Canvas::Fade(float factor) {
    for (Colour& c : pixels) c = c * factor;
}

namespace {

constexpr float bayer(int x, int y) {
    int v = 0;
    for (int bit = 0; bit < 3; ++bit) {
        const int xb = (x >> bit) & 1;
        const int yb = (y >> bit) & 1;
        // The lowest coordinate bits land in the highest bits of v, so neighbouring cells differ
        // most: (0, 0) gives 0 and (1, 0) gives 32 of 64.
        v |= ((xb ^ yb) << (5 - 2 * bit)) | (yb << (4 - 2 * bit));
    }
    return (static_cast<float>(v) + 0.5f) / 64.0f;
}

struct BayerTable {
    float cells[8][8];
    constexpr BayerTable() : cells() {
        for (int y = 0; y < 8; ++y) {
            for (int x = 0; x < 8; ++x) cells[y][x] = bayer(x, y);
        }
    }
    constexpr const float* operator[](int y) const { return cells[y]; }
};

constexpr BayerTable BAYER;

} // namespace

bool Canvas::Save(const std::filesystem::path& file, bool opaque, bool dithered) const {
    const int channels = opaque ? 3 : 4;
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(width) * height * channels);
    auto quantise = [](float v, float dither) {
        // Dither stays just inside +-0.5, so exact levels, black and white included, never move. A
        // value of 100.25 becomes 101 in a quarter of the cells and 100 in the rest.
        const float scaled = std::clamp(v, 0.0f, 1.0f) * 255.0f + dither;
        return static_cast<std::uint8_t>(std::clamp(std::floor(scaled + 0.5f), 0.0f, 255.0f));
    };
    std::size_t k = 0;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const Colour& c = At(x, y);
            // An ordered (Bayer 8x8) pattern: hides banding in slow gradients and, being periodic,
            // costs far less in the PNG than random noise would.
            const float dither = dithered ? BAYER[y % 8][x % 8] - 0.5f : 0.0f;
            if (opaque) {
                // Alpha is ignored here, so a partly covered pixel would come out darkened, as if
                // laid over black.
                bytes[k++] = quantise(c.r, dither);
                bytes[k++] = quantise(c.g, dither);
                bytes[k++] = quantise(c.b, dither);
            } else {
                // PNG keeps straight alpha; fully transparent pixels are stored as zero.
                const std::uint8_t alpha = quantise(c.a, 0.0f);
                // Testing the rounded alpha also keeps a zero c.a out of the division below.
                if (alpha == 0) {
                    bytes[k++] = 0;
                    bytes[k++] = 0;
                    bytes[k++] = 0;
                } else {
                    const float inv = 1.0f / c.a;
                    bytes[k++] = quantise(c.r * inv, dither);
                    bytes[k++] = quantise(c.g * inv, dither);
                    bytes[k++] = quantise(c.b * inv, dither);
                }
                bytes[k++] = alpha;
            }
        }
    }
    return PngWriter::Write(file, width, height, channels, bytes);
}

} // namespace vorlix

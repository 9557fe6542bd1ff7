#pragma once

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <vector>

#include "tools/assetgen/Colour.hpp"
#include "tools/assetgen/Vec2.hpp"

namespace vorlix {

/// A float picture of premultiplied colours that shapes are painted onto, then written as PNG.
class Canvas {
public:
    /// Sample positions inside a pixel: a 16-point lattice whose x and y offsets are all
    /// distinct, so near-horizontal and near-vertical edges both get 17 coverage levels.
    static constexpr int SAMPLES = 16;

    Canvas(int width, int height, Colour fill = {});

    int Width() const { return width; }
    int Height() const { return height; }
    Colour& At(int x, int y) { return pixels[static_cast<std::size_t>(y) * width + x]; }
    const Colour& At(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }

    /// Composites a premultiplied colour over pixel (x, y).
    void Blend(int x, int y, Colour src);

    /// Paints `sample(Vec2)` (premultiplied colour at a point) supersampled over the pixels in
    /// [x0, x1) x [y0, y1). A sampler that is smooth may ask for one sample per pixel.
    template <class Sampler>
    void Paint(Sampler&& sample, int x0, int y0, int x1, int y1, bool supersample = true) {
        x0 = std::max(0, x0);
        y0 = std::max(0, y0);
        x1 = std::min(width, x1);
        y1 = std::min(height, y1);
        for (int y = y0; y < y1; ++y) {
            for (int x = x0; x < x1; ++x) {
                Colour sum;
                if (supersample) {
                    for (int i = 0; i < SAMPLES; ++i) {
                        sum = sum +
                              sample(Vec2(static_cast<float>(x) + OFFSET_X[i], static_cast<float>(y) + OFFSET_Y[i]));
                    }
                    sum = sum * (1.0f / SAMPLES);
                } else {
                    sum = sample(Vec2(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f));
                }
                if (sum.a > 0.0f || sum.r > 0.0f || sum.g > 0.0f || sum.b > 0.0f) Blend(x, y, sum);
            }
        }
    }

    template <class Sampler>
    void Paint(Sampler&& sample, bool supersample = true) {
        Paint(sample, 0, 0, width, height, supersample);
    }

    /// Paints a signed distance field (pixels, negative inside) in one straight colour, with
    /// analytic anti-aliasing one pixel wide.
    template <class Field>
    void PaintField(Field&& distance, Colour straight, int x0, int y0, int x1, int y1) {
        Paint([&](Vec2 p) { return straight.Premultiplied(Coverage(distance(p))); }, x0, y0, x1, y1, false);
    }

    template <class Field>
    void PaintField(Field&& distance, Colour straight) {
        PaintField(distance, straight, 0, 0, width, height);
    }

    /// Coverage of a pixel whose centre is `distance` pixels from an edge.
    static float Coverage(float distance) { return std::clamp(0.5f - distance, 0.0f, 1.0f); }

    /// Composites `other` over this canvas with its top-left corner at (left, top).
    void DrawOver(const Canvas& other, int left, int top);

    /// Box-filtered copy, `factor` times smaller in each direction.
    Canvas Downscaled(int factor) const;

    /// Resampled copy of any size (area average), for art drawn large and shown small.
    Canvas Resized(int newWidth, int newHeight) const;

    /// Multiplies every colour (alpha included) by `factor`.
    void Fade(float factor);

    /// Writes an 8-bit PNG: RGB when `opaque` (the canvas must be fully covered), else RGBA.
    /// `dithered` adds a fixed pattern of +-0.5 LSB before rounding to hide banding.
    bool Save(const std::filesystem::path& file, bool opaque, bool dithered = false) const;

private:
    static constexpr float OFFSET_X[SAMPLES] = {0.03125f, 0.09375f, 0.15625f, 0.21875f, 0.28125f, 0.34375f,
                                                0.40625f, 0.46875f, 0.53125f, 0.59375f, 0.65625f, 0.71875f,
                                                0.78125f, 0.84375f, 0.90625f, 0.96875f};
    // (i * 7 mod 16 + 0.5) / 16: a rank-1 lattice, evenly spread in both directions.
    static constexpr float OFFSET_Y[SAMPLES] = {0.03125f, 0.46875f, 0.90625f, 0.34375f, 0.78125f, 0.21875f,
                                                0.65625f, 0.09375f, 0.53125f, 0.96875f, 0.40625f, 0.84375f,
                                                0.28125f, 0.71875f, 0.15625f, 0.59375f};

    int width;
    int height;
    std::vector<Colour> pixels;
};

} // namespace vorlix

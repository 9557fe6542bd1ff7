#pragma once

#include <algorithm>
#include <cstdint>
#include <string_view>

namespace vorlix {

/// A colour in 0..1 sRGB channels. Whether rgb is premultiplied by a depends on the caller:
/// samplers hand premultiplied colours to the canvas, palettes are straight.
struct Colour {
    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;
    float a = 0.0f;

    constexpr Colour() = default;
    constexpr Colour(float cr, float cg, float cb, float ca = 1.0f) : r(cr), g(cg), b(cb), a(ca) {}

    /// "#RRGGBB" or "#RRGGBBAA"; anything else gives opaque magenta so that a typo shows.
    static constexpr Colour Hex(std::string_view text) {
        auto digit = [](char c) -> int {
            if (c >= '0' && c <= '9') return c - '0';
            if (c >= 'a' && c <= 'f') return c - 'a' + 10;
            if (c >= 'A' && c <= 'F') return c - 'A' + 10;
            return -1;
        };
        if ((text.size() != 7 && text.size() != 9) || text[0] != '#') return {1.0f, 0.0f, 1.0f, 1.0f};
        float channels[4] = {0.0f, 0.0f, 0.0f, 1.0f};
        for (std::size_t i = 0; i * 2 + 1 < text.size(); ++i) {
            const int hi = digit(text[1 + i * 2]);
            const int lo = digit(text[2 + i * 2]);
            if (hi < 0 || lo < 0) return {1.0f, 0.0f, 1.0f, 1.0f};
            channels[i] = static_cast<float>(hi * 16 + lo) / 255.0f;
        }
        return {channels[0], channels[1], channels[2], channels[3]};
    }

    constexpr Colour operator+(Colour o) const { return {r + o.r, g + o.g, b + o.b, a + o.a}; }
    constexpr Colour operator*(float s) const { return {r * s, g * s, b * s, a * s}; }

    /// Straight colour to premultiplied, with an extra coverage factor.
    constexpr Colour Premultiplied(float coverage = 1.0f) const {
        const float k = a * coverage;
        return {r * k, g * k, b * k, k};
    }

    constexpr Colour WithAlpha(float alpha) const { return {r, g, b, alpha}; }

    /// rgb scaled (darker below 1, lighter above), alpha kept.
    constexpr Colour Shaded(float s) const {
        return {std::min(1.0f, r * s), std::min(1.0f, g * s), std::min(1.0f, b * s), a};
    }

    static constexpr Colour Mix(Colour p, Colour q, float t) {
        return {p.r + (q.r - p.r) * t, p.g + (q.g - p.g) * t, p.b + (q.b - p.b) * t, p.a + (q.a - p.a) * t};
    }

    /// Away from grey by `amount` (0 keeps; 0.3 is 30 % more saturated), clamped to 0..1.
    constexpr Colour Saturated(float amount) const {
        const float luma = 0.2126f * r + 0.7152f * g + 0.0722f * b;
        auto push = [&](float v) { return std::clamp(luma + (v - luma) * (1.0f + amount), 0.0f, 1.0f); };
        return {push(r), push(g), push(b), a};
    }

    /// Towards grey of the same luma by `amount` (0 keeps, 1 grey).
    constexpr Colour Desaturated(float amount) const {
        const float luma = 0.2126f * r + 0.7152f * g + 0.0722f * b;
        return Mix(*this, Colour(luma, luma, luma, a), amount);
    }
};

} // namespace vorlix

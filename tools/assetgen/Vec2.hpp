#pragma once

#include <cmath>

namespace vorlix {

/// A point or direction in picture space (pixels, y pointing down).
struct Vec2 {
    float x = 0.0f;
    float y = 0.0f;

    constexpr Vec2() = default;
    constexpr Vec2(float px, float py) : x(px), y(py) {}

    constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2 operator-() const { return {-x, -y}; }
    constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
    constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
    constexpr Vec2 operator*(Vec2 o) const { return {x * o.x, y * o.y}; }
    constexpr Vec2 operator/(Vec2 o) const { return {x / o.x, y / o.y}; }

    constexpr float Dot(Vec2 o) const { return x * o.x + y * o.y; }
    constexpr float Cross(Vec2 o) const { return x * o.y - y * o.x; }
    float Length() const { return std::sqrt(x * x + y * y); }

    /// Rotated by `radians`, clockwise on screen because y points down.
    Vec2 Rotated(float radians) const {
        const float c = std::cos(radians);
        const float s = std::sin(radians);
        return {x * c - y * s, x * s + y * c};
    }
};

} // namespace vorlix

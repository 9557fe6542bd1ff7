#pragma once

#include <cmath>

namespace vorlix {

/// A point or direction in the little 3D world of the block pictures (y up).
struct Vec3 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;

    constexpr Vec3() = default;
    constexpr Vec3(float px, float py, float pz) : x(px), y(py), z(pz) {}

    constexpr Vec3 operator+(Vec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vec3 operator-(Vec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
    constexpr float Dot(Vec3 o) const { return x * o.x + y * o.y + z * o.z; }

    /// Rotated about x, then y, then z (radians).
    Vec3 Rotated(Vec3 angles) const {
        Vec3 v = *this;
        float c = std::cos(angles.x), s = std::sin(angles.x);
        v = {v.x, v.y * c - v.z * s, v.y * s + v.z * c};
        c = std::cos(angles.y), s = std::sin(angles.y);
        v = {v.x * c + v.z * s, v.y, -v.x * s + v.z * c};
        c = std::cos(angles.z), s = std::sin(angles.z);
        v = {v.x * c - v.y * s, v.x * s + v.y * c, v.z};
        return v;
    }
};

} // namespace vorlix

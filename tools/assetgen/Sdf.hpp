#pragma once

#include <algorithm>
#include <cmath>
#include <vector>

#include "tools/assetgen/Vec2.hpp"

namespace vorlix {

/// Signed distances (negative inside) of the flat shapes the icons and pictures are made of.
class Sdf {
public:
    static constexpr float PI = 3.14159265358979f;

    static float Circle(Vec2 p, Vec2 centre, float radius) { return (p - centre).Length() - radius; }

    /// Axis-aligned box of half size `half` with corners rounded by `radius`.
    static float Box(Vec2 p, Vec2 centre, Vec2 half, float radius = 0.0f);

    /// Distance to the segment a-b (a capsule when a half width is subtracted).
    static float Segment(Vec2 p, Vec2 a, Vec2 b);

    /// Capsule from a to b, `width` across.
    static float Line(Vec2 p, Vec2 a, Vec2 b, float width) { return Segment(p, a, b) - width * 0.5f; }

    /// Any simple polygon, either winding.
    static float Polygon(Vec2 p, const std::vector<Vec2>& v);

    /// Circle outline `width` across.
    static float Ring(Vec2 p, Vec2 centre, float radius, float width) {
        return std::fabs(Circle(p, centre, radius)) - width * 0.5f;
    }

    /// Part of a circle outline from angle `from` to `to` (radians, clockwise on screen, 0 to the
    /// right), with round caps.
    static float Arc(Vec2 p, Vec2 centre, float radius, float from, float to, float width);

    /// Ellipse (approximate distance, good near the edge, which is all anti-aliasing needs).
    static float Ellipse(Vec2 p, Vec2 centre, Vec2 radii);

    static float Subtract(float a, float b) { return std::max(a, -b); }
    static float Intersect(float a, float b) { return std::max(a, b); }
};

} // namespace vorlix

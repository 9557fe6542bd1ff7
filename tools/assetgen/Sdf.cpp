/*
 * Measures how far a point lies from a shape's edge, so callers can turn the result into smooth
 * coverage or combine shapes with min and max. Segment alone is unsigned, and Ellipse is an
 * estimate.
 */
#include "tools/assetgen/Sdf.hpp"

namespace vorlix {

// Measures to a box shrunk by the radius, then subtracts the radius. For half size 10 and radius
// 2, a point 13 to the right gives 5 - 2 = 3.
float Sdf::Box(Vec2 p, Vec2 centre, Vec2 half, float radius) {
    const Vec2 d(std::fabs(p.x - centre.x) - half.x + radius, std::fabs(p.y - centre.y) - half.y + radius);
    const Vec2 outside(std::max(d.x, 0.0f), std::max(d.y, 0.0f));
    return outside.Length() + std::min(std::max(d.x, d.y), 0.0f) - radius;
}

float Sdf::Segment(Vec2 p, Vec2 a, Vec2 b) {
    const Vec2 pa = p - a;
    const Vec2 ba = b - a;
    // When both ends coincide, this falls back to the distance to that point.
    const float len2 = ba.Dot(ba);
    const float h = len2 > 0.0f ? std::clamp(pa.Dot(ba) / len2, 0.0f, 1.0f) : 0.0f;
    return (pa - ba * h).Length();
}

float Sdf::Polygon(Vec2 p, const std::vector<Vec2>& v) {
    float best = (p - v[0]).Dot(p - v[0]);
    bool inside = false;
    // j trails i and starts at the last vertex, which closes the outline. Consecutive vertices
    // must differ, or the projection divides by zero.
    for (std::size_t i = 0, j = v.size() - 1; i < v.size(); j = i++) {
        const Vec2 e = v[j] - v[i];
        const Vec2 w = p - v[i];
        const float h = std::clamp(w.Dot(e) / e.Dot(e), 0.0f, 1.0f);
        const Vec2 b = w - e * h;
        best = std::min(best, b.Dot(b));
        // Crossing test for the sign.
        if ((v[i].y > p.y) != (v[j].y > p.y)) {
            const float xCross = v[i].x + (p.y - v[i].y) * (v[j].x - v[i].x) / (v[j].y - v[i].y);
            if (p.x < xCross) inside = !inside;
        }
    }
    const float d = std::sqrt(best);
    return inside ? -d : d;
}

float Sdf::Arc(Vec2 p, Vec2 centre, float radius, float from, float to, float width) {
    const Vec2 q = p - centre;
    float angle = std::atan2(q.y, q.x);
    // Bring the angle into [from, from + 2 pi).
    while (angle < from) angle += 2.0f * PI;
    while (angle >= from + 2.0f * PI) angle -= 2.0f * PI;
    if (angle <= to) return std::fabs(q.Length() - radius) - width * 0.5f;
    // Outside the sweep the nearest point is one of the two ends.
    const Vec2 a = centre + Vec2(std::cos(from), std::sin(from)) * radius;
    const Vec2 b = centre + Vec2(std::cos(to), std::sin(to)) * radius;
    return std::min((p - a).Length(), (p - b).Length()) - width * 0.5f;
}

float Sdf::Ellipse(Vec2 p, Vec2 centre, Vec2 radii) {
    const Vec2 q = (p - centre) / radii;
    const float k = q.Length();
    // The centre has no gradient direction to divide by.
    if (k <= 1e-6f) return -std::min(radii.x, radii.y);
    const Vec2 grad = (p - centre) / (radii * radii) / k;
    return (k - 1.0f) / grad.Length();
}

} // namespace vorlix

/*
 * Paints simple figures on a Canvas by passing it a function of position and a pixel rectangle
 * that limits the work. Figures in one flat colour give PaintField a distance; those whose colour
 * or softness varies give Paint a premultiplied colour. Each rectangle is padded beyond the figure
 * to leave room for its soft rim.
 */
#include "tools/assetgen/Sketch.hpp"

#include "tools/assetgen/Sdf.hpp"

namespace vorlix {

namespace {

// Accepts the two points in either order. The casts drop fractions, so one or two extra pixels
// make up for it: x from 10.7 to 20.2 with pad 2 gives 7 to 24.
void bounds(Vec2 a, Vec2 b, float pad, int& x0, int& y0, int& x1, int& y1) {
    x0 = static_cast<int>(std::min(a.x, b.x) - pad) - 1;
    y0 = static_cast<int>(std::min(a.y, b.y) - pad) - 1;
    x1 = static_cast<int>(std::max(a.x, b.x) + pad) + 2;
    y1 = static_cast<int>(std::max(a.y, b.y) + pad) + 2;
}

} // namespace

void Sketch::Panel(Canvas& c, Vec2 min, Vec2 max, float radius, Colour top, Colour bottom) {
    const Vec2 centre = (min + max) * 0.5f;
    const Vec2 half = (max - min) * 0.5f;
    int x0, y0, x1, y1;
    bounds(min, max, 2.0f, x0, y0, x1, y1);
    c.Paint(
        [&](Vec2 p) {
            // Clamped because the padded rectangle also has samples above and below the panel. The
            // panel needs a height above zero.
            const float t = std::clamp((p.y - min.y) / (max.y - min.y), 0.0f, 1.0f);
            return Colour::Mix(top, bottom, t).Premultiplied(Canvas::Coverage(Sdf::Box(p, centre, half, radius)));
        },
        x0, y0, x1, y1, false);
}

void Sketch::Line(Canvas& c, Vec2 from, Vec2 to, float width, Colour colour) {
    int x0, y0, x1, y1;
    bounds(from, to, width, x0, y0, x1, y1);
    c.PaintField([&](Vec2 p) { return Sdf::Line(p, from, to, width); }, colour, x0, y0, x1, y1);
}

void Sketch::Arrow(Canvas& c, Vec2 from, Vec2 to, float width, float head, Colour colour) {
    // The two ends must differ, since the direction is divided by their distance.
    const Vec2 dir = (to - from) / (to - from).Length();
    // Each barb runs back from the tip, turned about 34 degrees to one side of the shaft.
    const Vec2 left = to - dir.Rotated(0.6f) * head;
    const Vec2 right = to - dir.Rotated(-0.6f) * head;
    int x0, y0, x1, y1;
    bounds(from, to, head + width, x0, y0, x1, y1);
    c.PaintField(
        [&](Vec2 p) {
            // Merging the three strokes into one distance paints them in a single pass, so a
            // translucent colour does not build up where they meet.
            float d = Sdf::Line(p, from, to, width);
            d = std::min(d, Sdf::Line(p, to, left, width));
            return std::min(d, Sdf::Line(p, to, right, width));
        },
        colour, x0, y0, x1, y1);
}

void Sketch::DashedLine(Canvas& c, Vec2 from, Vec2 to, float width, float dash, float gap, Colour colour) {
    const float length = (to - from).Length();
    const Vec2 dir = (to - from) / length;
    // The last dash is cut at the end: length 22 with dash 10 and gap 5 gives 0 to 10 and 15 to
    // 22. Dash plus gap must be positive or the loop never ends. Round caps lengthen each dash by
    // half the width at both ends, narrowing the visible gap.
    for (float s = 0.0f; s < length; s += dash + gap) {
        Line(c, from + dir * s, from + dir * std::min(length, s + dash), width, colour);
    }
}

void Sketch::Hand(Canvas& c, Vec2 tip, float size, Colour colour, Colour shade) {
    // Designed on a grid 230 units tall with the fingertip at (0, 0): the index finger up, the
    // other three a step lower each, the thumb tucked on the left, a cuff at the wrist.
    const float k = size / 230.0f;
    // The index finger starts at y 21 and is 42 wide, so its round cap touches y 0, the fingertip.
    auto fingers = [](Vec2 q) {
        float d = Sdf::Line(q, {0.0f, 21.0f}, {0.0f, 130.0f}, 42.0f);
        d = std::min(d, Sdf::Line(q, {42.0f, 96.0f}, {42.0f, 140.0f}, 40.0f));
        d = std::min(d, Sdf::Line(q, {82.0f, 104.0f}, {82.0f, 144.0f}, 38.0f));
        return std::min(d, Sdf::Line(q, {118.0f, 116.0f}, {118.0f, 148.0f}, 34.0f));
    };
    auto palm = [](Vec2 q) {
        float d = Sdf::Box(q, {56.0f, 160.0f}, {78.0f, 42.0f}, 30.0f);
        return std::min(d, Sdf::Line(q, {-6.0f, 168.0f}, {-40.0f, 126.0f}, 36.0f));
    };
    auto cuff = [](Vec2 q) { return Sdf::Box(q, {58.0f, 214.0f}, {62.0f, 16.0f}, 6.0f); };
    // On the grid the thumb reaches x -58, the last finger x 135 and the cuff y 230, so these
    // limits leave a margin. They must grow if the shapes do.
    const int x0 = static_cast<int>(tip.x - 66.0f * k) - 2;
    const int y0 = static_cast<int>(tip.y) - 2;
    const int x1 = static_cast<int>(tip.x + 144.0f * k) + 2;
    const int y1 = static_cast<int>(tip.y + 232.0f * k) + 2;
    c.Paint(
        [&](Vec2 p) {
            const Vec2 q = (p - tip) / k;
            const float f = fingers(q);
            const float h = palm(q);
            const float w = cuff(q);
            // Distances are in grid units; multiplying by k returns them to canvas units, so the
            // rim stays equally soft at every size.
            const float a = Canvas::Coverage(std::min({f, h, w}) * k);
            if (a <= 0.0f) return Colour();
            // The fingers' ends are separated from one another by a soft crease of the shade.
            float crease = 1e9f;
            // The three lines lie where neighbouring fingers meet, each 3 grid units wide.
            for (float x : {21.0f, 62.0f, 100.0f}) crease = std::min(crease, std::fabs(q.x - x) - 1.5f);
            const bool inCreaseZone = q.y > 90.0f && q.y < 142.0f && f < 0.0f;
            Colour col = colour;
            if (inCreaseZone) col = Colour::Mix(colour, shade, Canvas::Coverage(crease * k));
            // Mixed in last so that the cuff covers the palm where they overlap.
            col = Colour::Mix(col, shade.Shaded(0.92f), Canvas::Coverage(w * k));
            return col.Premultiplied(a);
        },
        x0, y0, x1, y1, false);
}

void Sketch::Ripples(Canvas& c, Vec2 centre, float first, float step, int count, float width, Colour colour) {
    for (int i = 0; i < count; ++i) {
        const float r = first + step * static_cast<float>(i);
        // Dividing by count + 1 keeps the outermost ring visible: three rings get 1, 0.75 and 0.5
        // of the alpha.
        const Colour ring = colour.WithAlpha(colour.a * (1.0f - static_cast<float>(i) / static_cast<float>(count + 1)));
        const int pad = static_cast<int>(r + width) + 2;
        c.PaintField([&](Vec2 p) { return Sdf::Ring(p, centre, r, width); }, ring, static_cast<int>(centre.x) - pad,
                     static_cast<int>(centre.y) - pad, static_cast<int>(centre.x) + pad,
                     static_cast<int>(centre.y) + pad);
    }
}

void Sketch::SoftEllipse(Canvas& c, Vec2 centre, Vec2 radii, float soft, Colour colour) {
    const int x0 = static_cast<int>(centre.x - radii.x - soft) - 1;
    const int y0 = static_cast<int>(centre.y - radii.y - soft) - 1;
    const int x1 = static_cast<int>(centre.x + radii.x + soft) + 2;
    const int y1 = static_cast<int>(centre.y + radii.y + soft) + 2;
    c.Paint(
        [&](Vec2 p) {
            const float d = Sdf::Ellipse(p, centre, radii);
            // The fade is centred on the edge: with soft 20 it is full 10 inside, half on the edge
            // and gone 10 outside. The cubic below eases both ends. Soft must be above zero.
            const float t = std::clamp(0.5f - d / soft, 0.0f, 1.0f);
            return colour.Premultiplied(t * t * (3.0f - 2.0f * t));
        },
        x0, y0, x1, y1, false);
}

} // namespace vorlix

#pragma once

#include "tools/assetgen/Canvas.hpp"

namespace vorlix {

/// Small drawing helpers shared by the instruction and branding pictures.
class Sketch {
public:
    /// A rounded panel with a vertical gradient from `top` to `bottom` (straight colours).
    static void Panel(Canvas& c, Vec2 min, Vec2 max, float radius, Colour top, Colour bottom);

    /// A line with round caps and an open arrow head at `to`.
    static void Arrow(Canvas& c, Vec2 from, Vec2 to, float width, float head, Colour colour);

    /// Round-capped line.
    static void Line(Canvas& c, Vec2 from, Vec2 to, float width, Colour colour);

    /// Dashes of `dash` length with `gap` between them.
    static void DashedLine(Canvas& c, Vec2 from, Vec2 to, float width, float dash, float gap, Colour colour);

    /// A pointing hand whose fingertip is at `tip`, `size` pixels tall.
    static void Hand(Canvas& c, Vec2 tip, float size, Colour colour, Colour shade);

    /// Concentric rings of a tap around `centre`, fading outwards.
    static void Ripples(Canvas& c, Vec2 centre, float first, float step, int count, float width, Colour colour);

    /// An ellipse with a blurred edge `soft` pixels wide (shadows, glows).
    static void SoftEllipse(Canvas& c, Vec2 centre, Vec2 radii, float soft, Colour colour);
};

} // namespace vorlix

/*
 * Paints the location backdrops from formulas and writes each as a sky, a sun or moon where it has
 * one, a foreground and a thumbnail. A table ties a location's id to a Style: sky colours, an
 * optional sun and a function that paints the foreground onto a transparent canvas, from the
 * farthest layer to the nearest, since later paint covers earlier. Far layers are drawn towards
 * the sky's horizon colour to look distant. Write() and Composite() stack the parts in one order:
 * sky, stars, sun, foreground. Positions are canvas pixels with y downwards, and random choices
 * start from fixed seeds.
 */
#include "tools/assetgen/LocationArt.hpp"

#include <cstdio>
#include <functional>
#include <map>

#include "tools/assetgen/Profile.hpp"
#include "tools/assetgen/Random.hpp"
#include "tools/assetgen/Sdf.hpp"

namespace vorlix {

namespace {

constexpr int W = LocationArt::WIDTH;
constexpr int H = LocationArt::HEIGHT;
constexpr float PI = Sdf::PI;

// Eased step: 0 up to e0, 1 from e1 on, with no kink at either end. A quarter of the way gives
// 0.25 * 0.25 * 2.5 = 0.16. The two bounds must differ, or the division has no usable result.
float smoothstep(float e0, float e1, float x) {
    const float t = std::clamp((x - e0) / (e1 - e0), 0.0f, 1.0f);
    return t * t * (3.0f - 2.0f * t);
}

// Filled by position in styles(), so the order of the fields matters. skyAt divides by 1 -
// middleAt, by horizonY and by the glow radii: middleAt must stay below 1 and the others must not
// be zero.
struct Sky {
    Colour top;
    Colour middle;
    Colour horizon;
    float middleAt; ///< 0..1 between top and horizon where the middle colour sits
    float horizonY;
    Colour glow; ///< added light around glowCentre (alpha = strength)
    Vec2 glowCentre;
    Vec2 glowRadii;
    int stars = 0;
};

// centre places the finished picture on the canvas, while sunPicture draws the disc in the middle
// of its own square. moon adds craters and shading and changes the file name.
struct Sun {
    bool moon = false;
    Vec2 centre;      ///< on the reference canvas
    float radius = 0; ///< of the disc inside the 512 picture
    Colour core;
    Colour rim;
    Colour glow; ///< alpha = strength at the rim
};

struct Style {
    Sky sky;
    bool hasSun = false;
    Sun sun;
    // Must be set, as calling an empty std::function throws. It is handed the style so that it can
    // take haze from the sky and, in the reef, the sun's position.
    std::function<void(Canvas&, const Style&)> foreground;
};

// Two blends joined at middleAt, both giving the middle colour there, so no band shows. With
// middleAt 0.45 and the horizon at 1250 the middle colour sits at y = 562.5. Below the horizon t
// is held at 1 and the colour stays that of the horizon, apart from the glow.
Colour skyAt(const Sky& s, Vec2 p) {
    const float t = std::clamp(p.y / s.horizonY, 0.0f, 1.0f);
    Colour c;
    if (t < s.middleAt) {
        c = Colour::Mix(s.top, s.middle, smoothstep(0.0f, 1.0f, t / s.middleAt));
    } else {
        const float u = (t - s.middleAt) / (1.0f - s.middleAt);
        c = Colour::Mix(s.middle, s.horizon, u * u * (3.0f - 2.0f * u) * 0.5f + u * 0.5f);
    }
    const Vec2 d = (p - s.glowCentre) / s.glowRadii;
    // The offset is divided per axis, so the glow is an ellipse. At one radius out a strength of
    // 0.55 leaves 0.55 * 0.37 = 0.2 of the glow colour; mixing rather than adding keeps the result
    // within the two colours.
    const float g = s.glow.a * std::exp(-d.Dot(d));
    c = Colour::Mix(c, s.glow.WithAlpha(1.0f), g);
    c.a = 1.0f;
    return c;
}

/// Sky colour at the horizon, the colour distant layers fade into.
Colour haze(const Style& s, float x = W * 0.5f) { return skyAt(s.sky, Vec2(x, s.sky.horizonY - 20.0f)); }

Canvas background(const Style& s) {
    Canvas c(W, H);
    c.Paint([&](Vec2 p) { return skyAt(s.sky, p); }, false);
    return c;
}

/// The night's stars, a few pixels each: painted over the sky, under the moon.
void paintStars(Canvas& c, const Style& s) {
    // A fixed seed puts the stars in the same places on each call. Write() relies on that: it
    // paints them into the sun layer and again into the sky used for the thumbnail.
    Random rng(977);
    for (int i = 0; i < s.sky.stars; ++i) {
        const Vec2 at(rng.Range(30.0f, W - 30.0f), rng.Range(40.0f, s.sky.horizonY - 260.0f));
        const float size = rng.Range(0.0f, 1.0f);
        const float r = 1.1f + size * size * 1.9f;
        const float alpha = 0.45f + 0.55f * rng.Unit();
        // Fewer and fainter in the middle column, where the tower stands.
        const float quiet = (std::fabs(at.x - W * 0.5f) < 220.0f) ? 0.45f : 1.0f;
        // Comes after the four random draws of this star, so leaving one out does not move the
        // stars that follow.
        if (at.y > 1000.0f && quiet < 1.0f) continue;
        const Colour star = Colour::Hex("#FFF6E0").WithAlpha(alpha * quiet);
        c.Paint(
            [&](Vec2 p) {
                const float d = (p - at).Length();
                const float core = Canvas::Coverage(d - r);
                const float halo = 0.25f * std::exp(-(d * d) / (r * r * 6.0f));
                return star.Premultiplied(std::max(core, halo));
            },
            static_cast<int>(at.x) - 12, static_cast<int>(at.y) - 12, static_cast<int>(at.x) + 13,
            static_cast<int>(at.y) + 13, false);
    }
}

// Draws disc and glow in the centre of a transparent square, in premultiplied colour. The radius
// must be below half the side, because the glow's reach is measured over what is left between rim
// and edge.
Canvas sunPicture(const Sun& s) {
    constexpr float HALF = LocationArt::SUN_SIZE * 0.5f;
    Canvas c(LocationArt::SUN_SIZE, LocationArt::SUN_SIZE);
    const Vec2 centre(HALF, HALF);
    c.Paint(
        [&](Vec2 p) {
            const float r = (p - centre).Length();
            // Glow: strongest at the rim, gone at the picture's edge so no square shows.
            const float reach = std::clamp((r - s.radius) / (HALF - s.radius), 0.0f, 1.0f);
            const float fall = (1.0f - reach);
            // The cubed fall reaches zero at the edge; the exponential makes the light drop
            // quickly near the rim. For a radius of 118 in the 512 picture, halfway out (r = 187)
            // a strength of 0.55 has dropped to 0.55 * 0.125 * 0.4 = 0.03.
            const float glow = s.glow.a * fall * fall * fall * (0.35f + 0.65f * std::exp(-reach * 5.0f));
            // Behind the disc the glow keeps full strength, so the half covered rim pixels show
            // light and not a transparent seam.
            Colour out = s.glow.WithAlpha(1.0f).Premultiplied(r < s.radius ? s.glow.a : glow);
            // A soft rim 3 px wide, slightly brighter core.
            const float disc = std::clamp((s.radius - r) / 3.0f + 0.5f, 0.0f, 1.0f);
            const float k = std::clamp(r / s.radius, 0.0f, 1.0f);
            Colour face = Colour::Mix(s.core, s.rim, k * k);
            if (s.moon) {
                // Craters: a few soft darker patches, offset light from the upper left.
                const Vec2 q = (p - centre) / s.radius;
                struct Crater {
                    Vec2 at;
                    float r;
                    float depth;
                };
                static const Crater craters[] = {
                    {{-0.32f, -0.28f}, 0.22f, 0.07f}, {{0.28f, 0.18f}, 0.30f, 0.06f},  {{-0.10f, 0.45f}, 0.16f, 0.07f},
                    {{0.42f, -0.38f}, 0.13f, 0.06f},  {{-0.52f, 0.14f}, 0.11f, 0.05f}, {{0.05f, -0.02f}, 0.09f, 0.05f},
                };
                float shade = 0.0f;
                for (const Crater& cr : craters) {
                    const float d = (q - cr.at).Length() / cr.r;
                    // Full depth out to 70 % of the crater's radius, then fading to nothing at its
                    // edge.
                    shade += cr.depth * (1.0f - smoothstep(0.7f, 1.0f, d));
                }
                // Light from the upper left: a gentle terminator towards the lower right.
                shade += 0.06f * smoothstep(-0.2f, 1.0f, (q.x + q.y) * 0.7071f);
                face = face.Shaded(1.0f - shade);
            }
            const Colour disk = face.Premultiplied(disc);
            return Colour(disk.r + out.r * (1.0f - disk.a), disk.g + out.g * (1.0f - disk.a),
                          disk.b + out.b * (1.0f - disk.a), disk.a + out.a * (1.0f - disk.a));
        },
        true);
    return c;
}

/// A ground layer: what lies below `top` is filled; its colour fades into mist towards its
/// lower part and catches a little light just under its upper edge.
struct Ground {
    Colour colour;
    Colour mist;
    float mistAmount = 0.0f; ///< at the bottom of the fade
    float mistFrom = 0.0f;   ///< pixels below the top line where the fade starts
    float mistTo = 200.0f;   ///< ... and where it is complete
    float rimLight = 0.06f;  ///< lighter just under the top line
};

// depth is in pixels below the layer's top line. With mistAmount 0.6 between 40 and 380, depth 210
// is halfway and mixes in 0.3 of the mist. Layers without mist pass amount 0 and the span 0 to 1,
// since an empty span would divide by zero.
Colour groundColour(const Ground& g, float depth) {
    Colour c = Colour::Mix(g.colour, g.mist, g.mistAmount * smoothstep(g.mistFrom, g.mistTo, depth));
    c = c.Shaded(1.0f + g.rimLight * (1.0f - smoothstep(0.0f, 60.0f, depth)));
    return c;
}

void paintGround(Canvas& canvas, const Profile& top, const Ground& g) {
    // The test against the line is hard, and supersampling softens the edge: 8 of 16 samples below
    // the line give half coverage. An empty colour leaves the canvas as it is, so earlier layers
    // stay visible above the line.
    canvas.Paint(
        [&](Vec2 p) {
            const float h = top(p.x);
            if (p.y < h) return Colour();
            return groundColour(g, p.y - h).Premultiplied();
        },
        0, static_cast<int>(top.Top()) - 1, W, H);
}

/// A layer colour pulled towards the haze by `amount` and lightly desaturated, for distance.
Colour distant(Colour c, Colour hazeColour, float amount) {
    return Colour::Mix(c, hazeColour, amount).Desaturated(amount * 0.3f);
}

// ---------------------------------------------------------------------------------------------
// Meadow: rolling hills with a few round trees.

void meadowForeground(Canvas& c, const Style& s) {
    // Three hills from far to near with haze 0.55, 0.28 and none, so contrast grows towards the
    // viewer.
    const Colour hz = haze(s);
    {
        Profile p(W, [](float x) {
            return 1200.0f + 34.0f * Random::Fractal(x / 360.0f, 11, 3) - 26.0f * std::sin(x / 520.0f + 0.6f);
        });
        paintGround(c, p, {distant(Colour::Hex("#8FBF8C"), hz, 0.55f), hz, 0.45f, 0.0f, 160.0f, 0.03f});
    }
    {
        Profile p(W, [](float x) {
            return 1345.0f + 52.0f * std::sin(x / 290.0f + 2.3f) + 24.0f * Random::Fractal(x / 260.0f, 12, 3);
        });
        const Ground g{distant(Colour::Hex("#79B06F"), hz, 0.28f), hz, 0.35f, 20.0f, 260.0f, 0.05f};
        paintGround(c, p, g);
        // Round trees standing on the middle hills, at the sides only.
        const Colour tree = distant(Colour::Hex("#5E9A5A"), hz, 0.25f);
        for (float tx : {90.0f, 142.0f, 930.0f, 985.0f, 1040.0f}) {
            // The foot lies 6 px below the hill line and the trunk runs 4 px further, so no gap
            // shows where the hill slopes.
            const float base = p(tx) + 6.0f;
            const float r = 18.0f + 10.0f * Random::Hash01(static_cast<std::uint32_t>(tx), 1, 5);
            const Vec2 crown(tx, base - 26.0f - r);
            c.Paint(
                [&](Vec2 q) {
                    const bool inCrown = (q - crown).Length() < r;
                    const bool inTrunk = std::fabs(q.x - tx) < 3.5f && q.y > crown.y && q.y < base + 4.0f;
                    if (!inCrown && !inTrunk) return Colour();
                    const float light = inCrown ? 1.0f + 0.08f * std::clamp((crown.y - q.y) / r, -1.0f, 1.0f) : 0.85f;
                    return tree.Shaded(light).Premultiplied();
                },
                static_cast<int>(tx - r - 2), static_cast<int>(crown.y - r - 2), static_cast<int>(tx + r + 3),
                static_cast<int>(base + 6));
        }
    }
    {
        Profile p(W, [](float x) {
            return 1560.0f + 70.0f * std::sin(x / 410.0f + 4.3f) + 20.0f * Random::Fractal(x / 300.0f, 13, 3);
        });
        paintGround(c, p, {Colour::Hex("#5E9A59"), Colour::Hex("#4F8A4E"), 0.6f, 40.0f, 380.0f, 0.07f});
    }
}

// ---------------------------------------------------------------------------------------------
// Desert: far mesas and dunes with lit windward and shaded lee sides.

struct Dune {
    // left and right are the lengths of the two sides, depth the drop from crest to foot.
    float crestX, crestY, left, right, depth;
};

void paintDune(Canvas& c, const Dune& d, Colour lit, Colour shade, Colour low, float lowFrom, float lowTo) {
    auto profile = [&](float x) {
        if (x < d.crestX) {
            // Windward side: rounded, rising gently to the crest.
            const float t = std::min(1.0f, (d.crestX - x) / d.left);
            // Flat at the crest and reaching the full drop at t = 1: halfway down the side, 0.25 *
            // 1.5 = 0.375 of the depth is lost, 56 px of 150. Beyond the side t stays 1 and the
            // line runs level.
            return d.crestY + d.depth * t * t * (2.0f - t);
        }
        // Lee side: steep under the crest, easing out at the foot.
        const float t = std::min(1.0f, (x - d.crestX) / d.right);
        const float u = 1.0f - t;
        // Drops fastest right under the crest: halfway along, 1 - 0.25 = 0.75 of the depth is
        // already gone, and the foot is level.
        return d.crestY + d.depth * (1.0f - u * u);
    };
    Profile line(W, profile);
    c.Paint(
        [&](Vec2 p) {
            const float h = line(p.x);
            if (p.y < h) return Colour();
            // The slip face lies right of a line curving down and back from the crest.
            const float below = p.y - d.crestY;
            // The shadow's edge drifts left as it descends: 100 px below the crest it is 28 + 12 =
            // 40 px left of it.
            const float edge = d.crestX - below * 0.28f - below * below * 0.0012f;
            const float t = smoothstep(-1.0f, 1.0f, p.x - edge);
            // The shade fades out between 45 % and 90 % of the depth, so the foot of the slope
            // merges with the sand around it.
            const float fade = 1.0f - smoothstep(d.depth * 0.45f, d.depth * 0.9f, below);
            // The sunlit sand depends on height alone, so dunes of one layer meet without seams.
            const Colour sand = Colour::Mix(lit, low, smoothstep(lowFrom, lowTo, p.y));
            const Colour col = Colour::Mix(sand, shade, t * fade);
            return col.Premultiplied();
        },
        static_cast<int>(std::max(0.0f, d.crestX - d.left * 1.2f)) - 1, static_cast<int>(d.crestY) - 2, W, H);
}

void desertForeground(Canvas& c, const Style& s) {
    const Colour hz = haze(s);
    {
        // Far mesas, flat topped, steep sided, low on the horizon.
        Profile p(W, [](float x) {
            auto mesa = [x](float cx, float half, float height) {
                // Flat top, then a straight talus slope.
                const float out = std::max(0.0f, std::fabs(x - cx) - half);
                // The slope is 46 px wide: the mesa at 150 with half width 110 is flat from 40 to
                // 260 and gone at 306.
                return height * std::max(0.0f, 1.0f - out / 46.0f);
            };
            const float base = 1250.0f + 8.0f * Random::Fractal(x / 200.0f, 21, 3);
            // max and not a sum, so the mesas at 150 and 290, whose slopes overlap, join as one
            // outline instead of piling up.
            return base - std::max({mesa(150.0f, 110.0f, 78.0f), mesa(290.0f, 34.0f, 46.0f), mesa(915.0f, 90.0f, 60.0f),
                                    mesa(1050.0f, 44.0f, 36.0f)});
        });
        Ground g{distant(Colour::Hex("#D8A07C"), hz, 0.55f), hz, 0.0f, 0.0f, 1.0f, 0.0f};
        paintGround(c, p, g);
    }
    const Colour midLit = distant(Colour::Hex("#EFC08C"), hz, 0.3f);
    const Colour midShade = distant(Colour::Hex("#D9A172"), hz, 0.3f);
    const Colour midLow = distant(Colour::Hex("#E6B07E"), hz, 0.3f);
    // Order matters: a later dune covers an earlier one, and the crests step down from 1300 to
    // 1350. The three share one height range for the sand colour.
    for (const Dune& d :
         {Dune{860, 1300, 440, 230, 150}, Dune{-30, 1320, 420, 220, 160}, Dune{470, 1350, 470, 230, 150}}) {
        paintDune(c, d, midLit, midShade, midLow, 1300.0f, 1560.0f);
    }
    const Colour nearLit = Colour::Hex("#EAB277");
    const Colour nearShade = Colour::Hex("#D09263");
    const Colour nearLow = Colour::Hex("#DC9C63");
    for (const Dune& d :
         {Dune{1120, 1545, 520, 260, 240}, Dune{200, 1575, 560, 280, 250}, Dune{760, 1670, 600, 300, 230}}) {
        paintDune(c, d, nearLit, nearShade, nearLow, 1545.0f, 1920.0f);
    }
}

// ---------------------------------------------------------------------------------------------
// Harbour: skyline over the water, a crane, a moored boat and the quay.

struct Building {
    // x0 is inside and x1 outside the building; top is the y of the main roof, above which a step,
    // antenna or point may rise.
    float x0, x1, top;
    int style; ///< 0 flat, 1 stepped, 2 antenna, 3 pointed
};

std::vector<Building> skyline(std::uint64_t seed, float from, float to, float minH, float maxH, float minW, float maxW,
                              float ground, float quietFrom, float quietTo) {
    Random rng(seed);
    std::vector<Building> list;
    float x = from;
    while (x < to) {
        const float w = rng.Range(minW, maxW);
        float h = rng.Range(minH, maxH);
        const float mid = x + w * 0.5f;
        if (mid > quietFrom && mid < quietTo) h *= 0.55f; // lower in the middle, behind the tower
        list.push_back({x, x + w, ground - h, rng.Int(0, 3)});
        // Neighbours overlap by up to 8 px or stand up to 10 apart. minW has to be larger than 8,
        // or x might not advance. The last building may run past the end.
        x += w + rng.Range(-8.0f, 10.0f);
    }
    return list;
}

float buildingTop(const Building& b, float x) {
    // Stands for no building at this x. In the outline the smallest y wins, so this value loses to
    // the ground line.
    if (x < b.x0 || x >= b.x1) return 1e9f;
    const float w = b.x1 - b.x0;
    const float mid = (b.x0 + b.x1) * 0.5f;
    switch (b.style) {
    case 1: return std::fabs(x - mid) < w * 0.3f ? b.top - 26.0f : b.top;
    case 2: return std::fabs(x - mid) < 2.0f ? b.top - 60.0f : b.top;
    case 3: return b.top - std::max(0.0f, 30.0f - std::fabs(x - mid) * 60.0f / w);
    default: return b.top;
    }
}

void paintSkyline(Canvas& c, const std::vector<Building>& list, float ground, Colour body, Colour mist, Colour window,
                  float litShare, std::uint32_t seed, float windowW, float windowH) {
    Profile line(W, [&](float x) {
        float top = ground;
        for (const Building& b : list) top = std::min(top, buildingTop(b, x));
        return top;
    });
    c.Paint(
        [&](Vec2 p) {
            const float h = line(p.x);
            if (p.y < h || p.y > ground + 1.0f) return Colour();
            Colour col = Colour::Mix(body, mist, 0.35f * smoothstep(ground - 200.0f, ground, p.y));
            for (std::size_t i = 0; i < list.size(); ++i) {
                const Building& b = list[i];
                // Windows keep 8 px from the walls, 14 from the roof and 16 from the ground. This
                // also keeps lx and ly from going negative before the casts to unsigned below.
                if (p.x < b.x0 + 8.0f || p.x >= b.x1 - 8.0f || p.y < b.top + 14.0f || p.y > ground - 16.0f) continue;
                if (buildingTop(b, p.x) > p.y) continue;
                const float cellW = windowW * 2.0f;
                const float cellH = windowH * 1.9f;
                const float lx = p.x - (b.x0 + 8.0f);
                const float ly = p.y - (b.top + 14.0f);
                const auto col_ = static_cast<std::uint32_t>(lx / cellW);
                const auto row = static_cast<std::uint32_t>(ly / cellH);
                const float fx = lx - static_cast<float>(col_) * cellW;
                const float fy = ly - static_cast<float>(row) * cellH;
                // The hash decides per cell, so a window is lit or dark as a whole and the same in
                // each run. 97 per building keeps the column numbers of different buildings apart;
                // the widest here has fewer than ten columns.
                if (fx < windowW && fy < windowH &&
                    Random::Hash01(col_ + static_cast<std::uint32_t>(i) * 97u, row, seed) < litShare) {
                    col = window;
                }
                break;
            }
            return col.Premultiplied();
        },
        0, static_cast<int>(line.Top()) - 2, W, static_cast<int>(ground) + 2);
}

void harbourForeground(Canvas& c, const Style& s) {
    const Colour hz = haze(s);
    // Waterline: both skylines stand on it, the crane's tower ends on it and the water starts
    // there.
    constexpr float WATER = 1490.0f;
    const Colour farBody = distant(Colour::Hex("#8A76A6"), hz, 0.45f);
    // The skyline starts 20 px outside the picture and is filled to 20 px beyond the other side,
    // so no bare strip shows at the edges. The nearer one below is shorter, with wider buildings
    // and a broader low stretch in the middle, so the far one looks over it.
    paintSkyline(c, skyline(31, -20.0f, W + 20.0f, 120.0f, 330.0f, 46.0f, 104.0f, WATER, 380.0f, 700.0f), WATER,
                 farBody, hz, Colour::Mix(farBody, Colour::Hex("#FFE2B8"), 0.45f), 0.16f, 7, 8.0f, 11.0f);
    const Colour nearBody = distant(Colour::Hex("#5C4A7A"), hz, 0.12f);
    paintSkyline(c, skyline(57, -30.0f, W + 30.0f, 70.0f, 210.0f, 70.0f, 150.0f, WATER, 300.0f, 780.0f), WATER,
                 nearBody, Colour::Mix(nearBody, hz, 0.4f), Colour::Hex("#FFCF8F"), 0.22f, 9, 10.0f, 14.0f);

    // A harbour crane on the right: tower, jib, counter-jib, cable and hook.
    {
        const Colour crane = Colour::Mix(nearBody, hz, 0.08f);
        // Parts are joined by the smallest distance and then tested as inside or outside;
        // supersampling softens the edge. The tower spans 1330 - 160 = 1170 to 1490, the
        // waterline.
        c.Paint(
            [&](Vec2 p) {
                float d = Sdf::Box(p, {905.0f, 1330.0f}, {9.0f, 160.0f});
                d = std::min(d, Sdf::Box(p, {880.0f, 1178.0f}, {150.0f, 7.0f}));
                d = std::min(d, Sdf::Line(p, {905.0f, 1120.0f}, {760.0f, 1171.0f}, 4.0f));
                d = std::min(d, Sdf::Line(p, {905.0f, 1120.0f}, {1022.0f, 1171.0f}, 4.0f));
                d = std::min(d, Sdf::Box(p, {905.0f, 1140.0f}, {5.0f, 30.0f}));
                d = std::min(d, Sdf::Box(p, {1010.0f, 1196.0f}, {18.0f, 14.0f}, 2.0f));
                d = std::min(d, Sdf::Line(p, {780.0f, 1184.0f}, {780.0f, 1300.0f}, 2.5f));
                d = std::min(d, Sdf::Box(p, {780.0f, 1306.0f}, {12.0f, 7.0f}, 2.0f));
                d = std::min(d, Sdf::Box(p, {920.0f, 1212.0f}, {22.0f, 16.0f}, 3.0f));
                return d < 0.0f ? crane.Premultiplied() : Colour();
            },
            700, 1100, W, static_cast<int>(WATER) + 1);
    }

    // Water: mirrors the sky, darker towards the viewer, with soft horizontal glints.
    const Colour waterNear = Colour::Hex("#5E4C7E");
    const Colour waterFar = Colour::Mix(hz, Colour::Hex("#B58FAE"), 0.5f);
    c.Paint(
        [&](Vec2 p) {
            if (p.y < WATER) return Colour();
            const float t = smoothstep(WATER, 1800.0f, p.y);
            Colour col = Colour::Mix(waterFar, waterNear, std::sqrt(t));
            // Glints: rows of dashes, thinner and closer near the horizon.
            const float depth = (p.y - WATER) / (H - WATER);
            // Rows widen with depth: 7 px apart at the waterline, 22 halfway down and 37 at the
            // bottom, with dashes 1.6 to 5.1 px thick.
            const float spacing = 7.0f + 30.0f * depth;
            const float row = std::floor((p.y - WATER) / spacing);
            const float within = (p.y - WATER) - row * spacing;
            const float thick = 1.6f + 3.5f * depth;
            if (within < thick) {
                const auto r = static_cast<std::uint32_t>(row);
                const float dashLen = 40.0f + 160.0f * depth;
                const float shift = Random::Hash01(r, 3, 41) * dashLen * 3.0f;
                const float cell = std::floor((p.x + shift) / (dashLen * 2.2f));
                const float at = (p.x + shift) - cell * dashLen * 2.2f;
                const float keep = Random::Hash01(static_cast<std::uint32_t>(cell + 100.0f), r, 43);
                // A dash fills 1 / 2.2 = 45 % of its cell and the hash keeps about 55 % of the
                // cells, so about a quarter of a row shines.
                if (at < dashLen && keep < 0.55f) {
                    const float strength = 0.16f * (1.0f - depth * 0.6f);
                    col = Colour::Mix(col, Colour::Hex("#FBD6B8"), strength);
                }
            }
            return col.Premultiplied();
        },
        0, static_cast<int>(WATER), W, H);

    // A moored sailing boat, left of the middle.
    {
        const Colour boat = distant(Colour::Hex("#4A3B66"), hz, 0.1f);
        const std::vector<Vec2> hull = {{170, 1640}, {360, 1640}, {338, 1668}, {192, 1668}};
        const std::vector<Vec2> sail = {{272, 1470}, {272, 1626}, {190, 1626}};
        const std::vector<Vec2> jib = {{280, 1490}, {340, 1626}, {280, 1626}};
        c.Paint(
            [&](Vec2 p) {
                float d = Sdf::Polygon(p, hull);
                d = std::min(d, Sdf::Line(p, {276, 1455}, {276, 1642}, 5.0f));
                const float sails = std::min(Sdf::Polygon(p, sail), Sdf::Polygon(p, jib));
                if (sails < 0.0f) return Colour::Mix(boat, hz, 0.45f).Premultiplied();
                return d < 0.0f ? boat.Premultiplied() : Colour();
            },
            160, 1440, 380, 1680);
        // Its reflection, faint and broken.
        c.Paint(
            [&](Vec2 p) {
                if (p.x < 185 || p.x > 345 || p.y < 1669 || p.y > 1700) return Colour();
                // Keeps three rows of pixels and skips three, which breaks the reflection into
                // stripes; the strength below falls from 0.25 at y = 1669 to nothing at 1700.
                if (static_cast<int>(p.y) % 6 > 2) return Colour();
                return boat.Premultiplied(0.25f * (1.0f - (p.y - 1669.0f) / 31.0f));
            },
            180, 1668, 350, 1702);
    }

    // The quay: a stone edge, bollards and a lamp post.
    {
        constexpr float QUAY = 1748.0f;
        const Colour stone = Colour::Hex("#3F3258");
        const Colour edge = Colour::Hex("#564773");
        c.Paint(
            [&](Vec2 p) {
                // The box reaches from QUAY to 4 px below the picture, so its lower edge stays out
                // of sight.
                float d = Sdf::Box(p, {540.0f, (QUAY + H) * 0.5f + 2.0f}, {560.0f, (H - QUAY) * 0.5f + 2.0f});
                for (float bx : {110.0f, 430.0f, 650.0f, 970.0f}) {
                    // Posts reach from 34 px above the quay's edge to 2 px below it, so they stand
                    // in the stone without a gap.
                    d = std::min(d, Sdf::Box(p, {bx, QUAY - 16.0f}, {13.0f, 18.0f}, 6.0f));
                    d = std::min(d, Sdf::Box(p, {bx, QUAY - 30.0f}, {19.0f, 5.0f}, 4.0f));
                }
                d = std::min(d, Sdf::Box(p, {820.0f, QUAY - 120.0f}, {4.5f, 120.0f}));
                d = std::min(d, Sdf::Box(p, {820.0f, QUAY - 248.0f}, {13.0f, 14.0f}, 4.0f));
                if (d >= 0.0f) return Colour();
                if (p.y > QUAY && p.y < QUAY + 14.0f) return edge.Premultiplied();
                return stone.Premultiplied();
            },
            0, static_cast<int>(QUAY) - 270, W, H);
        // The lamp's light with a soft halo.
        c.Paint(
            [&](Vec2 p) {
                const float r = (p - Vec2(820.0f, 1248.0f + 0.0f)).Length();
                (void)r;
                const float lamp = (p - Vec2(820.0f, QUAY - 248.0f)).Length();
                const float core = Canvas::Coverage(lamp - 9.0f);
                const float halo = 0.35f * std::exp(-lamp * lamp / (2.0f * 38.0f * 38.0f));
                return Colour::Hex("#FFD9A0").Premultiplied(std::max(core, halo));
            },
            700, static_cast<int>(QUAY) - 380, 940, static_cast<int>(QUAY) - 120, false);
    }
}

// ---------------------------------------------------------------------------------------------
// Forest: ridges lined with pines, each further one paler in the mist.

struct Pine {
    float x, base, height, width;
};

void paintPineRidge(Canvas& c, const Profile& ridge, const std::vector<Pine>& pines, const Ground& g) {
    // Trees indexed by the columns they cover.
    std::vector<std::vector<std::size_t>> byColumn(W);
    // The painted area starts at the ridge or the highest treetop, whichever is higher; starting
    // at the ridge would cut the trees off.
    float top = ridge.Top();
    for (std::size_t i = 0; i < pines.size(); ++i) {
        const Pine& t = pines[i];
        top = std::min(top, t.base - t.height);
        const int from = std::max(0, static_cast<int>(t.x - t.width * 0.5f) - 1);
        const int to = std::min(W - 1, static_cast<int>(t.x + t.width * 0.5f) + 1);
        // Files the tree under the columns it covers, one px more to each side, so a sample tests
        // a few trees and not the whole ridge.
        for (int x = from; x <= to; ++x) byColumn[static_cast<std::size_t>(x)].push_back(i);
    }
    auto inPine = [](const Pine& t, Vec2 p) {
        const float apex = t.base - t.height;
        if (p.y < apex || p.y > t.base + 6.0f) return false;
        if (std::fabs(p.x - t.x) < t.width * 0.05f + 1.0f && p.y > t.base - t.height * 0.15f) return true; // trunk
        // Three tiers, each a triangle hanging from a point on the trunk.
        for (int k = 0; k < 3; ++k) {
            // The tiers overlap so that the outline has no gaps: for a tree 100 px high they span
            // 0 to 45, 25 to 70.5 and 50 to 96 px below the tip, widening to 55, 77.5 and 100 % of
            // the full width.
            const float tierTop = apex + t.height * 0.25f * static_cast<float>(k);
            const float tierBottom = apex + t.height * (0.45f + 0.255f * static_cast<float>(k));
            if (p.y < tierTop || p.y > tierBottom) continue;
            const float halfW = t.width * 0.5f * (0.55f + 0.225f * static_cast<float>(k));
            const float along = (p.y - tierTop) / (tierBottom - tierTop);
            if (std::fabs(p.x - t.x) < halfW * along) return true;
        }
        return false;
    };
    c.Paint(
        [&](Vec2 p) {
            const float h = ridge(p.x);
            const auto col = static_cast<std::size_t>(std::clamp(static_cast<int>(p.x), 0, W - 1));
            bool inside = p.y >= h;
            float depth = p.y - h;
            if (!inside) {
                for (std::size_t i : byColumn[col]) {
                    if (inPine(pines[i], p)) {
                        inside = true;
                        // Trees take the colour of the ridge's top line, which makes crest and
                        // trees one silhouette.
                        depth = 0.0f;
                        break;
                    }
                }
            }
            if (!inside) return Colour();
            return groundColour(g, std::max(0.0f, depth)).Premultiplied();
        },
        0, static_cast<int>(top) - 2, W, H);
}

std::vector<Pine> pinesAlong(const Profile& ridge, std::uint64_t seed, float minH, float maxH, float spacing,
                             float gapFrom, float gapTo) {
    Random rng(seed);
    std::vector<Pine> out;
    // Starts left of the picture and, through the loop's limit, ends right of it, so trees cut by
    // the edges are drawn too.
    float x = rng.Range(-spacing, 0.0f);
    while (x < W + spacing) {
        const float h = rng.Range(minH, maxH);
        const bool inGap = x > gapFrom && x < gapTo;
        // About one tree in four survives in the gap, at 60 % size. The extra draw happens only
        // inside the gap, so moving its bounds changes the trees that follow.
        if (!inGap || rng.Unit() < 0.25f) {
            const float scale = inGap ? 0.6f : 1.0f;
            // x may lie outside the picture, so it is clamped before asking the ridge for its
            // height. The foot goes 4 px into the ground.
            out.push_back({x, ridge(std::clamp(x, 0.0f, W - 1.0f)) + 4.0f, h * scale, h * scale * 0.42f});
        }
        x += spacing * rng.Range(0.55f, 1.25f);
    }
    return out;
}

void forestForeground(Canvas& c, const Style& s) {
    const Colour hz = haze(s);
    struct RidgeSpec {
        float base, amp, scale;
        std::uint32_t seed;
        float minH, maxH, spacing;
        Colour colour;
        float hazeAmount, mist;
    };
    const RidgeSpec ridges[] = {
        {1225.0f, 40.0f, 300.0f, 31, 40.0f, 70.0f, 16.0f, Colour::Hex("#7FA89B"), 0.55f, 0.5f},
        {1390.0f, 55.0f, 340.0f, 32, 70.0f, 120.0f, 28.0f, Colour::Hex("#5E8D7E"), 0.3f, 0.45f},
        {1600.0f, 60.0f, 380.0f, 33, 120.0f, 190.0f, 44.0f, Colour::Hex("#3E6B5E"), 0.05f, 0.3f},
    };
    int i = 0;
    // Far to near: trees get taller and sparser, and haze falls from 0.55 to 0.05.
    for (const RidgeSpec& r : ridges) {
        Profile ridge(W, [&](float x) {
            return r.base + r.amp * Random::Fractal(x / r.scale, r.seed, 3) + 18.0f * std::sin(x / 500.0f + r.base);
        });
        const float gapFrom = i == 2 ? 330.0f : 430.0f;
        const float gapTo = i == 2 ? 750.0f : 650.0f;
        const Ground g{distant(r.colour, hz, r.hazeAmount), hz, r.mist, 30.0f, 260.0f, 0.0f};
        paintPineRidge(c, ridge, pinesAlong(ridge, r.seed * 7u, r.minH, r.maxH, r.spacing, gapFrom, gapTo), g);
        ++i;
    }
}

// ---------------------------------------------------------------------------------------------
// Peaks: faceted mountains with snow caps, lit from the left.

struct Peak {
    float x, y, left, right; ///< apex and the spread of its two flanks
    float snow;              ///< depth of the snow cap below the apex
};

void paintPeak(Canvas& c, const Peak& k, std::uint32_t seed, Colour rockLit, Colour rockShade, Colour snowLit,
               Colour snowShade, Colour mist, float mistAmount) {
    Profile line(W, [&](float x) {
        const float dx = x - k.x;
        const float spread = dx < 0.0f ? k.left : k.right;
        // left and right are the distance in which a flank falls 300 px: with right = 200, a point
        // 100 px right of the apex lies 150 px below it, before roughness.
        const float fall = std::fabs(dx) / spread;
        // Roughness starts at zero on the apex, which stays exactly at k.y, and is full from half
        // a spread out.
        const float rough = 14.0f * std::min(1.0f, fall * 2.0f) * Random::Fractal(x / 70.0f, seed, 3);
        return k.y + fall * 300.0f + rough;
    });
    c.Paint(
        [&](Vec2 p) {
            const float h = line(p.x);
            if (p.y < h) return Colour();
            const float below = p.y - k.y;
            // The ridge line running down from the apex splits the lit and shaded faces.
            const float ridgeX = k.x + below * 0.22f + 10.0f * Random::Fractal(p.y / 60.0f, seed + 7u, 2);
            const bool shaded = p.x > ridgeX;
            // Snow ends higher on the shaded face: a cap of 120 px stops at about 90 there.
            const float snowLine = k.snow + 22.0f * Random::Fractal(p.x / 38.0f, seed + 3u, 3) +
                                   (shaded ? -k.snow * 0.25f : 0.0f);
            Colour col;
            if (below < snowLine) col = shaded ? snowShade : snowLit;
            else col = shaded ? rockShade : rockLit;
            // Mist begins 80 px under the apex, so the tops stay crisp and the feet sink into the
            // haze by 520.
            col = Colour::Mix(col, mist, mistAmount * smoothstep(80.0f, 520.0f, below));
            return col.Premultiplied();
        },
        static_cast<int>(k.x - k.left * 2.0f), static_cast<int>(k.y) - 4, static_cast<int>(k.x + k.right * 2.0f) + 1,
        H);
}

void peaksForeground(Canvas& c, const Style& s) {
    const Colour hz = haze(s);
    auto far = [&](const char* hex, float a) { return distant(Colour::Hex(hex), hz, a); };
    // Far range: tallest at the sides, a low saddle behind the tower.
    for (const Peak& k : {Peak{120, 1010, 260, 200, 120}, Peak{340, 1140, 180, 190, 90}, Peak{760, 1120, 200, 170, 95},
                          Peak{960, 985, 210, 260, 130}}) {
        // The seed comes from the peak's x, so mountains differ in outline; the nearer range adds
        // 500 to keep away from the seeds used here.
        paintPeak(c, k, static_cast<std::uint32_t>(k.x), far("#8FA3C2", 0.5f), far("#7689AD", 0.5f),
                  far("#F6F9FD", 0.3f), far("#C9D5E8", 0.4f), hz, 0.6f);
    }
    for (const Peak& k : {Peak{20, 1230, 200, 230, 110}, Peak{300, 1300, 200, 160, 80}, Peak{640, 1330, 170, 180, 70},
                          Peak{900, 1215, 220, 210, 120}}) {
        paintPeak(c, k, static_cast<std::uint32_t>(k.x) + 500u, far("#6F86AA", 0.2f), far("#566C94", 0.2f),
                  far("#F4F8FC", 0.1f), far("#BCCBE2", 0.15f), hz, 0.45f);
    }
    // Near snowfields with a few dark pines.
    Profile slope(W, [](float x) {
        return 1590.0f + 60.0f * std::sin(x / 360.0f + 0.8f) + 14.0f * Random::Fractal(x / 200.0f, 61, 3);
    });
    const Colour snow = Colour::Hex("#EEF3FA");
    const Colour snowShade = Colour::Hex("#CCD8EA");
    c.Paint(
        [&](Vec2 p) {
            const float h = slope(p.x);
            if (p.y < h) return Colour();
            const float t = smoothstep(0.0f, 240.0f, p.y - h);
            return Colour::Mix(snow, snowShade, 0.35f + 0.4f * t).Premultiplied();
        },
        0, static_cast<int>(slope.Top()) - 2, W, H);
    std::vector<Pine> pines;
    for (float x : {60.0f, 105.0f, 150.0f, 880.0f, 930.0f, 985.0f, 1035.0f}) {
        const float hgt = 110.0f + 60.0f * Random::Hash01(static_cast<std::uint32_t>(x), 2, 9);
        pines.push_back({x, slope(x) + 10.0f, hgt, hgt * 0.4f});
    }
    const Ground pineGround{Colour::Hex("#3E5A73"), hz, 0.0f, 0.0f, 1.0f, 0.0f};
    // A ridge 10 px below the picture draws nothing, so paintPineRidge paints the trees alone.
    // They come after the snow, with feet 10 px into it.
    Profile none(W, [](float) { return static_cast<float>(H) + 10.0f; });
    paintPineRidge(c, none, pines, pineGround);
}

// ---------------------------------------------------------------------------------------------
// Reef: open sea with waves, a far island and a near one with palms.

void paintPalm(Canvas& c, Vec2 foot, float height, float lean, Colour colour) {
    // Trunk: a gently curved taper, then fronds drooping from the crown.
    const Vec2 crown = foot + Vec2(lean, -height);
    // At t = 1 the sine is 1, so the trunk ends exactly at the crown, where the fronds start. It
    // bends early: at half height 0.71 of the lean is reached.
    auto trunkAt = [&](float t) {
        const float bend = std::sin(t * PI * 0.5f);
        return Vec2(foot.x + lean * bend, foot.y - height * t);
    };
    c.Paint(
        [&](Vec2 p) {
            float d = 1e9f;
            constexpr int SEGMENTS = 12;
            for (int i = 0; i < SEGMENTS; ++i) {
                const float t0 = static_cast<float>(i) / SEGMENTS;
                const float t1 = static_cast<float>(i + 1) / SEGMENTS;
                const float w = 12.0f - 6.0f * t0;
                d = std::min(d, Sdf::Line(p, trunkAt(t0), trunkAt(t1), w));
            }
            for (int f = 0; f < 7; ++f) {
                // Seven fronds fan out around straight up (-PI / 2), 0.52 apart, so the outermost
                // ones lie almost level; lengths go from 100 in the middle to 73 there.
                const float angle = -PI * 0.5f + (static_cast<float>(f) - 3.0f) * 0.52f;
                const float len = 100.0f - 18.0f * std::fabs(static_cast<float>(f) - 3.0f) * 0.5f;
                // A frond: a chain of shrinking discs curving downwards.
                for (int j = 1; j <= 9; ++j) {
                    const float t = static_cast<float>(j) / 9.0f;
                    const Vec2 dir(std::cos(angle), std::sin(angle));
                    // The sag grows with the square of t: the middle frond's tip is 100 px up and
                    // 55 down, so 45 above the crown.
                    const Vec2 at = crown + dir * (len * t) + Vec2(0.0f, len * 0.55f * t * t);
                    const float r = 10.0f * std::sin(t * PI) + 2.0f;
                    d = std::min(d, Sdf::Circle(p, at, r));
                }
            }
            d = std::min(d, Sdf::Circle(p, crown, 9.0f));
            // The distance field gives a soft edge by itself, so the call takes one sample per
            // pixel, sparing 16 runs through 12 segments and 63 discs.
            return colour.Premultiplied(Canvas::Coverage(d));
        },
        static_cast<int>(std::min(foot.x, crown.x) - 130.0f), static_cast<int>(crown.y - 70.0f),
        static_cast<int>(std::max(foot.x, crown.x) + 130.0f), static_cast<int>(foot.y + 10.0f), false);
}

void reefForeground(Canvas& c, const Style& s) {
    const Colour hz = haze(s);
    // Must match the reef's horizonY in styles(), or the sea and the sky's gradient would no
    // longer meet.
    constexpr float HORIZON = 1330.0f;
    const float sunX = s.sun.centre.x;
    {
        // Far island, low and hazy, on the left of the horizon.
        Profile p(W, [](float x) {
            const float bump = 46.0f * std::exp(-std::pow((x - 210.0f) / 140.0f, 2.0f)) +
                               22.0f * std::exp(-std::pow((x - 400.0f) / 80.0f, 2.0f));
            // The island's foot is 2 px below the horizon, where the sea painted next covers it,
            // so it appears to rise from the water.
            return HORIZON + 2.0f - bump;
        });
        paintGround(c, p, {distant(Colour::Hex("#5FA99E"), hz, 0.55f), hz, 0.0f, 0.0f, 1.0f, 0.0f});
    }
    const Colour far = Colour::Mix(hz, Colour::Hex("#7CCBC6"), 0.6f);
    const Colour near = Colour::Hex("#2A97A3");
    c.Paint(
        [&](Vec2 p) {
            if (p.y < HORIZON) return Colour();
            const float depth = (p.y - HORIZON) / (H - HORIZON);
            Colour col = Colour::Mix(far, near, std::pow(depth, 0.7f));
            // Wave crests: rows in perspective, each a gently wavy light line broken into dashes.
            const float u = std::pow(depth, 0.6f) * 26.0f;
            // Of the 26 rows, about 6 fall in the first tenth of the sea (0.1 to the power 0.6 is
            // 0.25), which crowds them towards the horizon.
            const float row = std::floor(u);
            const float within = u - row;
            const auto r = static_cast<std::uint32_t>(row);
            const float wave = std::sin(p.x / (40.0f + 160.0f * depth) + row * 1.7f);
            const float line = 0.08f + 0.05f * wave;
            const float thickness = 0.10f + 0.06f * depth;
            if (within > line && within < line + thickness) {
                const float dash = 60.0f + 260.0f * depth;
                const float shift = Random::Hash01(r, 5, 71) * 500.0f;
                const float cell = std::floor((p.x + shift) / dash);
                const float keep = Random::Hash01(static_cast<std::uint32_t>(cell + 50.0f), r, 73);
                const float along = (p.x + shift) / dash - cell;
                if (keep < 0.6f && along > 0.12f && along < 0.88f) {
                    col = Colour::Mix(col, Colour::Hex("#E6FBF6"), 0.22f + 0.1f * (1.0f - depth));
                }
            }
            // The sun's glitter path: brighter dashes straight under the sun.
            const float spread = 24.0f + 200.0f * depth;
            // The path is a bell curve across x that widens from 24 px at the horizon to 224 at
            // the bottom; one such width off centre its strength is down to exp(-2) = 0.14.
            const float dx = (p.x - sunX) / spread;
            const float glitter = std::exp(-dx * dx * 2.0f);
            if (glitter > 0.02f && within > line && within < line + thickness * 1.8f) {
                col = Colour::Mix(col, Colour::Hex("#FFF7DE"), 0.55f * glitter * (1.0f - depth * 0.5f));
            }
            return col.Premultiplied();
        },
        0, static_cast<int>(HORIZON), W, H);
    {
        // The near island on the right: sand, then greenery, then palms.
        Profile green(W, [](float x) {
            // Level to the right of x = 860 apart from a mound at 990 and small bumps, and curving
            // down to the left: at 760 the line is 1500 * 0.04 = 60 px lower.
            return 1505.0f + 1500.0f * std::pow(std::max(0.0f, (860.0f - x) / 500.0f), 2.0f) -
                   40.0f * std::exp(-std::pow((x - 990.0f) / 110.0f, 2.0f)) + 6.0f * Random::Fractal(x / 60.0f, 81, 3);
        });
        Profile sand(W, [](float x) {
            return 1540.0f + 1200.0f * std::pow(std::max(0.0f, (760.0f - x) / 500.0f), 2.0f) +
                   3.0f * std::sin(x / 40.0f);
        });
        const Colour sandColour = Colour::Hex("#F1E2BC");
        const Colour greenColour = Colour::Hex("#3C8F7C");
        c.Paint(
            [&](Vec2 p) {
                if (p.y < sand(p.x) || p.y > 1585.0f + 0.0f * p.x) return Colour();
                return Colour::Mix(sandColour, Colour::Hex("#D9C79E"), smoothstep(1540.0f, 1585.0f, p.y))
                    .Premultiplied();
            },
            600, 1400, W, 1590);
        c.Paint(
            [&](Vec2 p) {
                // The lower bound reaches 6 px into the sand, so no gap opens between the two
                // shapes.
                if (p.y < green(p.x) || p.y > sand(p.x) + 6.0f) return Colour();
                return greenColour.Shaded(1.0f + 0.06f * (1.0f - smoothstep(0.0f, 40.0f, p.y - green(p.x))))
                    .Premultiplied();
            },
            600, 1400, W, 1590);
        // Foam where the sand meets the sea.
        c.Paint(
            [&](Vec2 p) {
                // The foam follows the island's lower edge at 1585 with a small ripple, 6 px
                // thick, and fades in between x = 640 and 760 so that it has no hard left end.
                const float y = 1585.0f + 3.0f * std::sin(p.x / 30.0f);
                if (p.x < 640.0f) return Colour();
                const float d = std::fabs(p.y - y) - 3.0f;
                return Colour::Hex("#F4FFFC").Premultiplied(0.85f * Canvas::Coverage(d) *
                                                            smoothstep(640.0f, 760.0f, p.x));
            },
            600, 1575, W, 1595);
        const Colour palm = Colour::Hex("#2C6F63");
        paintPalm(c, {940.0f, 1525.0f}, 250.0f, -40.0f, palm);
        paintPalm(c, {1010.0f, 1520.0f}, 190.0f, 30.0f, palm.Shaded(1.08f));
    }
}

// ---------------------------------------------------------------------------------------------
// Night: distant hills and a sleeping town with warm windows.

struct House {
    float x0, x1, wall; ///< wall top
    float roof;         ///< height of a gable (0 for a flat roof)
    bool chimney;
};

float houseTop(const House& h, float x) {
    const float over = 6.0f;
    if (x < h.x0 - over || x >= h.x1 + over) return 1e9f;
    const float mid = (h.x0 + h.x1) * 0.5f;
    const float half = (h.x1 - h.x0) * 0.5f + over;
    // The 6 px of eaves beyond the walls begin 8 px lower, or follow the gable if that is higher.
    float top = h.x0 <= x && x < h.x1 ? h.wall : h.wall + 8.0f;
    if (h.roof > 0.0f) top = std::min(top, h.wall - h.roof * (1.0f - std::fabs(x - mid) / half) + 0.0f);
    if (h.chimney && x > h.x1 - (h.x1 - h.x0) * 0.3f && x < h.x1 - (h.x1 - h.x0) * 0.18f) {
        // The chimney takes 70 to 82 % of the width and rises to three quarters of the gable,
        // higher than the roof is at that side.
        top = std::min(top, h.wall - h.roof * 0.75f);
    }
    return top;
}

std::vector<House> town(std::uint64_t seed, float ground, float minW, float maxW, float minH, float maxH,
                        float quietFrom, float quietTo) {
    Random rng(seed);
    std::vector<House> list;
    float x = -20.0f;
    while (x < W + 20.0f) {
        const float w = rng.Range(minW, maxW);
        float h = rng.Range(minH, maxH);
        if (x + w * 0.5f > quietFrom && x + w * 0.5f < quietTo) h *= 0.7f;
        const bool gable = rng.Unit() < 0.7f;
        // A braced list is evaluated from left to right, so the roof's draw precedes the
        // chimney's. Flat roofs skip both draws, so a change in the gable odds reshuffles the
        // houses after it.
        list.push_back({x, x + w, ground - h, gable ? w * rng.Range(0.35f, 0.55f) : 0.0f, gable && rng.Unit() < 0.5f});
        x += w + rng.Range(4.0f, 22.0f);
    }
    return list;
}

void paintTown(Canvas& c, const std::vector<House>& houses, float ground, Colour body, Colour window, float litShare,
               std::uint32_t seed, Vec2 windowSize, float glow) {
    Profile line(W, [&](float x) {
        float top = ground;
        for (const House& h : houses) top = std::min(top, houseTop(h, x));
        return top;
    });
    c.Paint(
        [&](Vec2 p) {
            const float top = line(p.x);
            // The fill goes down to the bottom of the canvas and not just to ground; nearer layers
            // painted later cover it.
            if (p.y < top) return Colour();
            Colour col = body;
            for (std::size_t i = 0; i < houses.size(); ++i) {
                const House& h = houses[i];
                if (p.x < h.x0 || p.x >= h.x1) continue;
                const float w = h.x1 - h.x0;
                // A whole number of columns, at least one, fills the width evenly: 100 px with 9
                // px windows gives 100 / 21.6 = 4 columns of 25 px.
                const int cols = std::max(1, static_cast<int>(w / (windowSize.x * 2.4f)));
                const float cellW = w / static_cast<float>(cols);
                const float cellH = windowSize.y * 2.1f;
                const float ly = p.y - (h.wall + windowSize.y * 0.8f);
                // Leaves the gable and the strip above the ground without windows. break and not
                // continue: the first house at this x decides.
                if (ly < 0.0f || p.y > ground - windowSize.y * 0.6f) break;
                const auto cx = static_cast<std::uint32_t>((p.x - h.x0) / cellW);
                const auto cy = static_cast<std::uint32_t>(ly / cellH);
                const Vec2 centre(h.x0 + (static_cast<float>(cx) + 0.5f) * cellW,
                                  h.wall + windowSize.y * 0.8f + static_cast<float>(cy) * cellH + windowSize.y * 0.5f);
                // A window that would reach into the bottom margin is dropped whole, not cut.
                if (centre.y + windowSize.y * 0.5f > ground - windowSize.y * 0.6f) break;
                if (Random::Hash01(cx + static_cast<std::uint32_t>(i) * 131u, cy, seed) < litShare) {
                    const float d = Sdf::Box(p, centre, windowSize * 0.5f, 1.5f);
                    // The halo dies out before the cell's edge so neighbouring cells join smoothly.
                    const float reach = std::min(cellW - windowSize.x, cellH - windowSize.y) * 0.5f;
                    const float fall = std::clamp(1.0f - d / reach, 0.0f, 1.0f);
                    if (d < 0.0f) col = window;
                    else col = Colour::Mix(body, window, glow * fall * fall * fall);
                }
                break;
            }
            return col.Premultiplied();
        },
        0, static_cast<int>(line.Top()) - 2, W, H);
}

void nightForeground(Canvas& c, const Style& s) {
    const Colour hz = haze(s);
    {
        Profile p(W, [](float x) {
            return 1270.0f + 40.0f * Random::Fractal(x / 330.0f, 91, 3) - 30.0f * std::sin(x / 600.0f + 1.0f);
        });
        paintGround(c, p, {distant(Colour::Hex("#2F3166"), hz, 0.35f), hz, 0.3f, 0.0f, 200.0f, 0.0f});
        // Far lights scattered on the hills.
        Random rng(93);
        for (int i = 0; i < 26; ++i) {
            const float x = rng.Range(20.0f, W - 20.0f);
            if (std::fabs(x - W * 0.5f) < 160.0f) continue;
            const Vec2 at(x, p(x) + rng.Range(20.0f, 110.0f));
            const float alpha = rng.Range(0.35f, 0.8f);
            c.Paint(
                [&](Vec2 q) {
                    const float d = (q - at).Length();
                    return Colour::Hex("#FFD58A").Premultiplied(
                        alpha * std::max(Canvas::Coverage(d - 1.6f), 0.3f * std::exp(-d * d / 18.0f)));
                },
                static_cast<int>(at.x) - 8, static_cast<int>(at.y) - 8, static_cast<int>(at.x) + 9,
                static_cast<int>(at.y) + 9, false);
        }
    }
    const Colour midBody = distant(Colour::Hex("#23254F"), hz, 0.18f);
    auto mid = town(101, 1560.0f, 60.0f, 120.0f, 60.0f, 150.0f, 380.0f, 700.0f);
    // A church with a spire among the middle houses.
    mid.push_back({170.0f, 230.0f, 1330.0f, 120.0f, false});
    paintTown(c, mid, 1560.0f, midBody, Colour::Hex("#F3C978"), 0.4f, 11, {9.0f, 13.0f}, 0.25f);
    paintGround(c, Profile(W, [](float x) { return 1556.0f + 3.0f * std::sin(x / 90.0f); }),
                {midBody, midBody, 0.0f, 0.0f, 1.0f, 0.0f});
    const Colour nearBody = Colour::Hex("#171833");
    auto near = town(107, 1800.0f, 120.0f, 210.0f, 110.0f, 230.0f, 330.0f, 750.0f);
    paintTown(c, near, 1800.0f, nearBody, Colour::Hex("#FFCB6B"), 0.5f, 13, {16.0f, 22.0f}, 0.3f);
    paintGround(c, Profile(W, [](float) { return 1796.0f; }), {nearBody, nearBody, 0.0f, 0.0f, 1.0f, 0.0f});
}

// ---------------------------------------------------------------------------------------------

const std::map<std::string, Style>& styles() {
    // Built once on first use. The nested braces fill Sky and Sun by position, and many neighbours
    // share a type, so a swapped value still compiles.
    static const std::map<std::string, Style> all = [] {
        std::map<std::string, Style> m;
        {
            Style s;
            s.sky = {Colour::Hex("#97BFDF"),
                     Colour::Hex("#C5DCEB"),
                     Colour::Hex("#FAF1E1"),
                     0.45f,
                     1250.0f,
                     Colour::Hex("#FFF1D6").WithAlpha(0.55f),
                     {790.0f, 520.0f},
                     {520.0f, 620.0f}};
            s.hasSun = true;
            // The sun's centre repeats the sky's glow centre, so the sky brightens around the
            // disc; the two are separate values and have to be moved together.
            s.sun = {false,
                     {790.0f, 520.0f},
                     118.0f,
                     Colour::Hex("#FFFBEA"),
                     Colour::Hex("#FFF1C8"),
                     Colour::Hex("#FFF4D6").WithAlpha(0.55f)};
            s.foreground = meadowForeground;
            m["meadow"] = s;
        }
        {
            Style s;
            s.sky = {Colour::Hex("#EFAA82"),
                     Colour::Hex("#F5C79A"),
                     Colour::Hex("#F9E6B6"),
                     0.5f,
                     1260.0f,
                     Colour::Hex("#FFF0C4").WithAlpha(0.6f),
                     {760.0f, 1090.0f},
                     {620.0f, 420.0f}};
            s.hasSun = true;
            s.sun = {false,
                     {760.0f, 1090.0f},
                     168.0f,
                     Colour::Hex("#FFF6DA"),
                     Colour::Hex("#FFE3A6"),
                     Colour::Hex("#FFE2A8").WithAlpha(0.6f)};
            s.foreground = desertForeground;
            m["desert"] = s;
        }
        {
            Style s;
            s.sky = {Colour::Hex("#5E5386"),
                     Colour::Hex("#A98BAE"),
                     Colour::Hex("#F2C3A2"),
                     0.5f,
                     1420.0f,
                     Colour::Hex("#FFD2AE").WithAlpha(0.45f),
                     {600.0f, 1420.0f},
                     {700.0f, 300.0f}};
            // hasSun stays false: the light is the sky's glow alone, and Write() makes no sun file
            // here.
            s.foreground = harbourForeground;
            m["harbour"] = s;
        }
        {
            Style s;
            s.sky = {Colour::Hex("#6B9C9A"),
                     Colour::Hex("#9DC0B9"),
                     Colour::Hex("#D3E5DB"),
                     0.45f,
                     1240.0f,
                     Colour::Hex("#EAF2E4").WithAlpha(0.45f),
                     {300.0f, 560.0f},
                     {380.0f, 520.0f}};
            s.hasSun = true;
            s.sun = {false,
                     {300.0f, 560.0f},
                     74.0f,
                     Colour::Hex("#FBFAEA"),
                     Colour::Hex("#F0F1D8"),
                     Colour::Hex("#F2F4E2").WithAlpha(0.42f)};
            s.foreground = forestForeground;
            m["forest"] = s;
        }
        {
            Style s;
            s.sky = {Colour::Hex("#7399C6"),
                     Colour::Hex("#A9C3E0"),
                     Colour::Hex("#EEF3F8"),
                     0.5f,
                     1250.0f,
                     Colour::Hex("#FFFFFF").WithAlpha(0.35f),
                     {800.0f, 460.0f},
                     {420.0f, 480.0f}};
            s.hasSun = true;
            s.sun = {false,
                     {800.0f, 460.0f},
                     104.0f,
                     Colour::Hex("#FFFFF6"),
                     Colour::Hex("#FFF8E4"),
                     Colour::Hex("#FFFCEE").WithAlpha(0.5f)};
            s.foreground = peaksForeground;
            m["peaks"] = s;
        }
        {
            Style s;
            s.sky = {Colour::Hex("#2F9CA8"),
                     Colour::Hex("#7CCCCB"),
                     Colour::Hex("#D2F1EB"),
                     0.5f,
                     1330.0f,
                     Colour::Hex("#FFF6DC").WithAlpha(0.45f),
                     {770.0f, 1040.0f},
                     {520.0f, 360.0f}};
            s.hasSun = true;
            s.sun = {false,
                     {770.0f, 1040.0f},
                     112.0f,
                     Colour::Hex("#FFFDF0"),
                     Colour::Hex("#FFF1C8"),
                     Colour::Hex("#FFF6DA").WithAlpha(0.55f)};
            s.foreground = reefForeground;
            m["reef"] = s;
        }
        {
            Style s;
            // The glow sits low at the horizon, away from the moon. The ninth value is the star
            // count, which the other styles leave at 0.
            s.sky = {Colour::Hex("#0E1A3B"),
                     Colour::Hex("#1E2756"),
                     Colour::Hex("#3D3676"),
                     0.45f,
                     1320.0f,
                     Colour::Hex("#6A4F93").WithAlpha(0.3f),
                     {540.0f, 1330.0f},
                     {800.0f, 260.0f},
                     70};
            s.hasSun = true;
            s.sun = {true,
                     {790.0f, 430.0f},
                     92.0f,
                     Colour::Hex("#F1F2F8"),
                     Colour::Hex("#DCE0EE"),
                     Colour::Hex("#B9C3E8").WithAlpha(0.22f)};
            s.foreground = nightForeground;
            m["night"] = s;
        }
        return m;
    }();
    return all;
}

Canvas foreground(const Style& s) {
    Canvas c(W, H);
    s.foreground(c, s);
    return c;
}

// sun may be null for a location without one. The sky is copied, so the caller's canvas stays as
// it was.
Canvas composite(const Style& s, const Canvas& bg, const Canvas* sun, const Canvas& fg) {
    Canvas out = bg;
    if (sun != nullptr) {
        out.DrawOver(*sun, static_cast<int>(s.sun.centre.x) - LocationArt::SUN_SIZE / 2,
                     static_cast<int>(s.sun.centre.y) - LocationArt::SUN_SIZE / 2);
    }
    out.DrawOver(fg, 0, 0);
    return out;
}

// Creating the folder may throw; a failed write is reported and returned, so the caller can go on
// with the other files.
bool save(const Canvas& c, const std::filesystem::path& file, bool opaque, bool dither = false) {
    std::filesystem::create_directories(file.parent_path());
    const bool ok = c.Save(file, opaque, dither);
    std::printf("%s %s\n", ok ? "wrote" : "FAILED", file.string().c_str());
    return ok;
}

} // namespace

const std::vector<std::string>& LocationArt::Ids() {
    // Listed by hand in a chosen order, unlike the table's alphabetical one. An id must also be a
    // key in styles(), where at() throws for an unknown one.
    static const std::vector<std::string> ids = {"meadow", "desert", "harbour", "forest", "peaks", "reef", "night"};
    return ids;
}

Canvas LocationArt::Composite(const std::string& id) {
    const Style& s = styles().at(id);
    Canvas bg = background(s);
    // Stars go onto the sky before the sun is drawn over it, so the moon's disc hides those behind
    // it.
    paintStars(bg, s);
    const Canvas fg = foreground(s);
    if (!s.hasSun) return composite(s, bg, nullptr, fg);
    const Canvas sun = sunPicture(s.sun);
    return composite(s, bg, &sun, fg);
}

bool LocationArt::Write(const std::string& id, const std::filesystem::path& resources) {
    const Style& s = styles().at(id);
    const std::filesystem::path dir = resources / "locations" / id;
    bool ok = true;
    const Canvas fg = foreground(s);
    ok &= save(fg, dir / "foreground.png", false);
    // Stars would blur in the smaller sky, so they go in the sun layer under the disc, which
    // layers to the same picture; that layer then keeps the full size.
    const bool starsInSunLayer = s.hasSun && s.sky.stars > 0;
    Canvas sky = background(s);
    if (starsInSunLayer) {
        // The order matters: the sky is written before its stars are painted, because they go into
        // the sun layer's file. The copy in memory then gets them for the thumbnail. Dithering
        // hides bands in the smooth gradient.
        ok &= save(sky.Downscaled(SMOOTH_LAYER_REDUCTION), dir / "background.png", true, true);
        paintStars(sky, s);
    } else {
        paintStars(sky, s);
        ok &= save(s.sky.stars > 0 ? sky : sky.Downscaled(SMOOTH_LAYER_REDUCTION), dir / "background.png", true, true);
    }
    // Canvas has no default constructor, so this starts as a single pixel; both branches below
    // replace it.
    Canvas all(1, 1);
    if (s.hasSun) {
        const Canvas sun = sunPicture(s.sun);
        // Saved as a full-screen layer with the disc in place, so the backdrop stacks all
        // three layers the same way and each location keeps its own sun position.
        Canvas layer(W, H);
        if (starsInSunLayer) paintStars(layer, s);
        layer.DrawOver(sun, static_cast<int>(s.sun.centre.x) - SUN_SIZE / 2,
                       static_cast<int>(s.sun.centre.y) - SUN_SIZE / 2);
        ok &= save(starsInSunLayer ? layer : layer.Downscaled(SMOOTH_LAYER_REDUCTION),
                   dir / (s.sun.moon ? "moon.png" : "sun.png"), false);
        all = composite(s, sky, &sun, fg);
    } else {
        all = composite(s, sky, nullptr, fg);
    }
    // The factor is a whole-number division, so WIDTH must be a multiple of THUMB_WIDTH for the
    // thumbnail to come out that wide.
    ok &= save(all.Downscaled(WIDTH / THUMB_WIDTH), dir / "foreground-thumbnail.png", true);
    return ok;
}

} // namespace vorlix

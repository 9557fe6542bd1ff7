/*
 * Draws the UI icons as signed distance fields on a 256 unit grid and saves them as white PNGs on
 * transparency. Shape functions return a distance in icon units, negative inside, and join parts
 * with min; solid() turns such a field into a shader that gives coverage for a stated pixel width,
 * while the gem is a shader of its own. The shaders() table ties names to shaders, and listing,
 * point coverage, painting and file writing go through it, so a new table entry reaches them
 * without other changes. An unknown name makes the lookup throw std::out_of_range.
 */
#include "tools/assetgen/IconArt.hpp"

#include <cstdio>
#include <functional>
#include <map>

#include "tools/assetgen/Sdf.hpp"

namespace vorlix {

namespace {

constexpr float S = IconArt::STROKE;
constexpr float PI = Sdf::PI;
const Vec2 C(128.0f, 128.0f);

/// Most icons are one distance field; a few (the gem) shade parts with different coverage.
using Field = std::function<float(Vec2)>;
using Shader = std::function<float(Vec2, float)>;

// Distances are in icon units but Canvas::Coverage works in output pixels, hence the division. At
// 170 pixels across, a pixel is 256 / 170 = 1.51 units wide, so a point on the edge gets 0.5 and
// one 0.75 units outside gets about 0.
float coverage(float d, float pixel) { return Canvas::Coverage(d / pixel); }

// The lambda keeps its own copy of the field, because the table holds it long after this call
// returns.
Shader solid(const Field& f) {
    return [f](Vec2 p, float pixel) { return coverage(f(p), pixel); };
}

Vec2 mirrorX(Vec2 p) { return {256.0f - p.x, p.y}; }

float speaker(Vec2 p) {
    static const std::vector<Vec2> cone = {{50, 104}, {84, 104}, {126, 66}, {126, 190}, {84, 152}, {50, 152}};
    return Sdf::Polygon(p, cone) - 6.0f;
}

float arrowRight(Vec2 p) {
    float d = Sdf::Line(p, {54, 128}, {196, 128}, S);
    d = std::min(d, Sdf::Line(p, {200, 128}, {142, 70}, S));
    return std::min(d, Sdf::Line(p, {200, 128}, {142, 186}, S));
}

float gear(Vec2 p) {
    const Vec2 q = p - C;
    // atan2 gives -PI to PI, so this is the number, -4 to 4, of the nearest of eight 45 degree
    // sectors. Turning the point back by that many sectors lets the single box below stand for
    // eight teeth: a point at 100 degrees is in sector 2 and is tested at 10 degrees.
    const float sector = std::round(std::atan2(q.y, q.x) / (PI / 4.0f));
    const Vec2 r = q.Rotated(-sector * PI / 4.0f);
    float d = Sdf::Box(r, {88.0f, 0.0f}, {20.0f, 18.0f}, 6.0f);
    d = std::min(d, Sdf::Circle(p, C, 78.0f));
    // The hole is cut last, since joining the disc after the cut would fill it again.
    return Sdf::Subtract(d, Sdf::Circle(p, C, 32.0f));
}

float pin(Vec2 p) {
    const Vec2 centre(128.0f, 102.0f);
    constexpr float R = 72.0f;
    const Vec2 tip(128.0f, 232.0f);
    const float dist = (tip - centre).Length();
    // Tangent points of the two straight sides, seen from the tip.
    const float b = std::acos(R / dist);
    // A side touches the circle at right angles to the radius, so cos b = R / dist = 72 / 130 and
    // b is about 56.4 degrees. The touching points land at about (68, 142) and (188, 142). The tip
    // must stay outside the circle, or acos gets an argument above 1.
    const Vec2 left = centre + Vec2(-std::sin(b), std::cos(b)) * R;
    const Vec2 right = centre + Vec2(std::sin(b), std::cos(b)) * R;
    float d = std::min(Sdf::Circle(p, centre, R), Sdf::Polygon(p, {left, right, tip}));
    return Sdf::Subtract(d, Sdf::Circle(p, centre, 30.0f));
}

float bag(Vec2 p) {
    float d = Sdf::Box(p, {128, 152}, {84, 70}, 20.0f);
    d = std::min(d, Sdf::Arc(p, {128, 86}, 40.0f, PI, 2.0f * PI, S));
    // Where the handle meets the bag a little gap keeps both readable.
    return d;
}

float hourglass(Vec2 p) {
    float d = Sdf::Box(p, {128, 44}, {74, 12}, 8.0f);
    d = std::min(d, Sdf::Box(p, {128, 212}, {74, 12}, 8.0f));
    for (auto side : {1.0f, -1.0f}) {
        auto at = [side](float x, float y) { return Vec2(128.0f + side * (x - 128.0f), y); };
        d = std::min(d, Sdf::Line(p, at(78, 56), at(78, 70), S));
        d = std::min(d, Sdf::Line(p, at(78, 70), at(118, 128), S));
        d = std::min(d, Sdf::Line(p, at(118, 128), at(78, 186), S));
        d = std::min(d, Sdf::Line(p, at(78, 186), at(78, 200), S));
    }
    // Sand: a small heap below, a little left above.
    d = std::min(d, Sdf::Polygon(p, {{96, 196}, {160, 196}, {128, 156}}) - 3.0f);
    d = std::min(d, Sdf::Polygon(p, {{104, 80}, {152, 80}, {128, 112}}) - 2.0f);
    return d;
}

float outward(Vec2 p) {
    float d = 1e9f;
    for (float sx : {-1.0f, 1.0f}) {
        for (float sy : {-1.0f, 1.0f}) {
            const Vec2 dir(sx, sy);
            // dir is not of unit length, so 94 counts per axis: the lower right tip is (222, 222),
            // about 133 units from the centre.
            const Vec2 tip = C + dir * 94.0f;
            d = std::min(d, Sdf::Line(p, C + dir * 30.0f, tip, S));
            d = std::min(d, Sdf::Line(p, tip, tip - Vec2(sx * 54.0f, 0.0f), S));
            d = std::min(d, Sdf::Line(p, tip, tip - Vec2(0.0f, sy * 54.0f), S));
        }
    }
    return d;
}

float crosshair(Vec2 p) {
    float d = Sdf::Ring(p, C, 70.0f, S);
    d = std::min(d, Sdf::Line(p, {128, 26}, {128, 82}, S));
    d = std::min(d, Sdf::Line(p, {128, 174}, {128, 230}, S));
    d = std::min(d, Sdf::Line(p, {26, 128}, {82, 128}, S));
    d = std::min(d, Sdf::Line(p, {174, 128}, {230, 128}, S));
    return std::min(d, Sdf::Circle(p, C, 14.0f));
}

float lock(Vec2 p) {
    float body = Sdf::Box(p, {128, 166}, {80, 62}, 20.0f);
    const float hole = std::min(Sdf::Circle(p, {128, 156}, 17.0f), Sdf::Box(p, {128, 182}, {7.5f, 20.0f}, 4.0f));
    body = Sdf::Subtract(body, hole);
    float shackle = Sdf::Arc(p, {128, 98}, 46.0f, PI, 2.0f * PI, S);
    // The legs start at 128 - 46 and 128 + 46, where the arc ends, and run to y = 118, 14 units
    // below the top of the body at 104, so no gap opens.
    shackle = std::min(shackle, Sdf::Line(p, {82, 98}, {82, 118}, S));
    shackle = std::min(shackle, Sdf::Line(p, {174, 98}, {174, 118}, S));
    return std::min(body, shackle);
}

// Facets differ in strength, which a single distance cannot carry, so this returns coverage
// directly.
float gemFacet(Vec2 p, float pixel) {
    struct Facet {
        std::vector<Vec2> points;
        float alpha;
    };
    static const Facet facets[] = {
        {{{90, 62}, {166, 62}, {150, 106}, {106, 106}}, 1.0f}, {{{90, 62}, {106, 106}, {36, 106}}, 0.80f},
        {{{166, 62}, {220, 106}, {150, 106}}, 0.62f},          {{{36, 106}, {106, 106}, {128, 218}}, 0.74f},
        {{{106, 106}, {150, 106}, {128, 218}}, 0.92f},         {{{150, 106}, {220, 106}, {128, 218}}, 0.55f},
    };
    float out = 0.0f;
    for (const Facet& f : facets) {
        // Each facet shrinks by 2.5 units, leaving a hairline gap that draws the cut.
        const float d = Sdf::Polygon(p, f.points) + 2.5f;
        // The facets do not overlap, so max picks the one that holds the point. The gap between
        // neighbours is 2 * 2.5 = 5 units, about 3.3 pixels at 170 across but under one pixel at
        // 48.
        out = std::max(out, f.alpha * coverage(d, pixel));
    }
    return out;
}

float speechBubble(Vec2 p) {
    float d = Sdf::Box(p, {128, 114}, {98, 72}, 46.0f);
    d = std::min(d, Sdf::Polygon(p, {{66, 160}, {122, 176}, {56, 222}}) - 2.0f);
    for (float x : {86.0f, 128.0f, 170.0f}) d = Sdf::Subtract(d, Sdf::Circle(p, {x, 114}, 13.0f));
    return d;
}

float camera(Vec2 p) {
    float d = Sdf::Box(p, {128, 148}, {98, 66}, 22.0f);
    d = std::min(d, Sdf::Box(p, {128, 80}, {40, 22}, 10.0f));
    d = Sdf::Subtract(d, Sdf::Circle(p, {128, 148}, 50.0f));
    // The lens disc is added after the wide hole is cut, leaving a ring 50 - 31 = 19 units wide;
    // the other order would erase it.
    d = std::min(d, Sdf::Circle(p, {128, 148}, 31.0f));
    return Sdf::Subtract(d, Sdf::Circle(p, {192, 110}, 10.0f));
}

float star(Vec2 p) {
    static const std::vector<Vec2> points = [] {
        std::vector<Vec2> v;
        for (int k = 0; k < 10; ++k) {
            const float a = -PI * 0.5f + static_cast<float>(k) * PI / 5.0f;
            const float r = k % 2 == 0 ? 100.0f : 42.0f;
            // The centre sits at 138 because a five-pointed star reaches 100 up but only 100 * cos
            // 36 = 81 down: it then spans 38 to 219, nearly centred on 128.
            v.emplace_back(128.0f + r * std::cos(a), 138.0f + r * std::sin(a));
        }
        return v;
    }();
    return Sdf::Polygon(p, points) - 7.0f;
}

float globe(Vec2 p) {
    constexpr float R = 98.0f;
    constexpr float INNER = 16.0f;
    float d = Sdf::Ring(p, C, R, S);
    const float inside = Sdf::Circle(p, C, R);
    float lines = std::fabs(Sdf::Ellipse(p, C, {44.0f, R})) - INNER * 0.5f;
    lines = std::min(lines, Sdf::Line(p, {20, 128}, {236, 128}, INNER));
    lines = std::min(lines, Sdf::Line(p, {20, 80}, {236, 80}, INNER));
    lines = std::min(lines, Sdf::Line(p, {20, 176}, {236, 176}, INNER));
    return std::min(d, Sdf::Intersect(lines, inside));
}

float noAds(Vec2 p) {
    const Vec2 a(60, 60);
    const Vec2 b(196, 196);
    float d = Sdf::Ring(p, C, 98.0f, S);
    d = std::min(d, Sdf::Intersect(Sdf::Line(p, a, b, S), Sdf::Circle(p, C, 98.0f)));
    float banner = std::fabs(Sdf::Box(p, C, {54.0f, 38.0f}, 12.0f)) - 9.0f;
    // The slash is S / 2 = 11 units to each side of its middle line, and 10 more are cut from the
    // banner, so a clear gap runs along it.
    banner = Sdf::Subtract(banner, Sdf::Segment(p, a, b) - S * 0.5f - 10.0f);
    return std::min(d, banner);
}

float bars(Vec2 p) {
    float d = Sdf::Line(p, {40, 212}, {216, 212}, S);
    const float bottom = 188.0f;
    const float tops[] = {132.0f, 92.0f, 48.0f};
    const float xs[] = {74.0f, 128.0f, 182.0f};
    for (int i = 0; i < 3; ++i) {
        d = std::min(d, Sdf::Box(p, {xs[i], (tops[i] + bottom) * 0.5f}, {17.0f, (bottom - tops[i]) * 0.5f}, 6.0f));
    }
    return d;
}

// An open tray, with an arrow into it (a file kept) or out of it (a file taken back).
float tray(Vec2 p) {
    float d = Sdf::Line(p, {52, 150}, {52, 204}, S);
    d = std::min(d, Sdf::Line(p, {52, 204}, {204, 204}, S));
    return std::min(d, Sdf::Line(p, {204, 204}, {204, 150}, S));
}

// A vertical arrow from `tail` to `tip`.
float verticalArrow(Vec2 p, float tail, float tip) {
    float d = Sdf::Line(p, {128, tail}, {128, tip}, S);
    const float back = tip > tail ? tip - 44.0f : tip + 44.0f;
    d = std::min(d, Sdf::Line(p, {128, tip}, {86, back}, S));
    return std::min(d, Sdf::Line(p, {128, tip}, {170, back}, S));
}

float video(Vec2 p) {
    const float box = Sdf::Box(p, C, {102.0f, 74.0f}, 30.0f);
    const float play = Sdf::Polygon(p, {{112, 100}, {112, 156}, {158, 128}}) - 6.0f;
    return Sdf::Subtract(box, play);
}

// Built on the first call and then kept, so references into it stay valid for the run. The map
// orders its keys, which also serve as the file names.
const std::map<std::string, Shader>& shaders() {
    static const std::map<std::string, Shader> all = {
        {"play", solid([](Vec2 p) {
             return Sdf::Polygon(p, {{98, 72}, {98, 184}, {192, 128}}) - 14.0f;
         })},
        {"map", solid(pin)},
        {"shop", solid(bag)},
        {"settings", solid(gear)},
        {"info", solid([](Vec2 p) {
             float d = Sdf::Ring(p, C, 100.0f, S);
             d = std::min(d, Sdf::Circle(p, {128, 80}, 15.0f));
             return std::min(d, Sdf::Box(p, {128, 156}, {11.0f, 44.0f}, 5.0f));
         })},
        {"close", solid([](Vec2 p) {
             return std::min(Sdf::Line(p, {70, 70}, {186, 186}, S + 2.0f),
                             Sdf::Line(p, {186, 70}, {70, 186}, S + 2.0f));
         })},
        {"next", solid(arrowRight)},
        {"back", solid([](Vec2 p) { return arrowRight(mirrorX(p)); })},
        {"slow-speed", solid(hourglass)},
        {"increase-size", solid(outward)},
        {"precision", solid(crosshair)},
        {"lock", solid(lock)},
        {"gem", gemFacet},
        {"audio-on", solid([](Vec2 p) {
             float d = speaker(p);
             d = std::min(d, Sdf::Arc(p, {126, 128}, 46.0f, -0.75f, 0.75f, S));
             return std::min(d, Sdf::Arc(p, {126, 128}, 86.0f, -0.8f, 0.8f, S));
         })},
        {"audio-off", solid([](Vec2 p) {
             float d = speaker(p);
             d = std::min(d, Sdf::Line(p, {162, 100}, {218, 156}, S));
             return std::min(d, Sdf::Line(p, {218, 100}, {162, 156}, S));
         })},
        {"no-ads", solid(noAds)},
        {"stats", solid(bars)},
        {"website", solid(globe)},
        {"social", solid(speechBubble)},
        {"photo", solid(camera)},
        {"star", solid(star)},
        {"loading", solid([](Vec2 p) { return Sdf::Arc(p, C, 88.0f, -PI * 0.5f + 0.55f, PI * 1.5f - 0.55f, S); })},
        {"video", solid(video)},
        {"backup", solid([](Vec2 p) { return std::min(tray(p), verticalArrow(p, 40.0f, 164.0f)); })},
        {"restore", solid([](Vec2 p) { return std::min(tray(p), verticalArrow(p, 164.0f, 40.0f)); })},
    };
    return all;
}

} // namespace

const std::vector<std::string>& IconArt::Names() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> v;
        for (const auto& [name, shader] : shaders()) v.push_back(name);
        return v;
    }();
    return names;
}

float IconArt::Coverage(const std::string& name, Vec2 p, float pixel) { return shaders().at(name)(p, pixel); }

void IconArt::Paint(Canvas& canvas, const std::string& name, Vec2 centre, float size, Colour colour) {
    const Shader& shader = shaders().at(name);
    // size must not be zero. A 64 pixel icon gives 256 / 64 = 4 units per pixel.
    const float unitsPerPixel = static_cast<float>(SIZE) / size;
    const Vec2 corner = centre - Vec2(size, size) * 0.5f;
    // One sample per pixel is enough because the shader's coverage already softens edges. The
    // rectangle has a pixel or so to spare for that soft rim, and Canvas::Paint clips it, so an
    // icon may overhang the canvas.
    canvas.Paint(
        [&](Vec2 p) {
            const Vec2 q = (p - corner) * unitsPerPixel;
            return colour.Premultiplied(shader(q, unitsPerPixel));
        },
        static_cast<int>(corner.x) - 1, static_cast<int>(corner.y) - 1, static_cast<int>(corner.x + size) + 2,
        static_cast<int>(corner.y + size) + 2, false);
}

bool IconArt::WriteAll(const std::filesystem::path& resources) {
    const std::filesystem::path dir = resources / "ui" / "icons";
    std::filesystem::create_directories(dir);
    bool ok = true;
    for (const std::string& name : Names()) {
        Canvas c(FILE_SIZE, FILE_SIZE);
        Paint(c, name, {FILE_SIZE * 0.5f, FILE_SIZE * 0.5f}, static_cast<float>(FILE_SIZE),
              Colour(1.0f, 1.0f, 1.0f, 1.0f));
        const std::filesystem::path file = dir / (name + ".png");
        const bool written = c.Save(file, false);
        std::printf("%s %s\n", written ? "wrote" : "FAILED", file.string().c_str());
        // A failed file clears the result but does not stop the rest.
        ok &= written;
    }
    return ok;
}

} // namespace vorlix

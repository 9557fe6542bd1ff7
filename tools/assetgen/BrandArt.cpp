#include "tools/assetgen/BrandArt.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "tools/assetgen/IsoScene.hpp"
#include "tools/assetgen/LocationArt.hpp"
#include "tools/assetgen/PngWriter.hpp"
#include "tools/assetgen/Sdf.hpp"
#include "tools/assetgen/Sketch.hpp"

namespace vorlix {

namespace {

struct TowerLook {
    Colour plinth;
    float warmShadow;
    Colour first; ///< top colour of the lowest block
    Colour last;  ///< ... and of the highest; the shade drifts between them
    float opacity = 1.0f;
};

/// A tower as the game builds it: a plinth, then blocks each cut where it overhung the one
/// below, alternating between the two tracks. Returns the last cut piece's box, not added.
IsoScene::Box buildTower(IsoScene& scene, const TowerLook& look, const std::vector<float>& offsets, float footprint,
                         float plinthHeight, float layer) {
    IsoScene::Box plinth;
    plinth.centre = {0.0f, plinthHeight * 0.5f, 0.0f};
    plinth.size = {footprint, plinthHeight, footprint};
    plinth.top = look.plinth;
    plinth.opacity = look.opacity;
    plinth.sideGradient = 0.16f;
    plinth.warmShadow = look.warmShadow;
    scene.Add(plinth);
    float cx = 0.0f, cz = 0.0f, sx = footprint, sz = footprint;
    float y = plinthHeight;
    IsoScene::Box cut;
    for (std::size_t i = 0; i < offsets.size(); ++i) {
        const float d = offsets[i];
        const bool alongX = i % 2 == 0;
        float& centre = alongX ? cx : cz;
        float& size = alongX ? sx : sz;
        // The piece beyond the block below falls away; the overlap stays.
        const float keptCentre = centre + d * 0.5f;
        const float edge = d > 0 ? centre + size * 0.5f : centre - size * 0.5f;
        cut = IsoScene::Box();
        cut.size = alongX ? Vec3(std::fabs(d), layer, sz) : Vec3(sx, layer, std::fabs(d));
        cut.centre = alongX ? Vec3(edge + d * 0.5f, y + layer * 0.5f, cz) : Vec3(cx, y + layer * 0.5f, edge + d * 0.5f);
        size -= std::fabs(d);
        centre = keptCentre;
        IsoScene::Box b;
        b.centre = {cx, y + layer * 0.5f, cz};
        b.size = {sx, layer, sz};
        const float t = offsets.size() > 1 ? static_cast<float>(i) / static_cast<float>(offsets.size() - 1) : 0.0f;
        b.top = Colour::Mix(look.first, look.last, t);
        b.opacity = look.opacity;
        b.sideGradient = 0.12f;
        b.warmShadow = look.warmShadow;
        cut.top = b.top;
        cut.opacity = look.opacity;
        cut.sideGradient = 0.12f;
        scene.Add(b);
        y += layer;
    }
    return cut;
}

const TowerLook STONE = {Colour::Hex("#D89A66"), 0.35f, Colour::Hex("#EEAC74"), Colour::Hex("#F6D09C")};

/// A cut piece tumbling off the front right of the top block.
void addFallingPiece(IsoScene& scene, const TowerLook& look, Vec3 at, Vec3 size, Vec3 rotation) {
    IsoScene::Box b;
    b.centre = at;
    b.size = size;
    b.top = look.last;
    b.rotation = rotation;
    b.opacity = look.opacity;
    b.sideGradient = 0.12f;
    b.warmShadow = look.warmShadow;
    scene.Add(b);
}

bool save(const Canvas& c, const std::filesystem::path& file, bool opaque) {
    std::filesystem::create_directories(file.parent_path());
    const bool ok = c.Save(file, opaque);
    std::printf("%s %s\n", ok ? "wrote" : "FAILED", file.string().c_str());
    return ok;
}

} // namespace

Canvas BrandArt::Logo() {
    Canvas c(800, 800);
    const Vec2 origin(388.0f, 596.0f);
    constexpr float SCALE = 1.45f;
    Sketch::SoftEllipse(c, origin + Vec2(0.0f, 30.0f), {250.0f, 84.0f}, 90.0f, Colour(0.16f, 0.10f, 0.06f, 0.20f));
    IsoScene scene(origin, SCALE);
    buildTower(scene, STONE, {14.0f, -10.0f, -12.0f, 8.0f, 10.0f, -6.0f}, 170.0f, 62.0f, 36.0f);
    addFallingPiece(scene, STONE, {150.0f, 128.0f, 14.0f}, {30.0f, 36.0f, 120.0f}, {0.3f, 0.15f, -0.85f});
    scene.Draw(c);
    return c;
}

Canvas BrandArt::AppIcon(float contentScale) {
    constexpr int SIZE = 512;
    Canvas c(SIZE, SIZE);
    const Colour top = Colour::Hex("#F2A27A");
    const Colour bottom = Colour::Hex("#FCE6BC");
    c.Paint([&](Vec2 p) { return Colour::Mix(top, bottom, std::pow(p.y / SIZE, 0.9f)); }, false);
    // The sky fills the square at any scale; the sun and the tower move towards its centre.
    const Vec2 centre(SIZE * 0.5f, SIZE * 0.5f);
    const auto at = [&](Vec2 p) { return centre + (p - centre) * contentScale; };
    const float s = contentScale;
    Sketch::SoftEllipse(c, at({370.0f, 150.0f}), Vec2(120.0f, 120.0f) * s, 160.0f * s,
                        Colour::Hex("#FFF2D2").WithAlpha(0.55f));
    Sketch::SoftEllipse(c, at({370.0f, 150.0f}), Vec2(62.0f, 62.0f) * s, 3.0f * s, Colour::Hex("#FFF8E6"));
    const Vec2 origin = at({246.0f, 388.0f});
    Sketch::SoftEllipse(c, origin + Vec2(0.0f, 26.0f * s), Vec2(190.0f, 56.0f) * s, 60.0f * s,
                        Colour(0.45f, 0.22f, 0.08f, 0.22f));
    IsoScene scene(origin, s);
    buildTower(scene, STONE, {14.0f, -10.0f, -12.0f, 8.0f}, 176.0f, 62.0f, 38.0f);
    addFallingPiece(scene, STONE, {150.0f, 100.0f, 14.0f}, {30.0f, 38.0f, 120.0f}, {0.3f, 0.15f, -0.85f});
    scene.Draw(c);
    return c;
}

Canvas BrandArt::DesktopIcon(int size) {
    Canvas c = AppIcon();
    // Desktops show app icons as shapes on their own background: the phone's full square
    // becomes a rounded tile with a thin transparent margin, as the game's buttons are rounded.
    const float half = static_cast<float>(c.Width()) * 0.5f;
    constexpr float MARGIN = 16.0f;
    constexpr float RADIUS = 96.0f;
    for (int y = 0; y < c.Height(); ++y) {
        for (int x = 0; x < c.Width(); ++x) {
            const Vec2 p(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f);
            c.At(x, y) = c.At(x, y) *
                         Canvas::Coverage(Sdf::Box(p, {half, half}, {half - MARGIN, half - MARGIN}, RADIUS));
        }
    }
    return size == c.Width() ? c : c.Resized(size, size);
}

Canvas BrandArt::AdvertPoster() {
    Canvas c = LocationArt::Composite("night");
    // A soft light behind the tower, then the tower of glass blocks.
    Sketch::SoftEllipse(c, {540.0f, 1080.0f}, {300.0f, 560.0f}, 520.0f, Colour::Hex("#8E86D6").WithAlpha(0.30f));
    const TowerLook glass = {Colour::Hex("#7F93D6"), 0.0f, Colour::Hex("#93CDEF"), Colour::Hex("#E4D8FF")};
    const Vec2 origin(540.0f, 1640.0f);
    IsoScene scene(origin, 1.5f);
    buildTower(scene, glass, {0.0f, 8.0f, -6.0f, 0.0f, 10.0f, 0.0f, -8.0f, 6.0f, 0.0f, -10.0f, 8.0f, 0.0f, 6.0f, -8.0f},
               190.0f, 90.0f, 38.0f);
    addFallingPiece(scene, glass, {200.0f, 500.0f, 10.0f}, {28.0f, 38.0f, 120.0f}, {0.3f, 0.15f, -0.85f});
    scene.Draw(c);
    // A gentle vignette frames the poster.
    c.Paint(
        [](Vec2 p) {
            const Vec2 d((p.x - 540.0f) / 760.0f, (p.y - 960.0f) / 1250.0f);
            const float v = std::clamp(d.Dot(d) - 0.35f, 0.0f, 1.0f);
            return Colour(0.02f, 0.02f, 0.08f, 1.0f).Premultiplied(0.45f * v);
        },
        false);
    return c;
}

std::vector<std::uint8_t> BrandArt::GlowPixels() {
    constexpr int N = GLOW_SIZE;
    constexpr float R = 0.5f * N;
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(N) * N * 4, 255);
    for (int y = 0; y < N; ++y) {
        for (int x = 0; x < N; ++x) {
            const float vx = static_cast<float>(x) + 0.5f - R;
            const float vy = static_cast<float>(y) + 0.5f - R;
            // Light that fades out towards the rim instead of a disc with an edge: it sits
            // behind the logo without drawing a line next to the name below it.
            const float t = std::clamp(std::sqrt(vx * vx + vy * vy) / R, 0.0f, 1.0f);
            const float fade = 1.0f - t * t * (3.0f - 2.0f * t);
            rgba[(static_cast<std::size_t>(y) * N + x) * 4 + 3] = static_cast<std::uint8_t>(
                std::lround(std::pow(fade, 0.6f) * 255.0f));
        }
    }
    return rgba;
}

bool BrandArt::WriteAll(const std::filesystem::path& resources) {
    bool ok = save(Logo().Resized(LOGO_FILE_SIZE, LOGO_FILE_SIZE), resources / "ui" / "splash" / "logo.png", false);
    const std::filesystem::path glow = resources / "ui" / "splash" / "glow.png";
    const bool glowWritten = PngWriter::Write(glow, GLOW_SIZE, GLOW_SIZE, 4, GlowPixels());
    std::printf("%s %s\n", glowWritten ? "wrote" : "FAILED", glow.string().c_str());
    ok &= glowWritten;
    ok &= save(AppIcon(), resources / "ui" / "app-icon.png", true);
    return ok;
}

bool BrandArt::WriteDesktopIcons(const std::filesystem::path& folder) {
    bool ok = true;
    for (const int size : DESKTOP_ICON_SIZES) {
        const std::string name = std::to_string(size) + "x" + std::to_string(size);
        ok &= save(DesktopIcon(size), folder / "hicolor" / name / "apps" / "vorlix.png", false);
    }
    return ok;
}

bool BrandArt::WriteWebIcons(const std::filesystem::path& folder) {
    bool ok = save(AppIcon().Resized(WEB_SMALL_ICON_SIZE, WEB_SMALL_ICON_SIZE),
                   folder / ("icon-" + std::to_string(WEB_SMALL_ICON_SIZE) + ".png"), true);
    ok &= save(AppIcon(MASKABLE_CONTENT_SCALE), folder / "icon-maskable-512.png", true);
    return ok;
}

bool BrandArt::WriteAdvert(const std::filesystem::path& resources) {
    return save(AdvertPoster(), resources / "ads" / "test-advert-portrait.png", true);
}

} // namespace vorlix

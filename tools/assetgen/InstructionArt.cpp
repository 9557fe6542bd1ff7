/*
 * Draws the two three-panel instruction pictures and saves them as PNG files. Each picture lays
 * its panels first, since everything later is painted over them. The little scenes then keep to
 * one order: a shadow, an IsoScene anchored near the panel's centre at BASE, its boxes, Draw, and
 * last the arrows and lines. Overlays that belong to a block take their ends from Project on the
 * same scene, so they stay with it when the anchor or SCALE changes.
 */
#include "tools/assetgen/InstructionArt.hpp"

#include <cstdio>

#include "tools/assetgen/IconArt.hpp"
#include "tools/assetgen/IsoScene.hpp"
#include "tools/assetgen/Sketch.hpp"

namespace vorlix {

namespace {

// Three panels and four margins fill the width exactly: 3 * 288 + 4 * 24 = 960. A change to one
// needs the other adjusted, or the last panel leaves the canvas or the picture sits off centre.
constexpr float PANEL_W = 288.0f;
constexpr float MARGIN = 24.0f;
constexpr float SCALE = 1.2f;
constexpr float BLOCK = 80.0f;
constexpr float LAYER = 20.0f;

const Colour WHITE(1.0f, 1.0f, 1.0f, 1.0f);
const Colour LINE = Colour(1.0f, 1.0f, 1.0f, 0.92f);
const Colour FAINT = Colour(1.0f, 1.0f, 1.0f, 0.5f);

float panelCentre(int i) { return MARGIN + PANEL_W * 0.5f + static_cast<float>(i) * (PANEL_W + MARGIN); }

void panels(Canvas& c) {
    for (int i = 0; i < 3; ++i) {
        const float x = MARGIN + static_cast<float>(i) * (PANEL_W + MARGIN);
        Sketch::Panel(c, {x, MARGIN}, {x + PANEL_W, InstructionArt::HEIGHT - MARGIN}, 40.0f,
                      Colour::Hex("#2B3652").WithAlpha(0.30f), Colour::Hex("#1B2237").WithAlpha(0.42f));
    }
}

IsoScene::Box block(Vec3 centre, float sizeX = BLOCK, float sizeZ = BLOCK, float opacity = 1.0f) {
    IsoScene::Box b;
    b.centre = centre;
    b.size = {sizeX, LAYER, sizeZ};
    b.top = WHITE;
    b.opacity = opacity;
    b.sideGradient = 0.06f;
    return b;
}

/// A stack of `count` full blocks standing on the origin.
void stack(IsoScene& scene, int count) {
    // Centres sit half a layer up, so layer 0 fills y 0 to 20 and the top of n blocks lies at
    // LAYER * n. The scenes rely on this: with three below, the next block rests at LAYER * 3.5.
    for (int i = 0; i < count; ++i) scene.Add(block({0.0f, LAYER * (0.5f + static_cast<float>(i)), 0.0f}));
}

/// A soft shadow under a stack, so the drawing sits on the panel.
void groundShadow(Canvas& c, Vec2 at) {
    Sketch::SoftEllipse(c, at + Vec2(0.0f, 6.0f), {136.0f, 34.0f}, 28.0f, Colour(0.0f, 0.0f, 0.0f, 0.16f));
}

} // namespace

Canvas InstructionArt::BasicInstructions() {
    Canvas c(WIDTH, HEIGHT);
    panels(c);
    constexpr float BASE = 470.0f;

    // 1. A block slides along its track above the stack.
    {
        const float cx = panelCentre(0) + 22.0f;
        groundShadow(c, {cx, BASE});
        IsoScene scene({cx, BASE}, SCALE);
        stack(scene, 3);
        scene.Add(block({-46.0f, LAYER * 3.5f, 0.0f}));
        scene.Draw(c);
        // Motion: a double arrow along the track, speed lines behind the block.
        const Vec2 a = scene.Project({-104.0f, LAYER * 4.0f + 56.0f, 0.0f});
        const Vec2 b = scene.Project({40.0f, LAYER * 4.0f + 56.0f, 0.0f});
        const Vec2 mid = (a + b) * 0.5f;
        Sketch::Arrow(c, mid, b, 9.0f, 26.0f, LINE);
        Sketch::Arrow(c, mid, a, 9.0f, 26.0f, LINE);
        // The block's rear face is at x = -46 - 40 = -86 and the lines begin at -92, -96 and -100,
        // which leaves a gap behind it. Their y runs 64, 70, 76, inside the block's 60 to 80.
        for (int i = 0; i < 3; ++i) {
            const float y = LAYER * 3.0f + 4.0f + 6.0f * static_cast<float>(i);
            const float z = 14.0f - 16.0f * static_cast<float>(i);
            const Vec2 from = scene.Project({-92.0f - 4.0f * static_cast<float>(i), y, z});
            const Vec2 to = scene.Project({-112.0f - 4.0f * static_cast<float>(i), y, z});
            Sketch::Line(c, from, to, 6.0f, FAINT);
        }
    }

    // 2. A tap anywhere stops it.
    {
        const float cx = panelCentre(1);
        groundShadow(c, {cx, BASE});
        IsoScene scene({cx, BASE}, SCALE);
        stack(scene, 3);
        scene.Add(block({24.0f, LAYER * 3.5f, 0.0f}));
        scene.Draw(c);
        const Vec2 tip(cx + 10.0f, 566.0f);
        Sketch::Ripples(c, tip, 20.0f, 17.0f, 3, 5.0f, Colour(1.0f, 1.0f, 1.0f, 0.75f));
        Sketch::Hand(c, tip + Vec2(0.0f, 3.0f), 112.0f, WHITE, Colour::Hex("#D5DBE6"));
        // A little burst at the block: it stopped.
        const Vec2 top = scene.Project({24.0f, LAYER * 4.0f + 46.0f, 0.0f});
        for (int k = -2; k <= 2; ++k) {
            // Straight up, turned by k * 0.45 radians, gives five rays between -0.9 and 0.9; each
            // starts 10 pixels out and ends at 30, which leaves the centre open.
            const Vec2 dir = Vec2(0.0f, -1.0f).Rotated(static_cast<float>(k) * 0.45f);
            Sketch::Line(c, top + dir * 10.0f, top + dir * 30.0f, 7.0f, LINE);
        }
    }

    // 3. What overhangs is cut off and falls; the rest stays as the new top.
    {
        const float cx = panelCentre(2) - 20.0f;
        groundShadow(c, {cx, BASE});
        IsoScene scene({cx, BASE}, SCALE);
        stack(scene, 3);
        // The kept part spans x = -16 to 40, flush with the stack's right edge, and its 56 units
        // plus the falling piece's 24 make one full BLOCK of 80.
        scene.Add(block({12.0f, LAYER * 3.5f, 0.0f}, 56.0f));
        scene.Add(block({64.0f, LAYER * 3.5f, 0.0f}, 48.0f, BLOCK, 0.22f));
        IsoScene::Box piece = block({84.0f, LAYER * 1.4f, 6.0f}, 24.0f);
        piece.rotation = {0.0f, 0.0f, -0.55f};
        // Draw sorts by the sum of the centre's coordinates, not by the order of Add: the kept
        // part has 82, this piece 118 and the faint slab 134, so the slab is painted over the
        // piece.
        scene.Add(piece);
        scene.Draw(c);
        // The faint slab is where the cut piece was; lines above it show the fall.
        const Vec2 above = scene.Project({84.0f, LAYER * 1.4f + 34.0f, 6.0f});
        for (int i = -1; i <= 1; ++i) {
            const Vec2 x(static_cast<float>(i) * 18.0f, static_cast<float>(std::abs(i)) * 12.0f);
            Sketch::Line(c, above + x + Vec2(0.0f, -46.0f), above + x + Vec2(0.0f, -14.0f), 6.0f, FAINT);
        }
    }
    return c;
}

Canvas InstructionArt::PowerUpInstructions() {
    Canvas c(WIDTH, HEIGHT);
    panels(c);
    constexpr float BASE = 540.0f;
    const char* icons[] = {"slow-speed", "increase-size", "precision"};
    for (int i = 0; i < 3; ++i) {
        const float cx = panelCentre(i);
        Sketch::SoftEllipse(c, {cx, 176.0f}, {74.0f, 74.0f}, 2.0f, Colour(1.0f, 1.0f, 1.0f, 0.16f));
        IconArt::Paint(c, icons[i], {cx, 176.0f}, 92.0f, WHITE);
        // The 16 pixel shift must equal the one added to cx in the slow speed scene below, or
        // shadow and stack part.
        groundShadow(c, {cx + (i == 0 ? 16.0f : 0.0f), BASE});
    }

    // Slow speed: the block drifts, its trail short.
    {
        const float cx = panelCentre(0) + 16.0f;
        IsoScene scene({cx, BASE}, SCALE);
        stack(scene, 2);
        scene.Add(block({-40.0f, LAYER * 2.5f, 0.0f}, BLOCK, BLOCK, 0.16f));
        scene.Add(block({-30.0f, LAYER * 2.5f, 0.0f}, BLOCK, BLOCK, 0.3f));
        // Its sort key -20 + 50 = 30 ties with the stack's second block; it is painted after that
        // one only because Draw sorts stably and stack() ran first.
        scene.Add(block({-20.0f, LAYER * 2.5f, 0.0f}));
        scene.Draw(c);
        // Short, calm motion lines: the block moves slowly.
        for (int i = 0; i < 2; ++i) {
            const float y = LAYER * 2.0f + 7.0f + 8.0f * static_cast<float>(i);
            const float z = 20.0f - 26.0f * static_cast<float>(i);
            Sketch::Line(c, scene.Project({-88.0f, y, z}), scene.Project({-100.0f, y, z}), 6.0f, FAINT);
        }
        const Vec2 a = scene.Project({-40.0f, LAYER * 3.0f + 70.0f, 0.0f});
        const Vec2 b = scene.Project({0.0f, LAYER * 3.0f + 70.0f, 0.0f});
        Sketch::Arrow(c, a, b, 9.0f, 20.0f, LINE);
    }

    // Increase size: the small top grows back to a full block.
    {
        const float cx = panelCentre(1);
        IsoScene scene({cx, BASE}, SCALE);
        stack(scene, 2);
        scene.Add(block({0.0f, LAYER * 2.5f, 0.0f}, 46.0f, 46.0f));
        // Same centre as the small block, so again the order of Add decides: the translucent full
        // size goes over the small one.
        scene.Add(block({0.0f, LAYER * 2.5f, 0.0f}, BLOCK, BLOCK, 0.32f));
        scene.Draw(c);
        const float y = LAYER * 3.0f;
        for (Vec3 dir : {Vec3(1, 0, 0), Vec3(-1, 0, 0), Vec3(0, 0, 1), Vec3(0, 0, -1)}) {
            // Half the small block is 23 and half the full one 40, so each arrow starts 4 units
            // outside the first and ends 12 beyond the second.
            const Vec2 from = scene.Project(Vec3(0.0f, y, 0.0f) + dir * 27.0f);
            const Vec2 to = scene.Project(Vec3(0.0f, y, 0.0f) + dir * 52.0f);
            Sketch::Arrow(c, from, to, 7.0f, 13.0f, Colour::Hex("#8E97AA"));
        }
    }

    // Precision: the block snaps to the centre line.
    {
        const float cx = panelCentre(2);
        IsoScene scene({cx, BASE}, SCALE);
        stack(scene, 2);
        scene.Add(block({52.0f, LAYER * 2.5f + 46.0f, 0.0f}, BLOCK, BLOCK, 0.22f));
        scene.Add(block({0.0f, LAYER * 2.5f, 0.0f}));
        scene.Draw(c);
        const Vec2 top = scene.Project({0.0f, LAYER * 3.0f, 0.0f});
        Sketch::DashedLine(c, top + Vec2(0.0f, -150.0f), top + Vec2(0.0f, -12.0f), 5.0f, 10.0f, 8.0f, LINE);
        Sketch::Ripples(c, top, 11.0f, 12.0f, 1, 5.0f, Colour::Hex("#8E97AA"));
        const Vec2 from = scene.Project({74.0f, LAYER * 3.0f + 66.0f, 0.0f});
        const Vec2 to = scene.Project({34.0f, LAYER * 3.0f + 22.0f, 0.0f});
        Sketch::Arrow(c, from, to, 8.0f, 20.0f, LINE);
    }
    return c;
}

bool InstructionArt::WriteAll(const std::filesystem::path& resources) {
    const std::filesystem::path dir = resources / "ui" / "instructions";
    std::filesystem::create_directories(dir);
    bool ok = true;
    // Both pictures are drawn before the first pass, because the list is built whole; a failed
    // save is reported and the other picture is still tried.
    for (const auto& [name, canvas] : {std::pair{"basic-instructions", BasicInstructions()},
                                       std::pair{"power-up-instructions", PowerUpInstructions()}}) {
        const std::filesystem::path file = dir / (std::string(name) + ".png");
        // 960x720 to 840x630 is a factor of 0.875 both ways, so nothing is stretched.
        const bool written = canvas.Resized(FILE_WIDTH, FILE_HEIGHT).Save(file, false);
        std::printf("%s %s\n", written ? "wrote" : "FAILED", file.string().c_str());
        ok &= written;
    }
    return ok;
}

} // namespace vorlix

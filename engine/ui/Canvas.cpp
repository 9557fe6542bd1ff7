#include "engine/ui/Canvas.hpp"

#include "engine/scene/Engine.hpp"

namespace vorlix {

Vector2 Canvas::Size(const Screen& screen) {
    const float w = static_cast<float>(screen.Width());
    const float h = static_cast<float>(screen.Height());
    // The whole reference canvas stays visible: a window narrower than 9:16 gets a taller
    // canvas, a wider one a wider canvas.
    if (w * REFERENCE_HEIGHT <= h * REFERENCE_WIDTH) return {REFERENCE_WIDTH, REFERENCE_WIDTH * h / w};
    return {REFERENCE_HEIGHT * w / h, REFERENCE_HEIGHT};
}

void Canvas::OnEnable() { GetEngine().Active<Canvas>().Add(*this); }

void Canvas::OnDisable() { GetEngine().Active<Canvas>().Remove(*this); }

float Canvas::ScaleFactor(const Screen& screen) { return static_cast<float>(screen.Width()) / Size(screen).x; }

} // namespace vorlix

#include "platform/ui/Canvas.hpp"

#include "platform/render/Camera.hpp"
#include "platform/scene/Engine.hpp"

namespace vorlix {

Vector2 Canvas::Size() {
    const float w = static_cast<float>(Screen::Width());
    const float h = static_cast<float>(Screen::Height());
    // The whole reference canvas stays visible: a window narrower than 9:16 gets a taller
    // canvas, a wider one a wider canvas.
    if (w * REFERENCE_HEIGHT <= h * REFERENCE_WIDTH) return {REFERENCE_WIDTH, REFERENCE_WIDTH * h / w};
    return {REFERENCE_HEIGHT * w / h, REFERENCE_HEIGHT};
}

void Canvas::OnEnable() { GetEngine().Active<Canvas>().Add(*this); }

void Canvas::OnDisable() { GetEngine().Active<Canvas>().Remove(*this); }

float Canvas::ScaleFactor() { return static_cast<float>(Screen::Width()) / Size().x; }

} // namespace vorlix

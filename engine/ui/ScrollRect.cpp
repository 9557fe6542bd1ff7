#include "engine/ui/ScrollRect.hpp"

#include "engine/ui/internal/UiLayout.hpp"

#include <algorithm>
#include <cmath>

namespace vorlix {

namespace {
// Below this speed (viewport units per second) gliding stops.
constexpr float MIN_GLIDE_SPEED = 1.0f;

Vector2 direction(const Matrix4& m, Vector2 d) { return Vector2(m * Vector4(d.x, d.y, 0, 0)); }
} // namespace

RectTransform* ScrollRect::viewportOrSelf() const { return Viewport ? Viewport : GetComponent<RectTransform>(); }

Rect ScrollRect::ViewportRect() const {
    RectTransform* v = viewportOrSelf();
    return v ? v->GetRect() : Rect{};
}

Rect ScrollRect::ContentInViewport() const {
    RectTransform* v = viewportOrSelf();
    if (!Content || !v) return {};
    return TransformedBounds(v->transform().WorldToLocalMatrix() * Content->transform().LocalToWorldMatrix(),
                             Content->GetRect());
}

Vector2 ScrollRect::NormalizedPosition() const {
    const Rect c = ContentInViewport();
    const Rect v = ViewportRect();
    Vector2 out(0, 0);
    if (c.width - v.width > 0) out.x = std::clamp((v.x - c.x) / (c.width - v.width), 0.0f, 1.0f);
    if (c.height - v.height > 0) out.y = std::clamp((v.y - c.y) / (c.height - v.height), 0.0f, 1.0f);
    return out;
}

void ScrollRect::SetNormalizedPosition(Vector2 position) {
    const Rect c = ContentInViewport();
    const Rect v = ViewportRect();
    Vector2 delta(0, 0);
    if (Horizontal && c.width > v.width)
        delta.x = (v.x - std::clamp(position.x, 0.0f, 1.0f) * (c.width - v.width)) - c.x;
    if (Vertical && c.height > v.height)
        delta.y = (v.y - std::clamp(position.y, 0.0f, 1.0f) * (c.height - v.height)) - c.y;
    moveContent(delta);
    Velocity = {0, 0};
}

Vector2 ScrollRect::moveContent(Vector2 delta) {
    RectTransform* v = viewportOrSelf();
    if (!Content || !v) return {0, 0};
    if (!Horizontal) delta.x = 0;
    if (!Vertical) delta.y = 0;
    // Keep the viewport covered: a larger content may not leave a gap at either edge; a
    // smaller one stays at the left and top.
    const Rect c = ContentInViewport();
    const Rect r = ViewportRect();
    if (Horizontal) {
        if (c.width >= r.width) {
            delta.x = std::clamp(delta.x, r.xMax() - c.xMax(), r.x - c.x);
        } else {
            delta.x = r.x - c.x;
        }
    }
    if (Vertical) {
        if (c.height >= r.height) {
            delta.y = std::clamp(delta.y, r.y - c.y, r.yMax() - c.yMax());
        } else {
            delta.y = r.yMax() - c.yMax();
        }
    }
    if (delta == Vector2(0, 0)) return delta;
    // Viewport space to the space of the content's parent, where AnchoredPosition lives.
    const Matrix4 viewportToWorld = v->transform().LocalToWorldMatrix();
    Transform* parent = Content->transform().Parent();
    const Matrix4 worldToParent = parent ? parent->WorldToLocalMatrix() : Matrix4(1.0f);
    Content->AnchoredPosition += direction(worldToParent * viewportToWorld, delta);
    UiLayout::ForceUpdate(Content->gameObject());
    return delta;
}

void ScrollRect::Drag(Vector2 canvasDelta, float dt) {
    RectTransform* v = viewportOrSelf();
    if (!v) return;
    dragging = true;
    GameObject* root = UiLayout::CanvasRootOf(v->gameObject());
    const Matrix4 canvasToWorld = root ? root->transform().LocalToWorldMatrix() : Matrix4(1.0f);
    const Vector2 delta = direction(v->transform().WorldToLocalMatrix() * canvasToWorld, canvasDelta);
    const Vector2 moved = moveContent(delta);
    if (dt > 0) {
        // Smoothed over a few frames, so that the release keeps the recent speed, not one frame's jitter.
        const Vector2 now = moved / dt;
        Velocity = glm::mix(Velocity, now, std::min(1.0f, dt * 10));
    }
}

void ScrollRect::EndDrag() {
    dragging = false;
    if (!Inertia) Velocity = {0, 0};
}

void ScrollRect::Scroll(Vector2 notches) {
    // Wheel up shows what is above; on a strip that only scrolls sideways it goes back
    // (left) and down goes on (right), as a tilt of the wheel to the right does.
    Vector2 move(-notches.x * ScrollSensitivity, -notches.y * ScrollSensitivity);
    if (Horizontal && !Vertical && std::fabs(notches.y) > std::fabs(notches.x)) move.x = notches.y * ScrollSensitivity;
    moveContent(move);
    Velocity = {0, 0};
}

void ScrollRect::StepInertia(float dt) {
    if (dragging || dt <= 0) return;
    if (!Inertia) {
        Velocity = {0, 0};
        return;
    }
    if (glm::length(Velocity) < MIN_GLIDE_SPEED) {
        Velocity = {0, 0};
        return;
    }
    const Vector2 wanted = Velocity * dt;
    const Vector2 moved = moveContent(wanted);
    // Hitting an end stops the glide along that axis.
    if (std::fabs(moved.x) < std::fabs(wanted.x) * 0.5f) Velocity.x = 0;
    if (std::fabs(moved.y) < std::fabs(wanted.y) * 0.5f) Velocity.y = 0;
    Velocity *= std::pow(std::clamp(DecelerationRate, 0.0f, 1.0f), dt);
}

} // namespace vorlix

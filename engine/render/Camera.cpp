/*
 * Keeps enabled cameras and directional lights in their engine's active lists, and does the view
 * arithmetic of a camera. Main picks from the camera list. The two matrices take world space to
 * view space and on to clip space; WorldToViewportPoint runs a point through both, and
 * ViewportToWorldPoint undoes that by hand. Viewport x and y run from 0 to 1 across the screen,
 * and z is the distance along the view direction.
 */
#include "engine/render/Camera.hpp"

#include "engine/scene/Engine.hpp"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cmath>
#include <vector>

namespace vorlix {

void DirectionalLight::OnEnable() { GetEngine().Active<DirectionalLight>().Add(*this); }

void DirectionalLight::OnDisable() { GetEngine().Active<DirectionalLight>().Remove(*this); }

void Camera::OnEnable() { GetEngine().Active<Camera>().Add(*this); }

void Camera::OnDisable() { GetEngine().Active<Camera>().Remove(*this); }

Camera* Camera::Main(Engine& engine) {
    Camera* best = nullptr;
    for (Camera* c : engine.Active<Camera>().Items()) {
        if (c->gameObject().IsDestroyRequested()) continue;
        // The strict comparison lets the earlier camera in the list win when depths are equal.
        if (!best || c->Depth > best->Depth) best = c;
    }
    return best;
}

float Camera::Aspect() const {
    const Screen& screen = GetEngine().GetScreen();
    return static_cast<float>(screen.Width()) / static_cast<float>(screen.Height());
}

Matrix4 Camera::ViewMatrix() const {
    // The view follows the object's position and rotation only: a scaled camera object
    // must not squash the picture.
    const Transform& t = transform();
    const Matrix4 pose = glm::translate(Matrix4(1.0f), t.Position()) * glm::mat4_cast(t.Rotation());
    return glm::inverse(pose);
}

Matrix4 Camera::ProjectionMatrix() const {
    const float aspect = Aspect();
    // The view looks along +z with y up, so the projections are the left-handed ones.
    if (Orthographic) {
        // OrthographicSize is half the visible height: 5 at an aspect of 2 shows 10 units by 20.
        const float h = OrthographicSize;
        return glm::orthoLH_NO(-h * aspect, h * aspect, -h, h, NearClip, FarClip);
    }
    return glm::perspectiveLH_NO(glm::radians(FieldOfView), aspect, NearClip, FarClip);
}

Vector3 Camera::ViewportToWorldPoint(const Vector3& viewport) const {
    const float aspect = Aspect();
    const float nx = viewport.x * 2 - 1;
    const float ny = viewport.y * 2 - 1;
    Vector3 view;
    if (Orthographic) {
        view = {nx * OrthographicSize * aspect, ny * OrthographicSize, viewport.z};
    } else {
        // Half the visible height grows with distance: a 90 degree field of view at z = 10 gives
        // 10, so at an aspect of 1, viewport x 0.75 lands 5 units right of centre.
        const float halfHeight = std::tan(glm::radians(FieldOfView) * 0.5f) * viewport.z;
        view = {nx * halfHeight * aspect, ny * halfHeight, viewport.z};
    }
    const Transform& t = transform();
    return t.Position() + t.Rotation() * view;
}

Vector3 Camera::WorldToViewportPoint(const Vector3& world) const {
    const Vector4 view = ViewMatrix() * Vector4(world, 1.0f);
    const Vector4 clip = ProjectionMatrix() * view;
    const float w = std::fabs(clip.w) > 1e-12f ? clip.w : 1e-12f;
    return {(clip.x / w + 1) * 0.5f, (clip.y / w + 1) * 0.5f, view.z};
}

} // namespace vorlix

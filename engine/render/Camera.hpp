#pragma once

#include "engine/scene/ActiveList.hpp"
#include "engine/scene/Component.hpp"

namespace vorlix {

/// A camera for the 3D world. The enabled camera with the highest Depth draws the world;
/// its view is the object's world position and rotation (looking along +z, y up).
class Camera : public Component {
public:
    bool Orthographic = false;
    float OrthographicSize = 5; ///< half the view height in world units
    float FieldOfView = 60;     ///< vertical, degrees
    float NearClip = 0.3f;
    float FarClip = 10000;
    float Depth = 0;
    Color BackgroundColor{0, 0, 0, 0}; ///< alpha 0: the backdrop shows through

    /// Viewport point (0..1 from the lower left, z = distance from the camera) to world.
    Vector3 ViewportToWorldPoint(const Vector3& viewport) const;
    /// World point to viewport (x, y in 0..1 from the lower left; z = distance along the view).
    Vector3 WorldToViewportPoint(const Vector3& world) const;
    Matrix4 ViewMatrix() const;
    Matrix4 ProjectionMatrix() const;
    float Aspect() const;

    /// The camera that draws `engine`'s world now, or null.
    static Camera* Main(Engine& engine);

protected:
    /// Lists it with the engine's active Cameras while it is active and enabled.
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class ActiveList<Camera>;
    size_t activeSlot = 0;
};

/// A directional light for the 3D world (the first active one is used).
class DirectionalLight : public Component {
public:
    Vector3 Direction{-0.4f, -1.0f, 0.55f}; ///< the way the light travels, world space
    Color LightColor = Color::White();
    float Intensity = 0.85f;
    Color Ambient{0.45f, 0.45f, 0.5f, 1};

protected:
    /// Lists it with the engine's active DirectionalLights while it is active and enabled.
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class ActiveList<DirectionalLight>;
    size_t activeSlot = 0;
};

} // namespace vorlix

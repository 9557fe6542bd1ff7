#pragma once

#include "platform/scene/Math.hpp"

#include <string_view>

namespace vorlix {

class GameObject;

/// Position, rotation and scale of a scene object relative to its parent. Part of every
/// GameObject; world values are derived through the parent chain on demand.
class Transform {
public:
    explicit Transform(GameObject& ownerObject) : owner(&ownerObject) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    GameObject& gameObject() const { return *owner; }
    Transform* Parent() const;

    const Vector3& LocalPosition() const { return localPosition; }
    void SetLocalPosition(const Vector3& p) { localPosition = p; }
    const Vector3& LocalScale() const { return localScale; }
    void SetLocalScale(const Vector3& s) { localScale = s; }
    const Quaternion& LocalRotation() const { return localRotation; }
    void SetLocalRotation(const Quaternion& q);
    /// Euler angles in degrees (z, then x, then y), as last set or derived from the rotation.
    Vector3 LocalEulerAngles() const { return localEuler; }
    void SetLocalEulerAngles(const Vector3& degrees);

    Vector3 Position() const;
    void SetPosition(const Vector3& world);
    Quaternion Rotation() const;
    void SetRotation(const Quaternion& world);
    Vector3 EulerAngles() const;
    void SetEulerAngles(const Vector3& degrees);
    Vector3 LossyScale() const;

    Matrix4 LocalMatrix() const;
    Matrix4 LocalToWorldMatrix() const;
    Matrix4 WorldToLocalMatrix() const;
    Vector3 TransformPoint(const Vector3& local) const;
    Vector3 InverseTransformPoint(const Vector3& world) const;

    /// Rotates by `degrees` about `axis`, in local space when `local`, else in world space.
    void Rotate(const Vector3& axis, float degrees, bool local = true);
    /// Orbits `point` about the world `axis`, turning the object with it.
    void RotateAround(const Vector3& point, const Vector3& axis, float degrees);

    Vector3 Forward() const { return Rotation() * Vector3(0, 0, 1); }
    Vector3 Up() const { return Rotation() * Vector3(0, 1, 0); }
    Vector3 Right() const { return Rotation() * Vector3(1, 0, 0); }

    /// A descendant by slash-separated path of names ("3d/tower"), or null.
    Transform* Find(std::string_view path) const;

private:
    GameObject* owner;
    Vector3 localPosition{0, 0, 0};
    Quaternion localRotation{1, 0, 0, 0};
    Vector3 localEuler{0, 0, 0};
    Vector3 localScale{1, 1, 1};
};

} // namespace vorlix

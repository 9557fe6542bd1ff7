#pragma once

#include "engine/scene/Math.hpp"
#include "engine/scene/Watched.hpp"

#include <cstdint>
#include <string_view>

namespace vorlix {

class GameObject;

/// Position, rotation and scale of a scene object relative to its parent. Part of every
/// GameObject; world values are derived through the parent chain on demand, and the world
/// matrix is kept until this transform, an ancestor or the parent changes.
class Transform {
public:
    explicit Transform(GameObject& ownerObject) : owner(&ownerObject) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    GameObject& gameObject() const { return *owner; }
    Transform* Parent() const;

    const Vector3& LocalPosition() const { return localPosition; }
    void SetLocalPosition(const Vector3& p) {
        if (p == localPosition) return;
        localPosition = p;
        Changed();
    }
    const Vector3& LocalScale() const { return localScale; }
    void SetLocalScale(const Vector3& s) {
        if (s == localScale) return;
        localScale = s;
        Changed();
    }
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
    const Matrix4& LocalToWorldMatrix() const;
    const Matrix4& WorldToLocalMatrix() const;

    /// Rotates by `degrees` about `axis`, in local space when `local`, else in world space.
    void Rotate(const Vector3& axis, float degrees, bool local = true);
    /// Orbits `point` about the world `axis`, turning the object with it.
    void RotateAround(const Vector3& point, const Vector3& axis, float degrees);

    Vector3 Forward() const { return Rotation() * Vector3(0, 0, 1); }
    Vector3 Up() const { return Rotation() * Vector3(0, 1, 0); }
    Vector3 Right() const { return Rotation() * Vector3(1, 0, 0); }

    /// A descendant by slash-separated path of names ("3d/tower"), or null.
    Transform* Find(std::string_view path) const;

    /// Changes whenever this transform's place in the world does (its own change, an ancestor's,
    /// a new parent), and only then: whoever keeps something derived from it (bounds, a physics
    /// body) compares this with the value it saw instead of comparing the values themselves.
    std::uint64_t WorldVersion() const {
        if (worldDirty) refreshWorld();
        return worldVersion;
    }

private:
    friend class GameObject;   // a new parent moves the subtree
    friend class PhysicsWorld; // a body watches its object's transform
    friend class MeshRenderer; // and so does the renderer's filing of a mesh by height
    /// This transform and its whole subtree moved in the world (called by the setters, and by
    /// GameObject when the parent changes).
    void Changed();
    /// Told when this transform moves in the world after WorldVersion() or LocalToWorldMatrix()
    /// was last read (one watcher at a time: the physics world's body of the object).
    void SetWatcher(ChangeWatcher* w) { watcher = w; }
    ChangeWatcher* Watcher() const { return watcher; }
    void refreshWorld() const;

    GameObject* owner;
    Vector3 localPosition{0, 0, 0};
    Quaternion localRotation{1, 0, 0, 0};
    Vector3 localEuler{0, 0, 0};
    Vector3 localScale{1, 1, 1};
    mutable Matrix4 worldMatrix{1.0f};
    // Set while `world` is stale; a subtree below a stale transform is stale too, so marking
    // stops at the first one already marked.
    mutable bool worldDirty = true;
    mutable Matrix4 inverseWorld{1.0f};
    mutable bool inverseDirty = true;
    std::uint64_t worldVersion = 0;
    ChangeWatcher* watcher = nullptr;
    ChangeWatcher* drawWatcher = nullptr;
};

} // namespace vorlix

/*
 * Derives world placement from local values through the parent chain. Setters store a local value
 * and call Changed, which marks the subtree stale and tells the watchers; the next read of the
 * matrix or version recomputes it. World setters convert their argument into the parent's space
 * and then go through the local setters, so invalidation has a single path.
 */
#include "engine/scene/Transform.hpp"

#include "engine/scene/GameObject.hpp"

#include <glm/gtc/matrix_transform.hpp>

namespace vorlix {

Transform* Transform::Parent() const {
    GameObject* p = owner->Parent();
    return p ? &p->transform() : nullptr;
}

void Transform::Changed() {
    // Refreshing a child refreshes its ancestors first, so nothing below a stale transform can be
    // fresh and stopping here misses nothing. Three moves with no read between them raise the
    // version once and notify once.
    if (worldDirty) return;
    worldDirty = true;
    ++worldVersion;
    if (watcher) watcher->Changed();
    if (drawWatcher) drawWatcher->Changed();
    for (size_t i = 0; i < owner->ChildCount(); ++i) owner->GetChild(i)->transform().Changed();
}

void Transform::refreshWorld() const {
    const Transform* p = Parent();
    worldMatrix = p ? p->LocalToWorldMatrix() * LocalMatrix() : LocalMatrix();
    worldDirty = false;
    inverseDirty = true;
}

void Transform::SetLocalRotation(const Quaternion& q) {
    const Quaternion normalised = glm::normalize(q);
    if (normalised == localRotation) return;
    localRotation = normalised;
    localEuler = EulerFromQuaternion(localRotation);
    Changed();
}

void Transform::SetLocalEulerAngles(const Vector3& degrees) {
    if (degrees == localEuler) return;
    // Kept as given, not wrapped: a y of 370 reads back as 370, whereas SetLocalRotation would
    // derive 10.
    localEuler = degrees;
    localRotation = QuaternionFromEuler(degrees);
    Changed();
}

Matrix4 Transform::LocalMatrix() const {
    Matrix4 m = glm::translate(Matrix4(1.0f), localPosition);
    m *= glm::mat4_cast(localRotation);
    return glm::scale(m, localScale);
}

const Matrix4& Transform::LocalToWorldMatrix() const {
    if (worldDirty) refreshWorld();
    return worldMatrix;
}

const Matrix4& Transform::WorldToLocalMatrix() const {
    const Matrix4& m = LocalToWorldMatrix();
    if (inverseDirty) {
        inverseWorld = glm::inverse(m);
        inverseDirty = false;
    }
    return inverseWorld;
}

Vector3 Transform::Position() const {
    const Transform* p = Parent();
    // Uses the parent's matrix alone, so this transform stays stale and the read does not re-arm
    // its watchers.
    return p ? Vector3(p->LocalToWorldMatrix() * Vector4(localPosition, 1.0f)) : localPosition;
}

void Transform::SetPosition(const Vector3& worldPosition) {
    const Transform* p = Parent();
    SetLocalPosition(p ? Vector3(p->WorldToLocalMatrix() * Vector4(worldPosition, 1.0f)) : worldPosition);
}

Quaternion Transform::Rotation() const {
    const Transform* p = Parent();
    return p ? p->Rotation() * localRotation : localRotation;
}

void Transform::SetRotation(const Quaternion& world) {
    const Transform* p = Parent();
    SetLocalRotation(p ? glm::inverse(p->Rotation()) * world : world);
}

Vector3 Transform::EulerAngles() const { return Parent() ? EulerFromQuaternion(Rotation()) : localEuler; }

void Transform::SetEulerAngles(const Vector3& degrees) {
    if (!Parent()) {
        SetLocalEulerAngles(degrees);
        return;
    }
    SetRotation(QuaternionFromEuler(degrees));
}

Vector3 Transform::LossyScale() const {
    const Transform* p = Parent();
    // Multiplies per axis and ignores rotation: under a parent scaled (2, 1, 1), a unit child
    // turned 90 degrees about z reports (2, 1, 1), although its own x axis is stretched by 1.
    return p ? p->LossyScale() * localScale : localScale;
}

void Transform::Rotate(const Vector3& axis, float degrees, bool local) {
    const Quaternion q = AngleAxis(degrees, axis);
    if (local) {
        SetLocalRotation(localRotation * q);
    } else {
        SetRotation(q * Rotation());
    }
}

void Transform::RotateAround(const Vector3& point, const Vector3& axis, float degrees) {
    const Quaternion q = AngleAxis(degrees, axis);
    // Around the origin with axis y and 90 degrees, (1, 0, 0) moves to (0, 0, -1).
    SetPosition(point + q * (Position() - point));
    SetRotation(q * Rotation());
}

Transform* Transform::Find(std::string_view path) const {
    const GameObject* current = owner;
    while (!path.empty() && current) {
        const size_t slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        if (part.empty()) continue;
        const GameObject* next = nullptr;
        // The first child with the name wins; there is no backtracking into a later namesake.
        for (size_t i = 0; i < current->ChildCount(); ++i) {
            if (current->GetChild(i)->Name() == part) {
                next = current->GetChild(i);
                break;
            }
        }
        current = next;
    }
    // An empty path, or one made of slashes alone, never leaves the owner and gives null.
    return current && current != owner ? &const_cast<GameObject*>(current)->transform() : nullptr;
}

} // namespace vorlix

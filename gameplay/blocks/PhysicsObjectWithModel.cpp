/*
 * Keeps a piece's collider matched to its visible model, and removes the piece after a contact
 * once collisions count. The companions are null until cacheComponents runs, and the steps that
 * need one are skipped while it is missing. A contact with anything but the floor starts two
 * things side by side: a timer that destroys the object and a routine that fades the model.
 */
#include "gameplay/blocks/PhysicsObjectWithModel.hpp"

#include "core/timer/Timer.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "engine/render/MeshRenderer.hpp"
#include "engine/scene/Engine.hpp"
#include "gameplay/motion/LerpUtils.hpp"

#include <vector>

namespace vorlix {

void PhysicsObjectWithModel::SetScale(const Vector3& scale) {
    if (Model) Model->transform().SetLocalScale(scale);
    fitColliderToModel();
}

void PhysicsObjectWithModel::AnimateScale(const Vector3& scale) {
    if (lerpUtils && Model)
        lerpUtils->SizeToScale(Model->transform(), scale, LERP_DURATION, [this] { fitColliderToModel(); });
}

// The mesh bounds decide when there is a mesh; otherwise the template's collider is scaled. With
// bounds of size (1, 1, 1) centred at (0, 0.5, 0), scale (2, 1, 3) and the model at (0, 1, 0), the
// box is (2, 1, 3) centred at (0, 1.5, 0). The size is made absolute because a mirrored scale
// would turn it negative.
void PhysicsObjectWithModel::fitColliderToModel() {
    if (!boxCollider || !Model) return;
    const Transform& model = Model->transform();
    const Vector3 scale = model.LocalScale();
    Vector3 size = unscaledColliderSize * scale;
    Vector3 center = unscaledColliderCenter * scale;
    if (const auto* mesh = Model->GetComponent<MeshRenderer>()) {
        const Bounds bounds = mesh->GetLocalBounds();
        size = bounds.size * scale;
        center = model.LocalPosition() + bounds.center * scale;
    }
    // The physics world rebuilds the body's box when it sees the new size at its next step.
    boxCollider->Size = glm::abs(size);
    boxCollider->Center = center;
}

void PhysicsObjectWithModel::SetXPosition(float x) {
    Vector3 p = transform().LocalPosition();
    p.x = x;
    transform().SetLocalPosition(p);
}

void PhysicsObjectWithModel::SetZPosition(float z) {
    Vector3 p = transform().LocalPosition();
    p.z = z;
    transform().SetLocalPosition(p);
}

void PhysicsObjectWithModel::Move(const Vector3& position) { transform().SetLocalPosition(position); }

void PhysicsObjectWithModel::AnimateMove(const Vector3& destination) {
    if (lerpUtils) lerpUtils->MoveToPosition(transform(), destination, LERP_DURATION);
}

void PhysicsObjectWithModel::cacheComponents() {
    timer = GetComponent<Timer>();
    lerpUtils = GetComponent<LerpUtils>();
    rb = GetComponent<Rigidbody>();
    boxCollider = GetComponent<BoxCollider>();
    if (boxCollider) {
        // Has to be read before the first fitColliderToModel, which overwrites both values; later
        // they would already include a scale.
        unscaledColliderSize = boxCollider->Size;
        unscaledColliderCenter = boxCollider->Center;
    }
}

void PhysicsObjectWithModel::OnCollisionEnter(const Collision& collision) {
    if (!isCollisionActive) return;
    if (collision.gameObject && collision.gameObject->Name() == FLOOR_NAME) {
        GetEngine().Destroy(&gameObject());
        return;
    }
    if (!timer) return;
    // Each contact starts its own countdown; the first to finish removes the piece.
    GameObject* self = &gameObject();
    timer->StartTimer(DESTROY_DELAY, [self] { self->GetEngine().Destroy(self); });
    // A second fade would take the half-faded alphas and scale as its starting values and fight
    // the first over the same model.
    if (!isFading) {
        isFading = true;
        StartRoutine(fadeAway(static_cast<float>(DESTROY_DELAY * Timer::TIMER_STEP)));
    }
}

Routine PhysicsObjectWithModel::fadeAway(float seconds) {
    if (!Model) co_return;
    std::vector<MeshRenderer*> meshes;
    Model->GetComponentsInChildren(meshes);
    std::vector<float> alphas;
    for (const MeshRenderer* mesh : meshes) alphas.push_back(mesh->material.color.a);
    Transform& model = Model->transform();
    const Vector3 scale = model.LocalScale();
    // Only the picture goes: the collider keeps its size, so what the piece rests on holds it.
    for (float time = 0; time < seconds; time += GetEngine().DeltaTime()) {
        const float u = time / seconds;
        // Seen whole while it tumbles, then going quickly at the end.
        model.SetLocalScale(scale * (1 - (1 - FADED_SCALE) * u * u));
        // The cube holds the alpha up longer than the square does the size: at u = 0.5 the alpha
        // is still 0.875 of its start and the scale 0.8375.
        for (size_t i = 0; i < meshes.size(); ++i) meshes[i]->material.color.a = alphas[i] * (1 - u * u * u);
        co_await NextFrame{};
    }
    // The loop ends before u reaches 1, so the final size and alpha are set here.
    model.SetLocalScale(scale * FADED_SCALE);
    for (MeshRenderer* mesh : meshes) mesh->material.color.a = 0;
}

void PhysicsObjectWithModel::OnDestroy() {
    // Countdowns still running hold a raw pointer to this object, which must not be used once it
    // is gone.
    if (timer) timer->StopTimer();
}

} // namespace vorlix

#pragma once

#include "engine/scene/Component.hpp"

namespace vorlix {

class BoxCollider;
class LerpUtils;
class Rigidbody;
class Timer;

/// A piece of the tower: a physics body on the root and a visible `Model` child. Sizes change by
/// scaling the model, never the root. Once `isCollisionActive` (a falling piece), the piece
/// removes itself: at once on touching the floor, half a second after touching anything else,
/// fading and shrinking over that half second so that it does not vanish in mid-air.
class PhysicsObjectWithModel : public Component {
public:
    /// Timer steps (0.1 s each) between a contact and the removal of a falling piece.
    static constexpr int DESTROY_DELAY = 5;
    /// Seconds of AnimateScale and AnimateMove.
    static constexpr float LERP_DURATION = 0.3f;
    /// Name of the object whose touch removes a falling piece at once.
    static constexpr const char* FLOOR_NAME = "floor";
    /// Share of its size a piece keeps at the end of its fade.
    static constexpr float FADED_SCALE = 0.35f;

    /// Child object with the visible mesh; set by the template.
    GameObject* Model = nullptr;

    /// The model's local scale becomes `scale`; the collider takes the model's size as drawn.
    void SetScale(const Vector3& scale);
    /// The model's local scale moves to `scale` over LERP_DURATION, the collider with it.
    void AnimateScale(const Vector3& scale);
    /// Local x of the root (relative to its parent), keeping local y and z.
    void SetXPosition(float x);
    /// Local z of the root, keeping local x and y.
    void SetZPosition(float z);
    /// The root's local position.
    void Move(const Vector3& position);
    /// The root's world position moves to `destination` over LERP_DURATION.
    void AnimateMove(const Vector3& destination);

protected:
    /// Fetches the companions on the same object: timer, lerpUtils, rb, boxCollider.
    virtual void cacheComponents();
    /// Sizes the collider to the model as it is drawn now: whatever falls on the piece meets it
    /// where it is seen.
    void fitColliderToModel();

    void OnCollisionEnter(const Collision& collision) override;
    void OnDestroy() override;

    Timer* timer = nullptr;
    LerpUtils* lerpUtils = nullptr;
    BoxCollider* boxCollider = nullptr;
    Rigidbody* rb = nullptr;
    bool isCollisionActive = false;

private:
    Routine fadeAway(float seconds);
    bool isFading = false;
    // The collider's size and centre for the model at scale (1, 1, 1), as the template made it;
    // used when the model has no mesh to measure.
    Vector3 unscaledColliderSize{1, 1, 1};
    Vector3 unscaledColliderCenter{0, 0, 0};
};

} // namespace vorlix

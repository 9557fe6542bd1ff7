#pragma once

#include "core/data/BlockTemplatePath.hpp"
#include "gameplay/blocks/PhysicsObjectWithModel.hpp"

namespace vorlix {

class PlaneMotion;

/// A block of the tower: slides on a track (PlaneMotion) until stopped, then either lands and
/// is frozen in place, or falls. Made from the templates below TEMPLATE_PATH_PREFIX.
class Block : public PhysicsObjectWithModel {
public:
    static constexpr const char* TEMPLATE_PATH_PREFIX = BlockTemplatePath::PREFIX;
    /// World units that one unit of model scale spans in the cutting arithmetic.
    static constexpr int STARTING_SIZE = 200;

    /// Starts sliding from `start` towards `end` at `speed` with the model at `scale`, and
    /// measures the block's size at that scale.
    void Init(const Vector3& start, const Vector3& end, float speed, const Vector3& scale);
    /// The block stops sliding where it is.
    void Stop();
    /// Whether it slides on its track now (initialised and not stopped).
    bool IsSliding() const;
    /// New sliding speed, from the next frame; does not restart a stopped block.
    void SetSpeed(float speed);
    /// Contacts count from now on; the body is free and falls under gravity.
    void Fall();
    /// Radians per second with which a falling piece tips over its edge.
    static constexpr float TUMBLE_SPIN = 5.0f;
    /// A falling piece tips over the edge it hangs out beyond: it starts to turn outwards
    /// (towards `outward`, across the top) about its inner lower edge, as a piece off the side
    /// of the tower would under its own weight. For a piece on the +x side that is a turn about
    /// -z; on the +z side about +x.
    void Tumble(const Vector3& outward);
    /// The body is frozen on all axes and kinematic: a landed block.
    void Freeze();
    /// The model's current local scale.
    Vector3 ModelScale() const;
    /// The model's extent in world units as measured by Init (not updated by later rescaling).
    const Vector3& Size() const { return size; }
    /// What slides it; null before Init.
    PlaneMotion* Motion() const { return planeMotion; }

protected:
    void Awake() override;

private:
    void calculateSize();

    PlaneMotion* planeMotion = nullptr;
    Vector3 size{0, 0, 0};
};

} // namespace vorlix

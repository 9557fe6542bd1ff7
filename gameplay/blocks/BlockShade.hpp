#pragma once

#include "engine/render/Material.hpp"
#include "engine/scene/Component.hpp"

namespace vorlix {

/// Looks only: shifts the shade of a block's model a little with its place in the tower, so
/// the tower shows a gentle gradient, and moves its grain so no two blocks look cut alike. The place is the number at
/// the end of the object's name
/// ("block12"), which a cut-off piece shares with the block it was cut from, so both keep one
/// colour. Objects whose name ends in no number keep BaseColor.
class BlockShade : public Component {
public:
    /// The material's colour before any shift.
    Color BaseColor = Color::White();
    /// Largest lightening or darkening, as a fraction of the colour (0.08 = 8 %).
    float Amplitude = 0.08f;
    /// Blocks from the lightest shade to the darkest and back again.
    int Period = 24;

    /// The colour of the block at `place` in the tower.
    Color ShadeFor(int place) const;
    /// Where the material's grain starts on the block at `place`: each block of the tower is a
    /// piece of its own, and a piece cut from it keeps its grain.
    static Vector2 GrainOffsetFor(int place);

protected:
    void Start() override;
};

} // namespace vorlix

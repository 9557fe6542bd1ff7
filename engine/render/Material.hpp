#pragma once

#include "engine/pictures/Picture.hpp"
#include "engine/scene/Math.hpp"

namespace vorlix {

/// Per-object material instance of a mesh: colour, optional texture and its tiling.
struct Material {
    /// How a box is shaded; each is a shader of its own, so a look costs only the boxes that
    /// have it.
    enum class Surface : unsigned char {
        Lit,    ///< lit faces, a thin highlight along the edges
        Glass,  ///< see-through (the colour's alpha) with bright edges and a sheen across its faces
        Shadow, ///< unlit, its alpha fading out towards the edges of its top: a soft shadow
    };

    Color color = Color::White();
    PicturePtr texture;         ///< multiplied with the colour; none = plain colour
    Vector2 textureScale{1, 1}; ///< tiling of the texture over each face
    Vector2 textureOffset{0, 0};
    float emission = 0; ///< 0..1, lifts the colour towards unlit (glass, night windows)
    Surface surface = Surface::Lit;
    /// The texture is laid on each face by the face's size in world units, textureScale times
    /// per unit: a cut piece shows the grain at its own size instead of squeezing the whole
    /// picture. False: once across each face.
    bool worldMapped = false;
};

} // namespace vorlix

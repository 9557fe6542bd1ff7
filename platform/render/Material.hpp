#pragma once

#include "platform/render/Picture.hpp"
#include "platform/scene/Math.hpp"

namespace vorlix {

/// Per-object material instance of a mesh: colour, optional texture and its tiling.
struct Material {
    Color color = Color::White();
    PicturePtr texture;              ///< multiplied with the colour; none = plain colour
    Vector2 textureScale{1, 1};      ///< tiling of the texture over each face
    Vector2 textureOffset{0, 0};
    float emission = 0;              ///< 0..1, lifts the colour towards unlit (glass, night windows)
};

} // namespace vorlix

#pragma once

#include <vector>

#include "tools/assetgen/Canvas.hpp"
#include "tools/assetgen/Vec3.hpp"

namespace vorlix {

/// Boxes seen in isometric projection, the way the game's blocks look: the top face lightest,
/// the left face a step darker, the right face darker still. Drawn back to front.
class IsoScene {
public:
    struct Box {
        Vec3 centre;
        Vec3 size;
        Colour top;    ///< colour of an upward face; sides are shades of it
        Vec3 rotation; ///< radians about x, y, z (for falling pieces)
        float opacity = 1.0f;
        float sideGradient = 0.10f; ///< how much darker the sides get towards their bottom
        float warmShadow = 0.0f;    ///< shifts shaded faces towards red, as warm stone does
    };

    static constexpr float LEFT_SHADE = 0.80f;
    static constexpr float RIGHT_SHADE = 0.63f;

    /// `origin` is where the world origin lands on the picture, `scale` pixels per world unit.
    IsoScene(Vec2 worldOrigin, float pixelsPerUnit) : origin(worldOrigin), scale(pixelsPerUnit) {}

    void Add(const Box& box) { boxes.push_back(box); }
    Vec2 Project(Vec3 p) const;
    void Draw(Canvas& canvas) const;

private:
    Vec2 origin;
    float scale;
    std::vector<Box> boxes;
};

} // namespace vorlix

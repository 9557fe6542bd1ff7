#pragma once

#include "engine/scene/Math.hpp"
#include "screens/animation/ScreenPositioning.hpp"

namespace vorlix {

class Camera;
class GameObject;

/// Scales a sprite object to the camera's view and places it at one of the screen's nine
/// anchor points. Stateless.
class SpriteUtils {
public:
    SpriteUtils() = default;

    /// Scale factors that make the sprite of `object`'s SpriteRenderer fill the orthographic
    /// view (a multiplier of 0.5 fills half of it along that axis). With
    /// `isPreserveAspectRatio` both factors are the larger one, so the sprite covers the view.
    /// Leaves the object at local scale (1, 1, 1).
    static Vector2 GetScaledSize(GameObject& object, const Camera& camera, bool isPreserveAspectRatio,
                                 float xMultiplier, float yMultiplier);
    /// Sets the object's local scale to GetScaledSize's result, with z = 0.
    static void ResizeSpriteToScreen(GameObject& object, const Camera& camera, bool isPreserveAspectRatio,
                                     float xMultiplier, float yMultiplier);
    /// Moves `sprite` to the world point of the viewport fractions of `position`; a value
    /// outside the nine anchor points is treated as TOP_LEFT.
    static void PositionSpriteToScreen(GameObject& sprite, const Camera& camera, ScreenPositioning position);
};

} // namespace vorlix

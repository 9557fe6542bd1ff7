#pragma once

#include "engine/scene/Math.hpp"

namespace vorlix::content {

/// A block's mesh and collider at model scale (1, 1, 1): 200 wide, one step (21) high.
inline constexpr float BLOCK_WIDTH = 200.0f;
inline constexpr float BLOCK_HEIGHT = 21.0f;
/// The foundation is a plinth eight steps tall whose top face sits where a block's would: it
/// reads as the tower's base, and leaves the lower part of the view of play to the landscape.
inline constexpr float FOUNDATION_HEIGHT = 8 * BLOCK_HEIGHT;

/// The light the level's tower is lit by. It falls steeply from behind the viewer's right
/// shoulder: tops get all of it, the faces towards the left a good part and those towards the
/// right little, so the three faces the view shows stand clearly apart (about 1 : 0.78 : 0.6).
inline constexpr Vector3 BLOCK_LIGHT_DIRECTION{-0.228f, -0.835f, 0.501f};
inline constexpr float BLOCK_LIGHT_INTENSITY = 0.66f;
inline constexpr Color BLOCK_LIGHT_AMBIENT{0.47f, 0.46f, 0.47f, 1};

} // namespace vorlix::content

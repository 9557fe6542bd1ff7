#pragma once

namespace vorlix::content {

/// A block's mesh and collider at model scale (1, 1, 1): 200 wide, one step (21) high.
inline constexpr float BLOCK_WIDTH = 200.0f;
inline constexpr float BLOCK_HEIGHT = 21.0f;
/// The foundation is a plinth 30 steps tall whose top face sits where a block's would, so the
/// tower rises from below the view rather than floating; a floor placed anywhere above its
/// bottom hides the rest.
inline constexpr float FOUNDATION_HEIGHT = 30 * BLOCK_HEIGHT;

} // namespace vorlix::content

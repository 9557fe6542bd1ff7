#pragma once

namespace vorlix {

/// The nine anchor points of the screen a sprite can be placed at. CENTRE_RIGHT keeps its
/// historical spelling; scene data refers to it by that name.
enum class ScreenPositioning : int {
    TOP_LEFT = 0,
    TOP_CENTER = 1,
    TOP_RIGHT = 2,
    CENTER_LEFT = 3,
    CENTER = 4,
    CENTRE_RIGHT = 5,
    BOTTOM_LEFT = 6,
    BOTTOM_CENTER = 7,
    BOTTOM_RIGHT = 8,
};

} // namespace vorlix

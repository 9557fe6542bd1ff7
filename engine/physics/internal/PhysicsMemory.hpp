#pragma once

#include <cstddef>

namespace vorlix {

/// Bullet's memory comes through here (btAlignedAllocSetCustom): Bullet does not check what it
/// is given, so an allocation that fails would crash it somewhere inside; here it ends the game
/// with a message instead (OutOfMemory).
class PhysicsMemory {
public:
    /// Routes Bullet's allocations here; before the first physics world is made. Again is harmless.
    static void Install();
    /// For tests: the `count`-th allocation from now (1: the next) fails, as if the system had
    /// no memory left; 0 lets all succeed.
    static void FailAllocation(std::size_t count);
};

} // namespace vorlix

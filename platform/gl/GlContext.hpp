#pragma once

#include <cstdint>

namespace vorlix {

/// Which GL context the objects a renderer keeps (programs, buffers, textures) belong to. A
/// browser may drop its WebGL context and hand out a fresh one later; a phone may do the same
/// while the app is away. Objects made in one generation are gone in the next: whoever keeps
/// them remembers the generation it made them in and makes them again, never deleting the
/// old names (they may already name new objects).
class GlContext {
public:
    static std::uint64_t Generation();
    /// The context came back as a new one: everything made before is lost.
    static void Replaced();
};

} // namespace vorlix

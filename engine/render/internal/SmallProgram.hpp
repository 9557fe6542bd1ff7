#pragma once

namespace vorlix {

/// Compiles and links a program from its two sources, for the renderer's own one-shader passes
/// (the bench's floor frame, the shaded-pixel count): 0 when the driver refuses either.
unsigned LinkSmallProgram(const char* vertex, const char* fragment);

} // namespace vorlix

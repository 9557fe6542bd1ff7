#pragma once

#include "engine/render/DrawList.hpp"

#include <cstdint>

namespace vorlix {

/// A hash of everything in a frame's list that decides its pixels: each item's place, colour,
/// picture (by serial), label text and style, material, the camera and the light. Two lists
/// with the same print draw the same picture, so a frame whose print is the last drawn one's
/// need not be drawn again. The frame number is left out.
std::uint64_t PrintOf(const DrawList& list);

} // namespace vorlix

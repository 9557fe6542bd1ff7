#pragma once

#include "engine/scene/Math.hpp"

#include <array>

namespace vorlix {

struct Rect;

/// What the pixels of a frame are shaded for, as the benchmark reports them.
enum class PixelPass { Backdrop, Opaque, Glass, Effects, Hud, Count };
constexpr const char* PIXEL_PASS_NAMES[] = {"backdrop", "opaque", "glass", "effects", "hud"};
using PassPixels = std::array<double, static_cast<size_t>(PixelPass::Count)>;

/// Screen-space areas of what a draw covers, in pixels of a `width` x `height` viewport, from
/// its geometry alone: what the rasterizer shades for it before any depth test rejects a pixel.
namespace coverage {

/// The area of a rectangle (local units) drawn through `toClip`, clipped to the viewport.
double OfRect(const Matrix4& toClip, const Rect& rect, int width, int height);
/// The area of the faces of the unit cube (-0.5..0.5) placed by `model` that face the viewer
/// (the box's outline), or of those of one face group's pair (MeshRenderer's slots; -1 all).
double OfBox(const Matrix4& viewProjection, const Matrix4& model, int faceGroup, int width, int height);

} // namespace coverage

} // namespace vorlix

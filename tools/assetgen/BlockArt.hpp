#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace vorlix {

/// The grain of each block material: a small grey picture that repeats across a block's faces
/// (one repeat per full block width) and is multiplied by the block's colour, so the colour
/// stays the location's and the picture only says stone, sandstone, painted wood, moss, ice,
/// coral or glass. Every picture tiles without a seam.
class BlockArt {
public:
    /// Side of each picture in pixels.
    static constexpr int SIZE = 128;

    /// The material names, as the block templates are named ("stone", "sandstone", ...).
    static const std::vector<std::string>& Materials();
    /// Writes 3d/blocks/<material>-surface.png for every material.
    static bool WriteAll(const std::filesystem::path& resources);
    /// The grey value (0..1) of `material` at pixel (x, y); what WriteAll saves.
    static float Value(const std::string& material, int x, int y);
};

} // namespace vorlix

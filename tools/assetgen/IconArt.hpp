#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "tools/assetgen/Canvas.hpp"

namespace vorlix {

/// The UI icons: white shapes on transparent (tinted by the game), drawn on a 256 unit grid
/// with one stroke weight for every line.
class IconArt {
public:
    static constexpr int SIZE = 256;
    /// Pixels across each written icon: the largest any screen draws one on the reference
    /// canvas (the map's lock); a larger file would only add bytes to download.
    static constexpr int FILE_SIZE = 170;
    static constexpr float STROKE = 22.0f;

    static const std::vector<std::string>& Names();

    /// Coverage (0..1) of icon `name` at `p` in icon units, where one output pixel is `pixel`
    /// icon units wide.
    static float Coverage(const std::string& name, Vec2 p, float pixel);

    /// Paints icon `name` centred at `centre`, `size` pixels across, in `colour`.
    static void Paint(Canvas& canvas, const std::string& name, Vec2 centre, float size, Colour colour);

    /// Writes ui/icons/<name> for every icon.
    static bool WriteAll(const std::filesystem::path& resources);
};

} // namespace vorlix

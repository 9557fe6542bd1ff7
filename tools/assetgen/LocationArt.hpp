#pragma once

#include <filesystem>
#include <string>

#include "tools/assetgen/Canvas.hpp"

namespace vorlix {

/// The backdrop of one location: sky, sun (or moon) and layered landscape, plus the card
/// thumbnail that shows the three together.
class LocationArt {
public:
    static constexpr int WIDTH = 1080;
    static constexpr int HEIGHT = 1920;
    static constexpr int SUN_SIZE = 512;
    static constexpr int THUMB_WIDTH = 360;
    static constexpr int THUMB_HEIGHT = 640;
    /// The sky and the sun layer hold nothing sharper than their soft rims, so they are
    /// stored this many times smaller than the reference canvas and the GPU's bilinear
    /// filter stretches them back: a quarter of the bytes to download, the same look.
    static constexpr int SMOOTH_LAYER_REDUCTION = 2;

    /// Location ids in unlocking order.
    static const std::vector<std::string>& Ids();

    /// Writes locations/<id>/background, foreground, foreground-thumbnail and the sun or moon.
    static bool Write(const std::string& id, const std::filesystem::path& resources);

    /// Background, sun and foreground composited on the reference canvas (also the advert's base).
    static Canvas Composite(const std::string& id);
};

} // namespace vorlix

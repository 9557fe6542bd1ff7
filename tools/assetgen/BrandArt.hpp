#pragma once

#include <filesystem>

#include "tools/assetgen/Canvas.hpp"

namespace vorlix {

/// The game's own marks: the splash logo (a stylised tower with a falling cut piece), the app
/// icon, and the poster of the desktop stand-in advert. None of them carries text.
class BrandArt {
public:
    static bool WriteAll(const std::filesystem::path& resources);
    static bool WriteAdvert(const std::filesystem::path& resources);

    static Canvas Logo();
    static Canvas AppIcon();
    static Canvas AdvertPoster();
};

} // namespace vorlix

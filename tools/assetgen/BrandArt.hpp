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
    /// The desktop's menu icon in the hicolor theme's sizes, as FOLDER/hicolor/NxN/apps/vorlix.png.
    static bool WriteDesktopIcons(const std::filesystem::path& folder);
    static constexpr int DESKTOP_ICON_SIZES[] = {16, 24, 32, 48, 64, 128, 256, 512};

    /// The splash draws the logo 600 pixels across; it is drawn at 800 and written at that size.
    static constexpr int LOGO_FILE_SIZE = 600;

    static Canvas Logo();
    static Canvas AppIcon();
    static Canvas AdvertPoster();
    /// The app icon as a rounded tile on transparency, `size` pixels square.
    static Canvas DesktopIcon(int size);
};

} // namespace vorlix

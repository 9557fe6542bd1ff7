#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

#include "tools/assetgen/Canvas.hpp"

namespace vorlix {

/// The game's own marks: the splash logo (a stylised tower with a falling cut piece), the app
/// icon, and the poster of the desktop stand-in advert. None of them carries text.
class BrandArt {
public:
    static bool WriteAll(const std::filesystem::path& resources);
    /// The glow's pixels, RGBA rows top first: white everywhere (so that filtering and the
    /// halving of a smaller screen blend no black into the edge), its alpha the coverage that the
    /// UI's rounded-corner shader gives a disc of that size drawn pixel for pixel.
    static std::vector<std::uint8_t> GlowPixels();
    static bool WriteAdvert(const std::filesystem::path& resources);
    /// The desktop's menu icon in the hicolor theme's sizes, as FOLDER/hicolor/NxN/apps/vorlix.png.
    static bool WriteDesktopIcons(const std::filesystem::path& folder);
    static constexpr int DESKTOP_ICON_SIZES[] = {16, 24, 32, 48, 64, 128, 256, 512};
    /// The browser's home-screen icons besides the 512 px app icon: FOLDER/icon-192.png (older
    /// launchers) and FOLDER/icon-maskable-512.png, whose sun and tower sit inside the middle
    /// circle that a launcher's mask of any shape keeps (80 % of the side).
    static bool WriteWebIcons(const std::filesystem::path& folder);
    static constexpr int WEB_SMALL_ICON_SIZE = 192;
    static constexpr float MASKABLE_CONTENT_SCALE = 0.76f;

    /// The splash draws the logo 600 pixels across; it is drawn at 800 and written at that size.
    static constexpr int LOGO_FILE_SIZE = 600;

    /// The soft light behind the logo: a round glow, brightest at its centre, that the splash draws
    /// GLOW_SIZE pixels across (at 1080x1920) and tints with its colour.
    static constexpr int GLOW_SIZE = 760;

    static Canvas Logo();
    /// `contentScale` below 1 draws the sun and the tower smaller about the centre.
    static Canvas AppIcon(float contentScale = 1.0f);
    static Canvas AdvertPoster();
    /// The app icon as a rounded tile on transparency, `size` pixels square.
    static Canvas DesktopIcon(int size);
};

} // namespace vorlix

#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace vorlix {

/// A picture (PNG) loaded by resource path ("ui/icons/play"), shared and cached by path.
/// Pixels are RGBA8, rows top first; the renderer uploads them on first use.
class Picture {
public:
    /// The cached picture at `path`, or null when the path names no picture (never a crash).
    static std::shared_ptr<Picture> Load(std::string_view path);
    /// A picture made from pixels in memory (tests, generated textures).
    static std::shared_ptr<Picture> FromPixels(std::string name, int width, int height, std::vector<std::uint8_t> rgba);
    /// Drops cached pictures nobody holds any more.
    static void TrimCache();

    const std::string& Path() const { return path; }
    int Width() const { return width; }
    int Height() const { return height; }
    const std::vector<std::uint8_t>& Pixels() const;

    /// Renderer-owned texture handle (0 until uploaded).
    mutable unsigned textureId = 0;

    Picture(std::string path, int width, int height, std::vector<std::uint8_t> rgba);

private:
    std::string path;
    int width;
    int height;
    std::vector<std::uint8_t> pixels;
};

using PicturePtr = std::shared_ptr<Picture>;

} // namespace vorlix

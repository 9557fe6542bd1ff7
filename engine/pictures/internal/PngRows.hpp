#pragma once

#include "engine/resources/ResourceFile.hpp"

#include <cstdint>
#include <filesystem>
#include <string>

namespace vorlix {

/// Reads a PNG a band of rows at a time as RGBA8 (palettes, grey and 16-bit samples expanded
/// or cut to 8 bits, opaque pictures given an alpha of 255), so that a picture can be reduced
/// while it is read and its full-size pixels are never in memory at once. Interlaced files
/// cannot be read this way, nor files of other formats: Open says so with an empty error, and the
/// caller decodes them whole.
class PngRows {
public:
    PngRows() = default;
    ~PngRows();
    PngRows(const PngRows&) = delete;
    PngRows& operator=(const PngRows&) = delete;

    bool Open(const std::filesystem::path& path, std::string& error);
    int Width() const { return width; }
    int Height() const { return height; }
    /// The next `count` rows, one after the other, `Width() * 4` bytes each.
    bool Read(std::uint8_t* rows, int count, std::string& error);

private:
    ResourceFile file;
    void* png = nullptr;  // png_structp
    void* info = nullptr; // png_infop
    int width = 0;
    int height = 0;
};

} // namespace vorlix

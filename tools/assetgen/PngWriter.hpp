#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

namespace vorlix {

/// Minimal PNG encoder (8-bit RGB or RGBA, zlib at level 9) so that the generator needs no
/// image library and its files come out byte-identical on every run.
class PngWriter {
public:
    static bool Write(const std::filesystem::path& file, int width, int height, int channels,
                      const std::vector<std::uint8_t>& pixels);
};

} // namespace vorlix

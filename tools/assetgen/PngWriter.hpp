#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

namespace vorlix {

/// Minimal lossless PNG encoder, so that the generator needs no image library and its files
/// come out byte-identical on every run. The game downloads every byte it writes, so it
/// tries several encodings of the same pixels and keeps the smallest: a palette when the
/// picture has at most 256 colours, each row filter and zlib strategy.
class PngWriter {
public:
    /// `pixels`: 8-bit RGB (`channels` 3) or RGBA (4), rows top first.
    static bool Write(const std::filesystem::path& file, int width, int height, int channels,
                      const std::vector<std::uint8_t>& pixels);

    /// The PNG file's bytes; empty when zlib fails.
    static std::vector<std::uint8_t> Encode(int width, int height, int channels,
                                            const std::vector<std::uint8_t>& pixels);
};

} // namespace vorlix

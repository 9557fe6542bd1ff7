#include "tools/assetgen/PngWriter.hpp"

#include <zlib.h>

#include <array>
#include <cstdlib>
#include <fstream>
#include <string_view>

namespace vorlix {

namespace {

void putU32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    out.push_back(static_cast<std::uint8_t>(v >> 24));
    out.push_back(static_cast<std::uint8_t>(v >> 16));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
    out.push_back(static_cast<std::uint8_t>(v));
}

void putChunk(std::vector<std::uint8_t>& out, std::string_view type, const std::vector<std::uint8_t>& data) {
    putU32(out, static_cast<std::uint32_t>(data.size()));
    const std::size_t start = out.size();
    out.insert(out.end(), type.begin(), type.end());
    out.insert(out.end(), data.begin(), data.end());
    const uLong crc = crc32(0L, out.data() + start, static_cast<uInt>(out.size() - start));
    putU32(out, static_cast<std::uint32_t>(crc));
}

int paeth(int a, int b, int c) {
    const int p = a + b - c;
    const int pa = std::abs(p - a);
    const int pb = std::abs(p - b);
    const int pc = std::abs(p - c);
    if (pa <= pb && pa <= pc) return a;
    if (pb <= pc) return b;
    return c;
}

} // namespace

bool PngWriter::Write(const std::filesystem::path& file, int width, int height, int channels,
                      const std::vector<std::uint8_t>& pixels) {
    const std::size_t stride = static_cast<std::size_t>(width) * channels;
    std::vector<std::uint8_t> filtered;
    filtered.reserve((stride + 1) * height);
    std::vector<std::uint8_t> zero(stride, 0);
    std::array<std::vector<std::uint8_t>, 5> candidates;
    for (auto& c : candidates) c.resize(stride);

    for (int y = 0; y < height; ++y) {
        const std::uint8_t* row = pixels.data() + stride * y;
        const std::uint8_t* up = y > 0 ? pixels.data() + stride * (y - 1) : zero.data();
        // The usual heuristic: the filter whose output has the smallest sum of signed magnitudes.
        std::size_t bestType = 0;
        long bestScore = -1;
        for (std::size_t type = 0; type < 5; ++type) {
            long score = 0;
            for (std::size_t i = 0; i < stride; ++i) {
                const int left = i >= static_cast<std::size_t>(channels) ? row[i - channels] : 0;
                const int above = up[i];
                const int corner = i >= static_cast<std::size_t>(channels) ? up[i - channels] : 0;
                int predicted = 0;
                switch (type) {
                    case 1: predicted = left; break;
                    case 2: predicted = above; break;
                    case 3: predicted = (left + above) / 2; break;
                    case 4: predicted = paeth(left, above, corner); break;
                    default: break;
                }
                const auto value = static_cast<std::uint8_t>(row[i] - predicted);
                candidates[type][i] = value;
                score += value < 128 ? value : 256 - value;
            }
            if (bestScore < 0 || score < bestScore) {
                bestScore = score;
                bestType = type;
            }
        }
        filtered.push_back(static_cast<std::uint8_t>(bestType));
        filtered.insert(filtered.end(), candidates[bestType].begin(), candidates[bestType].end());
    }

    uLongf packedSize = compressBound(static_cast<uLong>(filtered.size()));
    std::vector<std::uint8_t> packed(packedSize);
    if (compress2(packed.data(), &packedSize, filtered.data(), static_cast<uLong>(filtered.size()), 9) != Z_OK) {
        return false;
    }
    packed.resize(packedSize);

    std::vector<std::uint8_t> out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<std::uint8_t> header;
    putU32(header, static_cast<std::uint32_t>(width));
    putU32(header, static_cast<std::uint32_t>(height));
    header.push_back(8);                              // bit depth
    header.push_back(channels == 4 ? 6 : 2);          // colour type: RGBA or RGB
    header.push_back(0);                              // deflate
    header.push_back(0);                              // adaptive filtering
    header.push_back(0);                              // no interlace
    putChunk(out, "IHDR", header);
    putChunk(out, "IDAT", packed);
    putChunk(out, "IEND", {});

    std::ofstream stream(file, std::ios::binary | std::ios::trunc);
    stream.write(reinterpret_cast<const char*>(out.data()), static_cast<std::streamsize>(out.size()));
    return static_cast<bool>(stream);
}

} // namespace vorlix

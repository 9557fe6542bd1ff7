/*
 * Packs 8-bit pixels into PNG bytes by encoding the same picture several ways and keeping the
 * shortest result. Encode builds a truecolour file first; if indexed finds few enough colours, it
 * builds a palette file too, which replaces the first only when strictly smaller. Both rasters go
 * through smallestData, which filters the rows once, then compresses different filter and strategy
 * pairs on separate threads. A zlib failure travels up as nullopt, and for the truecolour data it
 * becomes an empty vector from Encode and false from Write.
 */
#include "tools/assetgen/PngWriter.hpp"

#include <zlib.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <fstream>
#include <future>
#include <optional>
#include <string_view>

namespace vorlix {

namespace {

// PNG integers are big-endian, and shifting gives that order on any host: 1080 is 0x438 and goes
// out as 00 00 04 38.
void putU32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    out.push_back(static_cast<std::uint8_t>(v >> 24));
    out.push_back(static_cast<std::uint8_t>(v >> 16));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
    out.push_back(static_cast<std::uint8_t>(v));
}

void putChunk(std::vector<std::uint8_t>& out, std::string_view type, const std::vector<std::uint8_t>& data) {
    putU32(out, static_cast<std::uint32_t>(data.size()));
    // The checksum covers the type and the data but not the length, so the start is taken after
    // the length is written. It is an offset rather than a pointer because the inserts below may
    // reallocate the buffer.
    const std::size_t start = out.size();
    out.insert(out.end(), type.begin(), type.end());
    out.insert(out.end(), data.begin(), data.end());
    const uLong crc = crc32(0L, out.data() + start, static_cast<uInt>(out.size() - start));
    putU32(out, static_cast<std::uint32_t>(crc));
}

// Predicts a byte as whichever of left, above and corner lies nearest to a + b - c. With 10, 20
// and 12 the estimate is 18, the distances are 8, 2 and 6, and 20 wins. Ties go to left, then
// above; a decoder breaks them the same way, so the order of the tests must stay.
int paeth(int a, int b, int c) {
    const int p = a + b - c;
    const int pa = std::abs(p - a);
    const int pb = std::abs(p - b);
    const int pc = std::abs(p - c);
    if (pa <= pb && pa <= pc) return a;
    if (pb <= pc) return b;
    return c;
}

/// Pixels as PNG stores them before filtering: samples of `bytesPerPixel` bytes, rows top first.
struct Raster {
    int width = 0;
    int height = 0;
    int bytesPerPixel = 0;
    std::vector<std::uint8_t> bytes;
};

// The index of a filter here is also its number in the PNG format (none, Sub, Up, Average, Paeth),
// and filtered writes it out unchanged as the row's type byte.
constexpr int FILTER_TYPES = 5;
/// Every row with the same filter type, or (this value) each row with the type whose output
/// has the smallest sum of signed magnitudes, the usual heuristic.
constexpr int PER_ROW_FILTER = FILTER_TYPES;

/// Each row of `raster` through each of the five filters: rows[type][y] is that row's output.
std::array<std::vector<std::uint8_t>, FILTER_TYPES> filterAll(const Raster& raster) {
    const std::size_t stride = static_cast<std::size_t>(raster.width) * raster.bytesPerPixel;
    const std::size_t bpp = static_cast<std::size_t>(raster.bytesPerPixel);
    std::array<std::vector<std::uint8_t>, FILTER_TYPES> out;
    for (auto& o : out) o.resize(stride * raster.height);
    // The row above the first one counts as all zeros.
    const std::vector<std::uint8_t> zero(stride, 0);
    for (int y = 0; y < raster.height; ++y) {
        const std::uint8_t* row = raster.bytes.data() + stride * y;
        const std::uint8_t* up = y > 0 ? row - stride : zero.data();
        for (std::size_t i = 0; i < stride; ++i) {
            // Neighbours are one whole pixel back, so red is predicted from red; bytes left of the
            // first pixel count as zero.
            const int left = i >= bpp ? row[i - bpp] : 0;
            const int above = up[i];
            const int corner = i >= bpp ? up[i - bpp] : 0;
            const std::size_t at = stride * y + i;
            out[0][at] = row[i];
            // Predictions use the unfiltered bytes, and differences wrap modulo 256: 3 - 5 is
            // stored as 254, and a decoder adding 5 gets 3 back.
            out[1][at] = static_cast<std::uint8_t>(row[i] - left);
            out[2][at] = static_cast<std::uint8_t>(row[i] - above);
            // The sum is an int, so 200 and 100 average to 150 instead of wrapping first.
            out[3][at] = static_cast<std::uint8_t>(row[i] - (left + above) / 2);
            out[4][at] = static_cast<std::uint8_t>(row[i] - paeth(left, above, corner));
        }
    }
    return out;
}

/// The filtered image stream: each row's filter type byte, then the row.
std::vector<std::uint8_t> filtered(const Raster& raster,
                                   const std::array<std::vector<std::uint8_t>, FILTER_TYPES>& rows, int mode) {
    const std::size_t stride = static_cast<std::size_t>(raster.width) * raster.bytesPerPixel;
    std::vector<std::uint8_t> out;
    out.reserve((stride + 1) * raster.height);
    for (int y = 0; y < raster.height; ++y) {
        int type = mode;
        if (mode == PER_ROW_FILTER) {
            // A negative score means no type has been tried yet. The strict comparison below
            // leaves a tie with the lower type number.
            long bestScore = -1;
            for (int t = 0; t < FILTER_TYPES; ++t) {
                long score = 0;
                for (std::size_t i = 0; i < stride; ++i) {
                    const std::uint8_t v = rows[t][stride * y + i];
                    // Counts the byte as the size of a signed difference: 3 costs 3, while 254
                    // stands for -2 and costs 2.
                    score += v < 128 ? v : 256 - v;
                }
                if (bestScore < 0 || score < bestScore) {
                    bestScore = score;
                    type = t;
                }
            }
        }
        out.push_back(static_cast<std::uint8_t>(type));
        const auto begin = rows[type].begin() + static_cast<std::ptrdiff_t>(stride * y);
        out.insert(out.end(), begin, begin + static_cast<std::ptrdiff_t>(stride));
    }
    return out;
}

// Compresses the whole buffer in one call at level 9 with the largest window. The :: prefix in the
// body selects zlib's function instead of this one.
std::optional<std::vector<std::uint8_t>> deflate(const std::vector<std::uint8_t>& data, int strategy) {
    z_stream stream{};
    if (deflateInit2(&stream, 9, Z_DEFLATED, 15, 9, strategy) != Z_OK) return std::nullopt;
    // deflateBound gives the worst-case size for the settings just initialised, so it must follow
    // deflateInit2. With that much room a single Z_FINISH call can complete the stream.
    std::vector<std::uint8_t> out(deflateBound(&stream, static_cast<uLong>(data.size())));
    stream.next_in = const_cast<Bytef*>(data.data());
    stream.avail_in = static_cast<uInt>(data.size());
    stream.next_out = out.data();
    stream.avail_out = static_cast<uInt>(out.size());
    const int result = ::deflate(&stream, Z_FINISH);
    out.resize(stream.total_out);
    // Runs before the result is checked, so zlib's state is released on failure as well.
    deflateEnd(&stream);
    if (result != Z_STREAM_END) return std::nullopt;
    return out;
}

/// The picture as palette indices when it has at most 256 colours. Colours with some
/// transparency come first, so the transparency chunk stops at the last of them.
struct Indexed {
    Raster indices;
    std::vector<std::uint8_t> palette;      ///< RGB triples
    std::vector<std::uint8_t> transparency; ///< alpha of the leading entries
};

// Works in two passes: the first collects the distinct colours in a sorted vector, the second
// replaces each pixel by its colour's position there. With at most 256 entries, each position fits
// in one byte.
std::optional<Indexed> indexed(int width, int height, int channels, const std::vector<std::uint8_t>& pixels) {
    const std::size_t count = static_cast<std::size_t>(width) * height;
    // Packs a pixel into one sortable number. Opaque red becomes 0x1FF0000FF, and the same red at
    // alpha 128 becomes 0x0FF000080, which sorts before it. Pictures without an alpha channel
    // count as opaque throughout.
    auto colourAt = [&](std::size_t i) {
        const std::uint8_t* p = pixels.data() + i * channels;
        const std::uint32_t alpha = channels == 4 ? p[3] : 255;
        // Sort key: opaque colours after the others, then by value.
        return ((alpha == 255 ? 1ULL : 0ULL) << 32) | (std::uint32_t(p[0]) << 24) | (std::uint32_t(p[1]) << 16) |
               (std::uint32_t(p[2]) << 8) | alpha;
    };
    std::vector<std::uint64_t> colours;
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint64_t c = colourAt(i);
        auto at = std::lower_bound(colours.begin(), colours.end(), c);
        if (at != colours.end() && *at == c) continue;
        // Reached only for a colour not seen before, so exactly 256 colours still pass and the
        // 257th gives up.
        if (colours.size() == 256) return std::nullopt;
        colours.insert(at, c);
    }
    Indexed out;
    out.indices = {width, height, 1, std::vector<std::uint8_t>(count)};
    for (std::size_t i = 0; i < count; ++i) {
        // This search always finds an exact match, because the first pass inserted every pixel's
        // colour.
        const auto at = std::lower_bound(colours.begin(), colours.end(), colourAt(i));
        out.indices.bytes[i] = static_cast<std::uint8_t>(at - colours.begin());
    }
    for (const std::uint64_t c : colours) {
        out.palette.push_back(static_cast<std::uint8_t>(c >> 24));
        out.palette.push_back(static_cast<std::uint8_t>(c >> 16));
        out.palette.push_back(static_cast<std::uint8_t>(c >> 8));
        // Bit 32 is clear for colours that are not fully opaque. Those sort first, so entry n of
        // the transparency list always belongs to palette entry n; a decoder treats the entries
        // past its end as opaque.
        if ((c >> 32) == 0) out.transparency.push_back(static_cast<std::uint8_t>(c));
    }
    return out;
}

/// The smallest image data of the filter choices and zlib strategies that win on our art
/// (no filter or Sub for the whole picture often beats the per-row heuristic on flat shapes).
/// The candidates are compressed side by side; the first smallest wins, so the choice does
/// not depend on timing.
std::optional<std::vector<std::uint8_t>> smallestData(const Raster& raster) {
    // Filtered once here and then only read by the tasks, so they can share it without locking.
    const auto rows = filterAll(raster);
    struct Choice {
        int mode;
        int strategy;
    };
    std::vector<Choice> choices;
    // Four filter modes times two strategies make eight candidates, run as two batches of four.
    for (int mode : {PER_ROW_FILTER, 0, 1, 2}) {
        for (int strategy : {Z_DEFAULT_STRATEGY, Z_FILTERED}) choices.push_back({mode, strategy});
    }
    // A few at a time: the machine is shared with builds.
    constexpr std::size_t AT_ONCE = 4;
    std::optional<std::vector<std::uint8_t>> best;
    for (std::size_t first = 0; first < choices.size(); first += AT_ONCE) {
        std::vector<std::future<std::optional<std::vector<std::uint8_t>>>> running;
        for (std::size_t i = first; i < std::min(choices.size(), first + AT_ONCE); ++i) {
            // The raster and the rows are captured by reference and must outlive the tasks. They
            // do, even on the early return below, because a future from std::async waits for its
            // task when destroyed. The choice is copied, since i moves on.
            running.push_back(std::async(std::launch::async, [&raster, &rows, choice = choices[i]] {
                return deflate(filtered(raster, rows, choice.mode), choice.strategy);
            }));
        }
        for (auto& candidate : running) {
            auto packed = candidate.get();
            if (!packed) return std::nullopt;
            if (!best || packed->size() < best->size()) best = std::move(packed);
        }
    }
    return best;
}

std::vector<std::uint8_t> file(int width, int height, std::uint8_t colourType, const std::vector<std::uint8_t>& data,
                               const Indexed* palette) {
    std::vector<std::uint8_t> out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<std::uint8_t> header;
    putU32(header, static_cast<std::uint32_t>(width));
    putU32(header, static_cast<std::uint32_t>(height));
    header.push_back(8);          // bit depth
    header.push_back(colourType); // 2 RGB, 3 palette, 6 RGBA
    header.push_back(0);          // deflate
    header.push_back(0);          // adaptive filtering
    header.push_back(0);          // no interlace
    putChunk(out, "IHDR", header);
    if (palette) {
        // The order matters: the palette has to precede its transparency, and both have to precede
        // the image data.
        putChunk(out, "PLTE", palette->palette);
        // Left out when every colour is opaque.
        if (!palette->transparency.empty()) putChunk(out, "tRNS", palette->transparency);
    }
    putChunk(out, "IDAT", data);
    putChunk(out, "IEND", {});
    return out;
}

} // namespace

std::vector<std::uint8_t> PngWriter::Encode(int width, int height, int channels,
                                            const std::vector<std::uint8_t>& pixels) {
    const Raster truecolour{width, height, channels, pixels};
    auto data = smallestData(truecolour);
    // Only a failure of the truecolour data fails the whole call; if the palette data fails, the
    // truecolour file is still returned.
    if (!data) return {};
    std::vector<std::uint8_t> best = file(width, height, channels == 4 ? 6 : 2, *data, nullptr);
    if (auto palette = indexed(width, height, channels, pixels)) {
        if (auto indexedData = smallestData(palette->indices)) {
            std::vector<std::uint8_t> candidate = file(width, height, 3, *indexedData, &*palette);
            // Whole files are compared rather than compressed data, because the palette version
            // also pays for its extra chunks.
            if (candidate.size() < best.size()) best = std::move(candidate);
        }
    }
    return best;
}

bool PngWriter::Write(const std::filesystem::path& file, int width, int height, int channels,
                      const std::vector<std::uint8_t>& pixels) {
    const std::vector<std::uint8_t> out = Encode(width, height, channels, pixels);
    // Checked before the file is opened, since opening truncates it; a failed encode leaves an
    // existing file as it was.
    if (out.empty()) return false;
    std::ofstream stream(file, std::ios::binary | std::ios::trunc);
    stream.write(reinterpret_cast<const char*>(out.data()), static_cast<std::streamsize>(out.size()));
    // A file that could not be opened also ends up here as false.
    return static_cast<bool>(stream);
}

} // namespace vorlix

#include "engine/audio/internal/SoundInfo.hpp"

#include "engine/resources/ResourceFile.hpp"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

namespace vorlix {

namespace {
std::uint32_t le32(const unsigned char* p) {
    return std::uint32_t(p[0]) | (std::uint32_t(p[1]) << 8) | (std::uint32_t(p[2]) << 16) | (std::uint32_t(p[3]) << 24);
}
std::uint16_t le16(const unsigned char* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }
std::uint64_t le64(const unsigned char* p) { return std::uint64_t(le32(p)) | (std::uint64_t(le32(p + 4)) << 32); }

std::optional<float> wavLength(ResourceFile& in) {
    unsigned char riff[12];
    if (!in.Seek(0) || !in.ReadExact(riff, 12) || std::memcmp(riff + 8, "WAVE", 4) != 0) return std::nullopt;
    std::uint32_t byteRate = 0;
    // Chunks follow one another; "fmt " gives the rate, "data" the amount.
    for (int guard = 0; guard < 64; ++guard) {
        unsigned char header[8];
        if (!in.ReadExact(header, 8)) return std::nullopt;
        const std::uint32_t size = le32(header + 4);
        if (std::memcmp(header, "fmt ", 4) == 0) {
            unsigned char fmt[16];
            if (size < 16 || !in.ReadExact(fmt, 16)) return std::nullopt;
            byteRate = le32(fmt + 8);
            if (le16(fmt + 2) == 0 || byteRate == 0) return std::nullopt;
            // Widened before adding: a chunk of 0xFFFFFFFF bytes and its pad byte must not wrap to 0.
            if (!in.Skip(static_cast<std::int64_t>(size) - 16 + (size & 1))) return std::nullopt;
        } else if (std::memcmp(header, "data", 4) == 0) {
            if (byteRate == 0) return std::nullopt;
            return static_cast<float>(static_cast<double>(size) / byteRate);
        } else {
            if (!in.Skip(static_cast<std::int64_t>(size) + (size & 1))) return std::nullopt;
        }
    }
    return std::nullopt;
}

std::optional<float> oggLength(ResourceFile& in) {
    // The identification header (in the first page) gives the sample rate; the granule
    // position of the last page is the number of samples per channel.
    std::vector<unsigned char> head(4096);
    if (!in.Seek(0)) return std::nullopt;
    std::size_t got = 0;
    while (got < head.size()) {
        const std::size_t n = in.Read(head.data() + got, head.size() - got);
        if (n == 0) break;
        got += n;
    }
    head.resize(got);
    if (head.size() < 64 || std::memcmp(head.data(), "OggS", 4) != 0) return std::nullopt;
    static constexpr unsigned char VORBIS_ID[7] = {1, 'v', 'o', 'r', 'b', 'i', 's'};
    auto id = std::search(head.begin(), head.end(), std::begin(VORBIS_ID), std::end(VORBIS_ID));
    if (id == head.end() || head.end() - id < 16) return std::nullopt;
    const std::uint32_t rate = le32(&*(id + 12));
    if (rate == 0) return std::nullopt;

    const std::int64_t size = in.Size();
    if (size < 0) return std::nullopt;
    const std::int64_t tailSize = std::min<std::int64_t>(size, 65536);
    std::vector<unsigned char> tail(static_cast<size_t>(tailSize));
    if (!in.Seek(size - tailSize) || !in.ReadExact(tail.data(), tail.size())) return std::nullopt;
    // A page header needs 14 bytes for its granule position; search from the last possible start.
    for (size_t i = tail.size() >= 14 ? tail.size() - 13 : 0; i-- > 0;) {
        if (std::memcmp(&tail[i], "OggS", 4) == 0) {
            const std::uint64_t granule = le64(&tail[i + 6]);
            return static_cast<float>(static_cast<double>(granule) / rate);
        }
    }
    return std::nullopt;
}
} // namespace

std::optional<float> SoundInfo::Length(const std::filesystem::path& file) {
    ResourceFile in = ResourceFile::Open(file);
    unsigned char magic[4];
    if (!in.ReadExact(magic, 4)) return std::nullopt;
    if (std::memcmp(magic, "RIFF", 4) == 0) return wavLength(in);
    if (std::memcmp(magic, "OggS", 4) == 0) return oggLength(in);
    return std::nullopt;
}

} // namespace vorlix

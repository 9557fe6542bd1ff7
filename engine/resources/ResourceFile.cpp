/*
 * Wraps one SDL_RWops stream that a single object owns at a time, and builds whole-file reading on
 * top of it. A failed open leaves a null stream, which the reading and seeking methods answer with
 * 0, false or -1. Moving or Release empties the source, so the stream is closed once, by its last
 * holder.
 */
#include "engine/resources/ResourceFile.hpp"

#include <SDL_rwops.h>

#include <utility>

namespace vorlix {

ResourceFile ResourceFile::Open(const std::filesystem::path& file) {
    return ResourceFile(SDL_RWFromFile(file.c_str(), "rb"));
}

std::optional<std::vector<std::uint8_t>> ResourceFile::ReadAll(const std::filesystem::path& file) {
    ResourceFile in = Open(file);
    if (!in) return std::nullopt;
    std::vector<std::uint8_t> bytes;
    const std::int64_t size = in.Size();
    if (size > 0) bytes.reserve(static_cast<std::size_t>(size));
    std::uint8_t chunk[16384];
    // Reads until nothing comes, so a stream of unknown size works too; with full reads, 40000
    // bytes arrive as 16384, 16384 and 7232.
    for (;;) {
        const std::size_t n = in.Read(chunk, sizeof chunk);
        if (n == 0) break;
        bytes.insert(bytes.end(), chunk, chunk + n);
    }
    // A short read of a file whose size was known is a failed read, not the end.
    if (size >= 0 && bytes.size() != static_cast<std::size_t>(size)) return std::nullopt;
    return bytes;
}

std::optional<std::string> ResourceFile::ReadText(const std::filesystem::path& file) {
    auto bytes = ReadAll(file);
    if (!bytes) return std::nullopt;
    return std::string(bytes->begin(), bytes->end());
}

ResourceFile::~ResourceFile() {
    if (rw) SDL_RWclose(rw);
}

ResourceFile::ResourceFile(ResourceFile&& other) noexcept : rw(std::exchange(other.rw, nullptr)) {}

ResourceFile& ResourceFile::operator=(ResourceFile&& other) noexcept {
    if (this != &other) {
        // The stream held until now is closed first, or it would leak.
        if (rw) SDL_RWclose(rw);
        rw = std::exchange(other.rw, nullptr);
    }
    return *this;
}

std::size_t ResourceFile::Read(void* into, std::size_t bytes) { return rw ? SDL_RWread(rw, into, 1, bytes) : 0; }

bool ResourceFile::ReadExact(void* into, std::size_t bytes) {
    auto* at = static_cast<std::uint8_t*>(into);
    // A short read goes on from where it stopped; on false the buffer may be partly filled.
    while (bytes > 0) {
        const std::size_t n = Read(at, bytes);
        if (n == 0) return false;
        at += n;
        bytes -= n;
    }
    return true;
}

std::int64_t ResourceFile::Size() { return rw ? SDL_RWsize(rw) : -1; }

bool ResourceFile::Seek(std::int64_t offset) { return rw && SDL_RWseek(rw, offset, RW_SEEK_SET) == offset; }

// SDL_RWseek answers with the new position from the start, so 0 and up is success.
bool ResourceFile::Skip(std::int64_t offset) { return rw && SDL_RWseek(rw, offset, RW_SEEK_CUR) >= 0; }

SDL_RWops* ResourceFile::Release() { return std::exchange(rw, nullptr); }

} // namespace vorlix

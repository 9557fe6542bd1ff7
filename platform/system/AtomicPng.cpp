#include "platform/system/AtomicPng.hpp"

#include "platform/system/AtomicFile.hpp"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace vorlix {

namespace {

// An SDL stream that collects what is written into a growing buffer.
struct MemoryStream {
    std::vector<std::uint8_t> bytes;
    std::size_t position = 0;

    // `data1` must hold the MemoryStream's address before a callback runs; Write sets it right
    // after allocating the stream.
    static MemoryStream& of(SDL_RWops* stream) { return *static_cast<MemoryStream*>(stream->hidden.unknown.data1); }

    static Sint64 size(SDL_RWops* stream) { return static_cast<Sint64>(of(stream).bytes.size()); }

    // A target past the end is accepted without growing the buffer; a later write fills the gap
    // with zeros. A negative target fails and leaves the position unchanged.
    static Sint64 seek(SDL_RWops* stream, Sint64 offset, int whence) {
        MemoryStream& self = of(stream);
        const Sint64 base = whence == RW_SEEK_CUR   ? static_cast<Sint64>(self.position)
                            : whence == RW_SEEK_END ? static_cast<Sint64>(self.bytes.size())
                                                    : 0;
        if (base + offset < 0) return SDL_SetError("seek before the start of the picture");
        self.position = static_cast<std::size_t>(base + offset);
        return static_cast<Sint64>(self.position);
    }

    static size_t read(SDL_RWops*, void*, size_t, size_t) { return 0; }

    static size_t write(SDL_RWops* stream, const void* data, size_t size, size_t count) {
        MemoryStream& self = of(stream);
        const std::size_t length = size * count;
        // Grows only by what passes the end: with 8 bytes held and the position at 4, writing 6
        // overwrites 4 and extends the buffer to 10.
        if (self.bytes.size() < self.position + length) self.bytes.resize(self.position + length);
        const auto* from = static_cast<const std::uint8_t*>(data);
        std::copy(from, from + length, self.bytes.begin() + static_cast<std::ptrdiff_t>(self.position));
        self.position += length;
        // SDL counts whole objects here, not bytes.
        return count;
    }

    static int close(SDL_RWops* stream) {
        // Frees the stream alone: the bytes belong to Write's local `png`, which is still read
        // after this.
        SDL_FreeRW(stream);
        return 0;
    }
};

// The process's umask, read without changing it where the system tells it (umask() can only be
// read by setting it, which other threads would see for a moment).
mode_t currentUmask() {
#if defined(__linux__)
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        if (line.rfind("Umask:", 0) == 0) return static_cast<mode_t>(std::strtoul(line.c_str() + 6, nullptr, 8));
    }
#endif
    const mode_t mask = ::umask(022);
    ::umask(mask);
    return mask;
}

} // namespace

Result<std::vector<std::uint8_t>> AtomicPng::Encode(int width, int height, std::span<const std::uint8_t> rgba) {
    if (width <= 0 || height <= 0 ||
        rgba.size() < static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4) {
        return Fail("no picture to write");
    }
    // SDL only reads the pixels through the surface.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(rgba.data()), width, height, 32,
                                                              width * 4, SDL_PIXELFORMAT_RGBA32);
    if (!surface) return Fail(SDL_GetError());
    MemoryStream png;
    SDL_RWops* stream = SDL_AllocRW();
    if (!stream) {
        SDL_FreeSurface(surface);
        return Fail(SDL_GetError());
    }
    stream->type = SDL_RWOPS_UNKNOWN;
    stream->hidden.unknown.data1 = &png;
    stream->size = &MemoryStream::size;
    stream->seek = &MemoryStream::seek;
    stream->read = &MemoryStream::read;
    stream->write = &MemoryStream::write;
    stream->close = &MemoryStream::close;
    const int encoded = IMG_SavePNG_RW(surface, stream, 1);
    SDL_FreeSurface(surface);
    if (encoded != 0) return Fail(std::string("cannot encode as PNG: ") + IMG_GetError());
    return std::move(png.bytes);
}

Status AtomicPng::Write(const std::filesystem::path& path, int width, int height, std::span<const std::uint8_t> rgba) {
    Result<std::vector<std::uint8_t>> png = Encode(width, height, rgba);
    if (!png.Ok()) return Fail("cannot write " + path.string() + ": " + png.Error());
    if (Status written = AtomicFile::Write(path, *png); !written.Ok()) return written;
    // A picture is the user's own file, not private like a save: it gets the mode any new file
    // of theirs gets (AtomicFile's temporary files are made readable by their owner only).
    // Failing that, the picture is still written, only more private.
    ::chmod(path.c_str(), 0666 & ~currentUmask());
    return {};
}

} // namespace vorlix

#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

struct SDL_RWops;

namespace vorlix {

/// One packaged resource file opened for reading. Every read of a resource goes through here,
/// on SDL_RWops: plain files on the desktop and in the browser's packaged file system, and
/// the app's own asset store on a phone, where SDL_RWFromFile reads from the package.
class ResourceFile {
public:
    /// Opens `file` (a path Resources::Find gave); test with operator bool.
    static ResourceFile Open(const std::filesystem::path& file);
    /// The whole file; nullopt when it cannot be opened or read.
    static std::optional<std::vector<std::uint8_t>> ReadAll(const std::filesystem::path& file);
    static std::optional<std::string> ReadText(const std::filesystem::path& file);

    ResourceFile() = default;
    ~ResourceFile();
    ResourceFile(ResourceFile&& other) noexcept;
    ResourceFile& operator=(ResourceFile&& other) noexcept;
    ResourceFile(const ResourceFile&) = delete;
    ResourceFile& operator=(const ResourceFile&) = delete;

    explicit operator bool() const { return rw != nullptr; }
    /// Up to `bytes` bytes into `into`; how many were read (0 at the end or on an error).
    std::size_t Read(void* into, std::size_t bytes);
    /// Exactly `bytes` bytes, or false.
    bool ReadExact(void* into, std::size_t bytes);
    /// The file's size in bytes, or -1 when it is not known.
    std::int64_t Size();
    /// Moves to `offset` from the start; false when that cannot be done.
    bool Seek(std::int64_t offset);
    /// Moves by `offset` from where the reading stands.
    bool Skip(std::int64_t offset);
    /// Hands the stream over (to IMG_Load_RW, Mix_LoadWAV_RW, TTF_OpenFontRW with freesrc 1).
    SDL_RWops* Release();

private:
    explicit ResourceFile(SDL_RWops* stream) : rw(stream) {}
    SDL_RWops* rw = nullptr;
};

} // namespace vorlix

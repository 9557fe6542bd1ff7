#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace vorlix {

/// Reads a whole file that should be a small regular file, trusting nothing about what is at
/// the path: a folder, a FIFO, a device or a file above `maxBytes` is refused without being
/// read (a FIFO does not block, /dev/zero is not read for ever), and no failure is thrown.
class RegularFile {
public:
    enum class Status {
        Read,       ///< `Bytes` holds the whole file
        Missing,    ///< nothing at the path (a dangling symbolic link included)
        NotRegular, ///< a folder, FIFO, socket or device
        TooLarge,   ///< more than `maxBytes`
        Failed,     ///< could not be opened or read (permissions, I/O error, ...)
    };
    struct Result {
        Status status = Status::Failed;
        std::vector<std::uint8_t> Bytes;
        std::string Error; ///< for every status but Read and Missing: what is wrong, naming the path
    };

    static Result Read(const std::filesystem::path& path, std::size_t maxBytes);
};

} // namespace vorlix

/*
 * Reads a whole regular file into memory under a size limit and reports every other outcome as a
 * status. Read checks the path, opens it, checks the descriptor and then reads until the end or
 * one byte past the limit. A file that is not there gives Missing without an error text, which
 * keeps it apart from a real failure.
 */
#include "platform/system/RegularFile.hpp"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vorlix {

namespace {

RegularFile::Result fault(RegularFile::Status status, std::string error) {
    RegularFile::Result result;
    result.status = status;
    result.Error = std::move(error);
    return result;
}

std::string kindOf(mode_t mode) {
    if (S_ISDIR(mode)) return "a folder";
    if (S_ISFIFO(mode)) return "a FIFO";
    if (S_ISSOCK(mode)) return "a socket";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
    return "not a regular file";
}

RegularFile::Result notRegular(const std::filesystem::path& path, mode_t mode) {
    return fault(RegularFile::Status::NotRegular, path.string() + " is " + kindOf(mode) + ", not a regular file");
}

RegularFile::Result tooLarge(const std::filesystem::path& path, std::size_t maxBytes) {
    return fault(RegularFile::Status::TooLarge,
                 path.string() + " is larger than " + std::to_string(maxBytes) + " bytes, far more than it can hold");
}

} // namespace

RegularFile::Result RegularFile::Read(const std::filesystem::path& path, std::size_t maxBytes) {
    // Looked at before opening, so that no device is ever opened; checked again on the open
    // descriptor, in case the path changed in between.
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) {
        if (errno == ENOENT) return {Status::Missing, {}, {}};
        return fault(Status::Failed, "cannot look at " + path.string() + ": " + std::strerror(errno));
    }
    if (!S_ISREG(info.st_mode)) return notRegular(path, info.st_mode);
    if (static_cast<std::uint64_t>(info.st_size) > maxBytes) return tooLarge(path, maxBytes);

    // O_NONBLOCK keeps the open from waiting if a FIFO has taken the file's place since the first
    // check, and O_NOCTTY keeps a terminal from becoming the controlling one.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0) {
        if (errno == ENOENT) return {Status::Missing, {}, {}};
        return fault(Status::Failed, "cannot open " + path.string() + ": " + std::strerror(errno));
    }
    Result result;
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        const int error = errno;
        ::close(fd);
        return S_ISREG(info.st_mode)
                   ? fault(Status::Failed, "cannot look at " + path.string() + ": " + std::strerror(error))
                   : notRegular(path, info.st_mode);
    }
    // Room for what the file holds now; it grows up to one byte more than allowed, which tells
    // a file that grew past the limit since the check.
    const std::size_t limit = maxBytes + 1;
    // The spare byte lets the end be seen without growing: a 10-byte file gets 11, the first read
    // can fill 10 and the next returns 0. It also keeps the size above zero for an empty file, so
    // doubling works.
    result.Bytes.resize(std::min(limit, static_cast<std::size_t>(info.st_size) + 1));
    std::size_t filled = 0;
    while (filled < limit) {
        // Reached only when the file has outgrown its first size; a full buffer would otherwise
        // ask for 0 bytes, and the 0 returned would look like the end.
        if (filled == result.Bytes.size()) result.Bytes.resize(std::min(limit, 2 * result.Bytes.size()));
        const ssize_t got = ::read(fd, result.Bytes.data() + filled, result.Bytes.size() - filled);
        if (got < 0) {
            if (errno == EINTR) continue;
            const int error = errno;
            ::close(fd);
            return fault(Status::Failed, "cannot read " + path.string() + ": " + std::strerror(error));
        }
        if (got == 0) break;
        // One read may return less than was asked for, so the loop goes on until the end or the
        // limit.
        filled += static_cast<std::size_t>(got);
    }
    ::close(fd);
    // With a limit of 100 bytes, reading stops at 101, and that extra byte is the proof of excess.
    if (filled > maxBytes) return tooLarge(path, maxBytes);
    // Drops the unused room, so Bytes holds exactly what was read.
    result.Bytes.resize(filled);
    result.status = Status::Read;
    return result;
}

} // namespace vorlix

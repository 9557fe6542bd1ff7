/*
 * Replaces whole files by way of a temporary sibling. Write first lets Target follow symbolic
 * links, then fills, flushes and closes the temporary file, and only then renames it over the
 * result. Each failure up to the rename removes the temporary file and returns a message.
 * RemoveTemporaries recognizes leftovers by their name alone, so its test and the name built in
 * Write must change together.
 */
#include "platform/system/AtomicFile.hpp"

#include "platform/system/PersistentStorage.hpp"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace vorlix {

namespace {

constexpr std::string_view TEMPORARY_MARK = ".tmp-";
// As many as the kernel follows before it gives up with ELOOP.
constexpr int MAX_LINKS = 40;

std::string failure(std::string_view step, const std::filesystem::path& path, int error) {
    return std::string(step) + " " + path.string() + ": " + std::strerror(error);
}

// A write may accept only part of the data: if 4096 of 10000 bytes go out, the loop goes on with
// the other 5904. An interrupted call wrote nothing and is repeated. With no data the loop is
// skipped, leaving an empty file.
bool writeAll(int fd, const std::uint8_t* data, std::size_t size, int& error) {
    while (size > 0) {
        const ssize_t written = ::write(fd, data, size);
        if (written < 0) {
            if (errno == EINTR) continue;
            error = errno;
            return false;
        }
        data += written;
        size -= static_cast<std::size_t>(written);
    }
    return true;
}

} // namespace

std::optional<std::string> AtomicFile::Write(const std::filesystem::path& path, std::string_view text) {
    return Write(path, std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

std::optional<std::string> AtomicFile::Write(const std::filesystem::path& requested,
                                             std::span<const std::uint8_t> bytes) {
    // Renaming onto a link would replace the link itself, so the chain is resolved before anything
    // is created.
    const std::optional<std::filesystem::path> target = Target(requested);
    if (!target) return "cannot write " + requested.string() + ": its symbolic links loop or cannot be read";
    const std::filesystem::path& path = *target;
    // A path such as "saves/" has an empty last part and would leave nothing to rename to.
    if (path.filename().empty()) return "cannot write " + path.string() + ": not a file name";
    const std::filesystem::path folder = path.has_parent_path() ? path.parent_path() : std::filesystem::path(".");

    // Hidden, unique, and in the same folder so that the rename stays on one file system.
    std::string hidden = ".";
    hidden += path.filename().string();
    hidden += TEMPORARY_MARK;
    hidden += "XXXXXX";
    std::string tempName = (folder / hidden).string();
    // mkostemp overwrites the six X characters in place, so it needs a writable, null-terminated
    // buffer; the name actually chosen is read back from it.
    std::vector<char> tempPath(tempName.begin(), tempName.end());
    tempPath.push_back('\0');
    const int fd = ::mkostemp(tempPath.data(), O_CLOEXEC);
    if (fd < 0) return failure("cannot create a temporary file beside", path, errno);
    const std::filesystem::path temp(tempPath.data());

    // Only removes the file, so a caller that still holds the descriptor closes it first.
    auto abandon = [&](std::string message) {
        ::unlink(temp.c_str());
        return std::optional<std::string>(std::move(message));
    };

    int error = 0;
    if (!writeAll(fd, bytes.data(), bytes.size(), error)) {
        ::close(fd);
        return abandon(failure("cannot write", temp, error));
    }
    if (::fsync(fd) != 0) {
        // Saved at once, because the close that follows may change errno.
        error = errno;
        ::close(fd);
        return abandon(failure("cannot flush", temp, error));
    }
    if (::close(fd) != 0) return abandon(failure("cannot close", temp, errno));
    // Comes after the flush, so that the target's name never leads to data that has not reached
    // the disk.
    if (::rename(temp.c_str(), path.c_str()) != 0)
        return abandon(failure("cannot rename the temporary file to", path, errno));

    // Makes the rename itself durable. Some file systems refuse to sync a folder; the new file
    // is in place by now either way.
    const int dirFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd >= 0) {
        ::fsync(dirFd);
        ::close(dirFd);
    }
    // Reached only once the new file is in place, and given the resolved path, not the requested
    // one.
    PersistentStorage::Written(path);
    return std::nullopt;
}

std::optional<std::filesystem::path> AtomicFile::Target(const std::filesystem::path& path) {
    std::filesystem::path current = path;
    // A chain of 40 links still resolves, as the last pass only checks where it ended; a longer
    // one or a loop runs out.
    for (int links = 0; links <= MAX_LINKS; ++links) {
        std::error_code error;
        const auto status = std::filesystem::symlink_status(current, error);
        // A missing file is not a link either, so a new path comes back as it is.
        if (status.type() != std::filesystem::file_type::symlink) return current;
        const std::filesystem::path next = std::filesystem::read_symlink(current, error);
        if (error) return std::nullopt;
        // A relative link counts from the folder that holds it: /data/save leading to
        // ../store/save gives /store/save.
        current = next.is_absolute() ? next : (current.parent_path() / next).lexically_normal();
    }
    return std::nullopt;
}

int AtomicFile::RemoveTemporaries(const std::filesystem::path& folder) {
    int removed = 0;
    std::error_code error;
    // A folder that cannot be opened gives 0, and an error midway ends the scan with the count so
    // far.
    for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        // ".NAME.tmp-XXXXXX", the pattern Write gives mkostemp.
        const std::string name = it->path().filename().string();
        const std::size_t mark = name.rfind(TEMPORARY_MARK);
        // For ".save.tmp-Ab12Cd" the mark is at 5 and the length is 5 + 5 + 6 = 16. A mark below 2
        // would mean no name between the dot and the mark.
        if (name.size() < 2 || name[0] != '.' || mark == std::string::npos || mark < 2 ||
            name.size() != mark + TEMPORARY_MARK.size() + 6) {
            continue;
        }
        std::error_code ignored;
        if (it->is_regular_file(ignored) && ::unlink(it->path().c_str()) == 0) ++removed;
    }
    return removed;
}

} // namespace vorlix

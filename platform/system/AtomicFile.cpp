#include "platform/system/AtomicFile.hpp"

#include "platform/system/DataFolderLock.hpp"
#include "platform/system/Debug.hpp"
#include "platform/system/PersistentStorage.hpp"
#include "platform/system/UnreadableFile.hpp"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <variant>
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

std::string kindOf(mode_t mode) {
    if (S_ISDIR(mode)) return "a folder";
    if (S_ISFIFO(mode)) return "a FIFO";
    if (S_ISSOCK(mode)) return "a socket";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
    if (S_ISLNK(mode)) return "a symbolic link";
    return "not a regular file";
}

// Whether a write to `requested`, which leads to `target`, may replace `target`.
struct Fitness {
    enum Verdict { Fit, Unfit, Failed } verdict;
    std::string text; ///< Unfit: what is wrong, after the path ("is a FIFO, ..."); Failed: why
    struct stat info;
    bool exists; ///< `target` is a regular file, described by `info`
};

Fitness fitnessOf(const std::filesystem::path& requested, const std::filesystem::path& target) {
    const bool throughLink = target != requested;
    const std::string subject = throughLink ? "is a symbolic link to " + target.string() + ", which is " : "is ";
    struct stat info {};
    if (::lstat(target.c_str(), &info) == 0) {
        if (S_ISREG(info.st_mode)) return {Fitness::Fit, {}, info, true};
        return {Fitness::Unfit, subject + kindOf(info.st_mode) + ", not a regular file", {}, false};
    }
    if (errno != ENOENT)
        return {Fitness::Failed, "cannot look at " + target.string() + ": " + std::strerror(errno), {}, false};
    if (!throughLink) return {Fitness::Fit, {}, {}, false};
    // A new file at the end of a link only in a folder of this user's.
    struct stat folder {};
    const std::filesystem::path parent = target.has_parent_path() ? target.parent_path() : std::filesystem::path(".");
    if (::stat(parent.c_str(), &folder) != 0) return {Fitness::Fit, {}, {}, false}; // the write says why it fails
    if (!S_ISDIR(folder.st_mode) || folder.st_uid != ::geteuid()) {
        return {
            Fitness::Unfit, "is a symbolic link to " + target.string() + ", in a folder of another user", {}, false};
    }
    return {Fitness::Fit, {}, {}, false};
}

} // namespace

Status AtomicFile::Write(const std::filesystem::path& path, std::string_view text, const Clock& clock) {
    return Write(path, std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()), clock);
}

Status AtomicFile::Write(const std::filesystem::path& requested, std::span<const std::uint8_t> bytes,
                         const Clock& clock) {
    if (Status allowed = DataFolderLock::CheckBeforeSaving(requested); !allowed.Ok()) return allowed;
    std::optional<std::filesystem::path> target = Target(requested);
    Fitness fitness = target ? fitnessOf(requested, *target)
                             : Fitness{Fitness::Unfit, "is a symbolic link that loops or cannot be read", {}, false};
    if (fitness.verdict == Fitness::Failed) return Fail("cannot write " + requested.string() + ": " + fitness.text);
    if (fitness.verdict == Fitness::Unfit) {
        // Whatever is in the way is renamed aside, never the device or FIFO a link led to.
        auto kept = UnreadableFile::KeepAside(requested, clock);
        if (!kept) {
            return Fail("cannot write " + requested.string() + ": it " + fitness.text +
                        ", and cannot be set aside: " + kept.Error());
        }
        Debug::Log("AtomicFile: " + requested.string() + " " + fitness.text + "; it is kept as " +
                   kept.Value().string() + " and a new file is written in its place");
        target = requested;
        fitness = {Fitness::Fit, {}, {}, false};
    }
    const std::filesystem::path& path = *target;
    if (path.filename().empty()) return Fail("cannot write " + path.string() + ": not a file name");
    const std::filesystem::path folder = path.has_parent_path() ? path.parent_path() : std::filesystem::path(".");

    // Hidden, unique, and in the same folder so that the rename stays on one file system.
    std::string hidden = ".";
    hidden += path.filename().string();
    hidden += TEMPORARY_MARK;
    hidden += "XXXXXX";
    std::string tempName = (folder / hidden).string();
    std::vector<char> tempPath(tempName.begin(), tempName.end());
    tempPath.push_back('\0');
    const int fd = ::mkostemp(tempPath.data(), O_CLOEXEC);
    if (fd < 0) return Fail(failure("cannot create a temporary file beside", path, errno));
    const std::filesystem::path temp(tempPath.data());
    struct stat own {};
    ::fstat(fd, &own);

    // Only the file this write made is removed: if the folder was replaced meanwhile, the name
    // may now be another game's.
    auto abandon = [&](std::string message) {
        struct stat now {};
        if (::lstat(temp.c_str(), &now) == 0 && now.st_dev == own.st_dev && now.st_ino == own.st_ino) {
            ::unlink(temp.c_str());
        }
        return Fail(std::move(message));
    };

    if (fitness.exists) {
        // The replaced file keeps its owner and mode; owner first, as a change of owner clears
        // the set-id bits. A user who cannot give the file away keeps it as their own.
        if (fitness.info.st_uid != own.st_uid || fitness.info.st_gid != own.st_gid) {
            (void)!::fchown(fd, fitness.info.st_uid, fitness.info.st_gid);
        }
        ::fchmod(fd, fitness.info.st_mode & 07777);
    }
    int error = 0;
    if (!writeAll(fd, bytes.data(), bytes.size(), error)) {
        ::close(fd);
        return abandon(failure("cannot write", temp, error));
    }
    if (::fsync(fd) != 0) {
        error = errno;
        ::close(fd);
        return abandon(failure("cannot flush", temp, error));
    }
    if (::close(fd) != 0) return abandon(failure("cannot close", temp, errno));
    // Looked at again: the path may have changed while the bytes were written.
    if (struct stat now{}; ::lstat(path.c_str(), &now) == 0 && !S_ISREG(now.st_mode)) {
        return abandon("cannot replace " + path.string() + ": it is now " + kindOf(now.st_mode) +
                       ", not a regular file");
    }
    if (::rename(temp.c_str(), path.c_str()) != 0)
        return abandon(failure("cannot rename the temporary file to", path, errno));

    // Makes the rename itself durable. Some file systems refuse to sync a folder; the new file
    // is in place by now either way.
    const int dirFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd >= 0) {
        ::fsync(dirFd);
        ::close(dirFd);
    }
    PersistentStorage::Written(path);
    return {};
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

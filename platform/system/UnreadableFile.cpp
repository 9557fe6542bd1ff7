#include "platform/system/UnreadableFile.hpp"

#include "platform/system/AtomicFile.hpp"
#include "platform/system/Clock.hpp"
#include "platform/system/Debug.hpp"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace vorlix {

namespace {

constexpr int MAX_ATTEMPTS = 100;

struct Copy {
    std::filesystem::path path;
    long sequence; ///< its place among the copies of its file: the first is 1
};

// The copies of a file, by the names "PREFIXYYYYMMDD-HHMMSS" (the first) and
// "PREFIXYYYYMMDD-HHMMSS-N" (the N-th), which a clock that goes back cannot put out of order.
std::vector<Copy> copiesOf(const std::filesystem::path& folder, const std::string& prefix) {
    std::vector<Copy> copies;
    std::error_code error;
    for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        const std::string name = it->path().filename().string();
        constexpr std::size_t STAMP_SIZE = 15;
        if (!name.starts_with(prefix) || name.size() < prefix.size() + STAMP_SIZE) continue;
        const std::string_view rest = std::string_view(name).substr(prefix.size() + STAMP_SIZE);
        long sequence = 1;
        if (!rest.empty()) {
            if (rest.size() < 2 || rest.size() > 10 || rest[0] != '-' ||
                !std::all_of(rest.begin() + 1, rest.end(), [](char c) { return c >= '0' && c <= '9'; })) {
                continue;
            }
            sequence = std::stol(std::string(rest.substr(1)));
        }
        copies.push_back({it->path(), sequence});
    }
    return copies;
}

// Keeps the newest KEEP copies; `made`, the one just made, is never deleted, whatever the clock
// said when the others were made.
void prune(std::vector<Copy> copies, const std::filesystem::path& made) {
    // A folder set aside is never deleted: it may hold anything.
    std::erase_if(copies, [&](const Copy& copy) {
        std::error_code ignored;
        return copy.path == made || std::filesystem::is_directory(std::filesystem::symlink_status(copy.path, ignored));
    });
    if (copies.size() < UnreadableFile::KEEP) return;
    std::sort(copies.begin(), copies.end(), [](const Copy& a, const Copy& b) {
        return a.sequence != b.sequence ? a.sequence < b.sequence : a.path < b.path;
    });
    for (std::size_t i = 0; i + UnreadableFile::KEEP - 1 < copies.size(); ++i) ::unlink(copies[i].path.c_str());
}

} // namespace

Result<std::filesystem::path> UnreadableFile::KeepAside(const std::filesystem::path& path, const Clock& clock) {
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0) {
        if (errno == ENOENT) return std::filesystem::path();
        return Fail("cannot look at " + path.string() + ": " + std::strerror(errno));
    }
    std::filesystem::path subject = path;
    bool isRegular = S_ISREG(info.st_mode);
    if (S_ISLNK(info.st_mode)) {
        struct stat target {};
        const auto end = AtomicFile::Target(path);
        if (end && ::lstat(end->c_str(), &target) == 0 && S_ISREG(target.st_mode)) {
            subject = *end;
            isRegular = true;
        }
    }

    const std::filesystem::path folder = subject.parent_path();
    const std::string prefix = subject.filename().string() + std::string(MARK);
    const std::vector<Copy> copies = copiesOf(folder, prefix);
    long sequence = 0;
    for (const Copy& copy : copies) sequence = std::max(sequence, copy.sequence);
    const std::string base = prefix + clock.Now().FileStamp();
    // A name taken meanwhile (another copy made at the same moment) moves on to the next number.
    for (int attempt = 0; attempt < MAX_ATTEMPTS; ++attempt) {
        ++sequence;
        const std::filesystem::path copy = folder / (sequence == 1 ? base : base + "-" + std::to_string(sequence));
        struct stat existing {};
        if (::lstat(copy.c_str(), &existing) == 0) continue;
        if (isRegular) {
            if (::link(subject.c_str(), copy.c_str()) == 0) {
                prune(copies, copy);
                return copy;
            }
            if (errno == EEXIST) continue;
            // No second name here (some file systems have none): move it aside instead.
        }
        if (::rename(subject.c_str(), copy.c_str()) == 0) {
            prune(copies, copy);
            return copy;
        }
        return Fail("cannot set " + subject.string() + " aside as " + copy.string() + ": " + std::strerror(errno));
    }
    return Fail("cannot set " + subject.string() + " aside: no free name for its copy");
}

bool UnreadableFile::KeepBeforeWriting(const std::filesystem::path& path, std::string_view owner, const Clock& clock) {
    auto kept = KeepAside(path, clock);
    if (!kept) {
        Debug::Log(std::string(owner) + ": " + path.string() +
                   " could not be read and is not written over: " + kept.Error());
        return false;
    }
    if (const auto& copy = kept.Value(); !copy.empty()) {
        Debug::Log(std::string(owner) + ": " + path.string() + " could not be read; it is kept as " + copy.string());
    }
    return true;
}

} // namespace vorlix

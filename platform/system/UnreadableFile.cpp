#include "platform/system/UnreadableFile.hpp"

#include "platform/system/AtomicFile.hpp"
#include "platform/system/Clock.hpp"
#include "platform/system/Debug.hpp"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace vorlix {

namespace {

// Copies kept within the same second get "-2" to "-9".
constexpr int MAX_SAME_SECOND = 9;

// "YYYYMMDD-HHMMSS" of now.
std::string stamp(const Clock& clock) {
    const std::string text = clock.Now().ToString(); // "YYYY-MM-DD HH:MM:SS..."
    return text.substr(0, 4) + text.substr(5, 2) + text.substr(8, 2) + "-" + text.substr(11, 2) + text.substr(14, 2) +
           text.substr(17, 2);
}

void prune(const std::filesystem::path& folder, const std::string& prefix) {
    std::vector<std::filesystem::path> copies;
    std::error_code error;
    for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        std::error_code ignored;
        // A folder set aside is never deleted: it may hold anything.
        if (it->path().filename().string().starts_with(prefix) && !it->is_directory(ignored)) {
            copies.push_back(it->path());
        }
    }
    if (copies.size() <= UnreadableFile::KEEP) return;
    // The stamp makes the names sort by age; "-2" sorts after the plain name of its second.
    std::sort(copies.begin(), copies.end());
    for (std::size_t i = 0; i + UnreadableFile::KEEP < copies.size(); ++i) ::unlink(copies[i].c_str());
}

} // namespace

std::variant<std::filesystem::path, std::string> UnreadableFile::KeepAside(const std::filesystem::path& path,
                                                                           const Clock& clock) {
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0) {
        if (errno == ENOENT) return std::filesystem::path();
        return "cannot look at " + path.string() + ": " + std::strerror(errno);
    }
    std::filesystem::path subject = path;
    bool isRegular = S_ISREG(info.st_mode);
    if (S_ISLNK(info.st_mode)) {
        struct stat target {};
        const auto end = AtomicFile::Target(path);
        if (end && ::stat(end->c_str(), &target) == 0 && S_ISREG(target.st_mode)) {
            subject = *end;
            isRegular = true;
        }
    }

    const std::string prefix = subject.filename().string() + std::string(MARK);
    const std::string base = prefix + stamp(clock);
    for (int n = 1; n <= MAX_SAME_SECOND; ++n) {
        const std::filesystem::path copy = subject.parent_path() / (n == 1 ? base : base + "-" + std::to_string(n));
        struct stat existing {};
        if (::lstat(copy.c_str(), &existing) == 0) continue;
        if (isRegular) {
            if (::link(subject.c_str(), copy.c_str()) == 0) {
                prune(subject.parent_path(), prefix);
                return copy;
            }
            if (errno == EEXIST) continue;
            // No second name here (some file systems have none): move it aside instead.
        }
        if (::rename(subject.c_str(), copy.c_str()) == 0) {
            prune(subject.parent_path(), prefix);
            return copy;
        }
        return "cannot set " + subject.string() + " aside as " + copy.string() + ": " + std::strerror(errno);
    }
    return "cannot set " + subject.string() + " aside: " + std::to_string(MAX_SAME_SECOND) +
           " copies were made within this second";
}

bool UnreadableFile::KeepBeforeWriting(const std::filesystem::path& path, std::string_view owner, const Clock& clock) {
    auto kept = KeepAside(path, clock);
    if (auto* error = std::get_if<std::string>(&kept)) {
        Debug::Log(std::string(owner) + ": " + path.string() + " could not be read and is not written over: " + *error);
        return false;
    }
    if (const auto& copy = std::get<std::filesystem::path>(kept); !copy.empty()) {
        Debug::Log(std::string(owner) + ": " + path.string() + " could not be read; it is kept as " + copy.string());
    }
    return true;
}

} // namespace vorlix

#include "level/share/ShareFiles.hpp"

#include "platform/system/AtomicFile.hpp"
#include "platform/system/AtomicPng.hpp"

#include <system_error>

namespace vorlix {

namespace {

namespace fs = std::filesystem;

bool isLink(const fs::path& path) {
    std::error_code error;
    return fs::symlink_status(path, error).type() == fs::file_type::symlink;
}

bool taken(const fs::path& path) {
    std::error_code error;
    return fs::symlink_status(path, error).type() != fs::file_type::not_found;
}

} // namespace

ShareFiles::Saved ShareFiles::Save(const fs::path& pictures, std::string_view stamp, int width, int height,
                                   std::span<const std::uint8_t> rgba, std::string_view code) {
    Saved saved;
    const fs::path folder = pictures / FOLDER;
    if (isLink(folder)) {
        saved.Error = "refused: " + folder.string() + " is a link, not a folder";
        return saved;
    }
    std::error_code error;
    fs::create_directories(folder, error);
    if (error || !fs::is_directory(fs::symlink_status(folder, error))) {
        saved.Error = "cannot make the folder " + folder.string() + (error ? ": " + error.message() : "");
        return saved;
    }
    const std::string base = "vorlix-" + std::string(stamp);
    for (int n = 1; n <= MAX_SAME_SECOND + 1; ++n) {
        const std::string name = n == 1 ? base : base + "-" + std::to_string(n);
        const fs::path picture = folder / (name + ".png");
        const fs::path replay = folder / (name + ".vorlix-replay");
        // A link where a new file is to go would be written through: refused, not stepped round.
        for (const fs::path& path : {picture, replay}) {
            if (isLink(path)) {
                saved.Error = "refused: a link stands at " + path.string();
                return saved;
            }
        }
        if (taken(picture) || (!code.empty() && taken(replay))) continue;
        if (auto failure = AtomicPng::Write(picture, width, height, rgba)) {
            saved.Error = *failure;
            return saved;
        }
        saved.Picture = picture;
        if (!code.empty()) {
            if (auto failure = AtomicFile::Write(replay, std::string(code) + "\n")) {
                saved.Error = *failure;
                return saved;
            }
            saved.Replay = replay;
        }
        return saved;
    }
    saved.Error = "too many cards made in the second " + std::string(stamp);
    return saved;
}

} // namespace vorlix

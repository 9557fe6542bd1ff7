/*
 * Stores a card, and a challenge's run beside it, under a name that is still free. Save first
 * makes sure of the folder, then tries numbered names until both files fit, writing the picture
 * before the replay. Failures come back as a Result with a message.
 */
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

// Looks at the entry itself, so a link to a missing target counts as taken. So does a path whose
// status cannot be read, as only a definite "not found" frees a name.
bool taken(const fs::path& path) {
    std::error_code error;
    return fs::symlink_status(path, error).type() != fs::file_type::not_found;
}

} // namespace

Result<ShareFiles::Saved> ShareFiles::Save(const fs::path& pictures, std::string_view stamp, int width, int height,
                                           std::span<const std::uint8_t> rgba, std::string_view code) {
    const fs::path folder = pictures / FOLDER;
    if (isLink(folder)) {
        return Fail("refused: " + folder.string() + " is a link, not a folder");
    }
    std::error_code error;
    fs::create_directories(folder, error);
    // An existing folder is no error for create_directories, so the type is checked as well.
    if (error || !fs::is_directory(fs::symlink_status(folder, error))) {
        return Fail("cannot make the folder " + folder.string() + (error ? ": " + error.message() : ""));
    }
    const std::string base = "vorlix-" + std::string(stamp);
    // With a limit of 9 this makes ten tries: the plain name, then "-2" to "-10".
    for (int n = 1; n <= MAX_SAME_SECOND + 1; ++n) {
        const std::string name = n == 1 ? base : base + "-" + std::to_string(n);
        const fs::path picture = folder / (name + ".png");
        const fs::path replay = folder / (name + ".vorlix-replay");
        // A link where a new file is to go would be written through: refused, not stepped round.
        for (const fs::path& path : {picture, replay}) {
            if (isLink(path)) {
                return Fail("refused: a link stands at " + path.string());
            }
        }
        // Both files share one number: if either name is in use, the pair moves on together. A
        // leftover replay file matters only when there is a code to write.
        if (taken(picture) || (!code.empty() && taken(replay))) continue;
        if (Status written = AtomicPng::Write(picture, width, height, rgba); !written.Ok())
            return Fail(written.Error());
        Saved saved{picture, {}};
        if (!code.empty()) {
            // The picture is kept even when its run cannot be: the card alone still shows the tower.
            if (Status written = AtomicFile::Write(replay, std::string(code) + "\n"); !written.Ok()) {
                return Fail(written.Error() + " (the picture is at " + picture.string() + ")");
            }
            saved.Replay = replay;
        }
        return saved;
    }
    return Fail("too many cards made in the second " + std::string(stamp));
}

} // namespace vorlix

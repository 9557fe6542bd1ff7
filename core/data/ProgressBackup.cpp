/*
 * Packs a save and the settings text into one checksummed byte buffer and takes such a buffer
 * apart again. Writing builds the part list and the data first, because the checksum line placed
 * ahead of them covers both. Reading goes from the outside in: size, magic line, version,
 * checksum, part list, and then the parts, with the first rule broken ending it. One line reader
 * carries the position through all the header checks, so they must run in the file's order.
 */
#include "core/data/ProgressBackup.hpp"

#include "core/data/DataIOController.hpp"
#include "platform/system/RegularFile.hpp"

#include <zlib.h>

#include <charconv>
#include <cstdio>
#include <optional>
#include <set>

namespace vorlix {

namespace {

// Part lengths are at most this many digits: far above any part's limit, far below overflow.
constexpr std::size_t MAX_LENGTH_DIGITS = 9;

std::uint32_t crcOf(std::span<const std::uint8_t> bytes) {
    // The call with a null buffer yields zlib's starting value, which is also the result for empty
    // input.
    uLong crc = crc32(0L, Z_NULL, 0);
    // zlib takes lengths as uInt: fed in pieces that fit.
    constexpr std::size_t PIECE = 1u << 30;
    for (std::size_t at = 0; at < bytes.size(); at += PIECE) {
        const std::size_t length = std::min(PIECE, bytes.size() - at);
        crc = crc32(crc, bytes.data() + at, static_cast<uInt>(length));
    }
    return static_cast<std::uint32_t>(crc);
}

std::string hex8(std::uint32_t value) {
    // Eight digits and the terminator. Leading zeros are kept, so the checksum line has one fixed
    // length.
    char text[9];
    std::snprintf(text, sizeof text, "%08x", value);
    return text;
}

// Reads the bytes a line at a time, never past the end.
class Lines {
public:
    explicit Lines(std::span<const std::uint8_t> bytes) : all(bytes) {}

    /// The next line without its "\n"; nothing when no "\n" ends it.
    std::optional<std::string_view> Next() {
        // The position moves only when a "\n" is found, so a failed call consumes nothing. The
        // returned view points into the caller's bytes, which must outlive it.
        for (std::size_t end = at; end < all.size(); ++end) {
            if (all[end] != '\n') continue;
            const std::string_view line(reinterpret_cast<const char*>(all.data() + at), end - at);
            at = end + 1;
            return line;
        }
        return std::nullopt;
    }
    // The first byte after the last line taken: where the checksummed range starts after the crc32
    // line, and where the data starts after the empty line.
    std::size_t Offset() const { return at; }

private:
    std::span<const std::uint8_t> all;
    std::size_t at = 0;
};

// A decimal number without sign or leading zeros.
std::optional<std::uint64_t> number(std::string_view text, std::size_t maxDigits) {
    // "0" passes and "007" does not, so each value has a single spelling.
    if (text.empty() || text.size() > maxDigits || (text.size() > 1 && text.front() == '0')) return std::nullopt;
    std::uint64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars stops quietly at the first character it cannot use; comparing the end refuses
    // "12a", which would otherwise read as 12.
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

// No space is allowed, so the first space of a list line surely ends the name.
bool isPartName(std::string_view name) {
    if (name.empty()) return false;
    for (char c : name) {
        const bool allowed = (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '.' || c == '-' || c == '_';
        if (!allowed) return false;
    }
    return true;
}

void appendLine(std::vector<std::uint8_t>& out, std::string_view line) {
    out.insert(out.end(), line.begin(), line.end());
    out.push_back('\n');
}

const std::string DAMAGED = "is damaged: ";

} // namespace

std::vector<std::uint8_t> ProgressBackup::Write(std::span<const std::uint8_t> save, std::string_view settingsText) {
    std::vector<std::uint8_t> body;
    appendLine(body, std::string(USER_DATA_PART) + " " + std::to_string(save.size()));
    appendLine(body, std::string(SETTINGS_PART) + " " + std::to_string(settingsText.size()));
    appendLine(body, "");
    body.insert(body.end(), save.begin(), save.end());
    body.insert(body.end(), settingsText.begin(), settingsText.end());

    std::vector<std::uint8_t> out;
    appendLine(out, MAGIC);
    appendLine(out, "version " + std::to_string(VERSION));
    appendLine(out, "crc32 " + hex8(crcOf(body)));
    out.insert(out.end(), body.begin(), body.end());
    return out;
}

Result<ProgressBackup::Contents> ProgressBackup::Read(std::span<const std::uint8_t> bytes) {
    if (bytes.size() > MAX_FILE_BYTES) return Fail("is far larger than a backup of Vorlix can be");
    Lines lines(bytes);
    // With no complete first line the optional is empty and compares unequal, so an empty file is
    // refused here too.
    if (lines.Next() != MAGIC) return Fail("is not a backup of Vorlix progress");

    const auto versionLine = lines.Next();
    if (!versionLine || !versionLine->starts_with("version ")) return Fail(DAMAGED + "it has no version");
    const auto version = number(versionLine->substr(8), MAX_LENGTH_DIGITS);
    if (!version || *version == 0) return Fail(DAMAGED + "its version is not a number");
    // Tested before the checksum, so a file of a later version is reported as newer, not as
    // damaged.
    if (*version > static_cast<std::uint64_t>(VERSION)) {
        return Fail("was made by a newer Vorlix (backup version " + std::to_string(*version) +
                    "; this one reads version " + std::to_string(VERSION) + ")");
    }

    const auto crcLine = lines.Next();
    // 14 is the 6 characters of "crc32 " and 8 digits.
    if (!crcLine || crcLine->size() != 14 || !crcLine->starts_with("crc32 "))
        return Fail(DAMAGED + "it has no checksum");
    // Compared as text, so uppercase digits do not match.
    if (crcLine->substr(6) != hex8(crcOf(bytes.subspan(lines.Offset())))) {
        return Fail(DAMAGED + "its checksum does not match (cut short or changed)");
    }

    struct Part {
        std::string name;
        std::size_t length;
    };
    std::vector<Part> parts;
    std::set<std::string, std::less<>> names;
    std::size_t total = 0;
    for (;;) {
        const auto line = lines.Next();
        if (!line) return Fail(DAMAGED + "its list of parts has no end");
        if (line->empty()) break;
        const auto space = line->find(' ');
        const std::string_view name = line->substr(0, space);
        // Without a space, npos + 1 wraps to 0 and substr would give the whole line: "440" alone
        // would pass as a part named 440 of 440 bytes.
        const std::optional<std::uint64_t> length = space == std::string_view::npos
                                                        ? std::nullopt
                                                        : number(line->substr(space + 1), MAX_LENGTH_DIGITS);
        if (!isPartName(name) || !length) return Fail(DAMAGED + "a line of its list of parts is not \"NAME LENGTH\"");
        if (!names.emplace(name).second) return Fail(DAMAGED + "it holds \"" + std::string(name) + "\" twice");
        const auto size = static_cast<std::size_t>(length.value_or(0));
        parts.push_back({std::string(name), size});
        total += size;
    }
    // The loop below cuts its subspans unchecked and relies on this equality: parts of 440 and 52
    // bytes need exactly 492 bytes after the list.
    if (total != bytes.size() - lines.Offset()) return Fail(DAMAGED + "its parts do not fill the file");

    Contents contents;
    bool hasSave = false;
    std::size_t at = lines.Offset();
    for (const Part& part : parts) {
        const auto data = bytes.subspan(at, part.length);
        // Advanced before the name is looked at, so a skipped part still moves the next one to its
        // right place.
        at += part.length;
        if (part.name == USER_DATA_PART) {
            auto decoded = DataIOController::Decode(data);
            if (!decoded) return Fail("holds a save that cannot be read: " + decoded.Error());
            contents.User = decoded.Value();
            contents.SaveBytes.assign(data.begin(), data.end());
            hasSave = true;
        } else if (part.name == SETTINGS_PART) {
            auto settings = SettingsStore::Parse(
                std::string_view(reinterpret_cast<const char*>(data.data()), data.size()));
            if (!settings) return Fail("holds settings that cannot be read: they are " + settings.Error());
            contents.Settings = std::move(settings).Value();
            contents.HasSettings = true;
        }
    }
    // Reached also by an empty list with nothing after it, whose total of 0 fits.
    if (!hasSave) return Fail("holds no save");
    return contents;
}

Result<ProgressBackup::Contents> ProgressBackup::ReadFile(const std::filesystem::path& path) {
    const RegularFile::Result file = RegularFile::Read(path, MAX_FILE_BYTES);
    if (file.status == RegularFile::Status::Missing) return Fail(path.string() + " does not exist");
    if (file.status != RegularFile::Status::Read) return Fail(file.Error);
    auto read = Read(file.Bytes);
    // Read's reasons are predicates, so the file name in front completes the sentence.
    if (!read) return Fail(path.filename().string() + " " + read.Error());
    return read;
}

std::string ProgressBackup::FileName(const DateTime& now) {
    return std::string(FILE_PREFIX) + now.FileStamp().substr(0, 8) + std::string(FILE_EXTENSION);
}

bool ProgressBackup::IsFileName(std::string_view name) {
    if (!name.starts_with(FILE_PREFIX) || !name.ends_with(FILE_EXTENSION)) return false;
    // The subtraction cannot wrap: the extension starts with "." and the prefix has none, so the
    // two never overlap in a name that passed both tests.
    const std::string_view middle = name.substr(FILE_PREFIX.size(),
                                                name.size() - FILE_PREFIX.size() - FILE_EXTENSION.size());
    // The day, perhaps with the "(1)" or "-2" a browser or a second backup of the day adds.
    if (middle.size() < 8) return false;
    // Only digits are required, not a real date: "99999999" passes, and whatever follows the
    // eighth digit is accepted.
    for (std::size_t i = 0; i < 8; ++i) {
        if (middle[i] < '0' || middle[i] > '9') return false;
    }
    return true;
}

} // namespace vorlix

/*
 * Stores linked shader binaries, one file per name, and hands one back only if its header fits the
 * key asked for. Store writes a 24-byte header and then the driver's bytes; Load reads the same
 * fields at fixed offsets and returns nothing at the first mismatch. Without a folder neither
 * touches the disk.
 */
#include "engine/render/ProgramBinaryCache.hpp"

#include "platform/system/AtomicFile.hpp"
#include "platform/system/RegularFile.hpp"

#include <array>
#include <cstring>
#include <system_error>

namespace vorlix {

namespace {

// Magic, layout version, key, the driver's format, the binary's length; then the binary.
constexpr std::array<std::uint8_t, 4> MAGIC{'V', 'X', 'P', 'B'};
// Raise this whenever the header's fields change, so that older files are ignored instead of
// misread.
constexpr std::uint32_t LAYOUT = 1;
constexpr std::size_t HEADER_BYTES = 4 + 4 + 8 + 4 + 4;

// Appends the value's bytes in the machine's own order, which take reads back the same way; T must
// be trivially copyable.
template <typename T>
void put(std::vector<std::uint8_t>& out, T value) {
    const auto* p = reinterpret_cast<const std::uint8_t*>(&value);
    out.insert(out.end(), p, p + sizeof value);
}

// Copies the bytes instead of casting the pointer, because a field in the file's buffer need not
// be aligned for T.
template <typename T>
T take(const std::uint8_t* at) {
    T value;
    std::memcpy(&value, at, sizeof value);
    return value;
}

} // namespace

std::uint64_t ProgramBinaryCache::Digest(const std::vector<std::string_view>& parts) {
    std::uint64_t h = 1469598103934665603ull;
    for (std::string_view part : parts) {
        for (unsigned char c : part) {
            h ^= c;
            h *= 1099511628211ull;
        }
        // A separator, so that ("ab", "c") and ("a", "bc") differ.
        h ^= 0xff;
        h *= 1099511628211ull;
    }
    return h;
}

std::filesystem::path ProgramBinaryCache::pathOf(std::string_view name) const {
    return folder / (std::string(name) + ".bin");
}

std::optional<ProgramBinaryCache::Binary> ProgramBinaryCache::Load(std::string_view name, std::uint64_t key) const {
    if (!Enabled()) return std::nullopt;
    RegularFile::Result file = RegularFile::Read(pathOf(name), MAX_FILE_BYTES);
    if (file.status != RegularFile::Status::Read || file.Bytes.size() < HEADER_BYTES) return std::nullopt;
    const std::uint8_t* at = file.Bytes.data();
    if (std::memcmp(at, MAGIC.data(), MAGIC.size()) != 0 || take<std::uint32_t>(at + 4) != LAYOUT ||
        take<std::uint64_t>(at + 8) != key) {
        return std::nullopt;
    }
    const std::uint32_t length = take<std::uint32_t>(at + 20);
    // The size check above keeps this subtraction from wrapping. A cut or padded file fails here:
    // one of 1000 bytes must declare 976.
    if (length == 0 || length != file.Bytes.size() - HEADER_BYTES) return std::nullopt;
    Binary binary;
    binary.format = take<std::uint32_t>(at + 16);
    binary.bytes.assign(file.Bytes.begin() + HEADER_BYTES, file.Bytes.end());
    return binary;
}

bool ProgramBinaryCache::Store(std::string_view name, std::uint64_t key, const Binary& binary) const {
    // The header counts towards the limit that Load reads with, so a binary may have at most
    // 4194304 - 24 = 4194280 bytes.
    if (!Enabled() || binary.bytes.empty() || binary.bytes.size() > MAX_FILE_BYTES - HEADER_BYTES) return false;
    // A folder that cannot be made is not reported here; the write below then fails and gives
    // false.
    std::error_code ignored;
    std::filesystem::create_directories(folder, ignored);
    std::vector<std::uint8_t> out(MAGIC.begin(), MAGIC.end());
    put(out, LAYOUT);
    put(out, key);
    put(out, binary.format);
    put(out, static_cast<std::uint32_t>(binary.bytes.size()));
    out.insert(out.end(), binary.bytes.begin(), binary.bytes.end());
    return AtomicFile::Write(pathOf(name), out).Ok();
}

} // namespace vorlix

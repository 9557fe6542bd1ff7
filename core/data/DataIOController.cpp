#include "core/data/DataIOController.hpp"

#include "platform/serialization/NrbfReader.hpp"
#include "platform/serialization/NrbfWriter.hpp"
#include "platform/system/AtomicFile.hpp"
#include "platform/system/Debug.hpp"
#include "platform/system/RegularFile.hpp"
#include "platform/system/UnreadableFile.hpp"

#include <array>
#include <cmath>
#include <limits>
#include <optional>
#include <set>
#include <type_traits>
#include <utility>

namespace vorlix {

namespace {

// The files Load found unreadable: Save keeps such a file aside before it replaces it.
std::set<std::string>& unreadableFiles() {
    static std::set<std::string> urls;
    return urls;
}

// In the order of NrbfValue's alternatives.
constexpr std::array<const char*, std::variant_size_v<NrbfValue>> TYPE_NAMES = {
    "Boolean", "Byte",   "SByte", "Int16", "UInt16",   "Int32",    "UInt32", "Int64",      "UInt64",
    "Single",  "Double", "Char",  "Decimal", "TimeSpan", "DateTime", "String", "null String"};

// The code point of a Char that is one UTF-16 unit, as .NET's char is.
std::optional<std::int32_t> charCode(const std::string& utf8) {
    const auto byte = [&](std::size_t i) { return static_cast<std::int32_t>(static_cast<unsigned char>(utf8[i])); };
    switch (utf8.size()) {
    case 1: return byte(0);
    case 2: return ((byte(0) & 0x1F) << 6) | (byte(1) & 0x3F);
    case 3: return ((byte(0) & 0x0F) << 12) | ((byte(1) & 0x3F) << 6) | (byte(2) & 0x3F);
    default: return std::nullopt;
    }
}

// A stored value for an Int32 member, converted as .NET's Convert.ToInt32 converts it: whole
// numbers that fit, Boolean as 0 or 1, floating point rounded half to even, a char's code.
std::optional<std::int32_t> toInt32(const NrbfValue& value) {
    return std::visit(
        [](const auto& v) -> std::optional<std::int32_t> {
            using T = std::decay_t<decltype(v)>;
            constexpr auto MIN = std::numeric_limits<std::int32_t>::min();
            constexpr auto MAX = std::numeric_limits<std::int32_t>::max();
            if constexpr (std::is_same_v<T, bool>) {
                return v ? 1 : 0;
            } else if constexpr (std::is_integral_v<T>) {
                if (std::cmp_less(v, MIN) || std::cmp_greater(v, MAX)) return std::nullopt;
                return static_cast<std::int32_t>(v);
            } else if constexpr (std::is_floating_point_v<T>) {
                const double rounded = std::nearbyint(static_cast<double>(v)); // ties to even
                if (!std::isfinite(rounded) || rounded < MIN || rounded > MAX) return std::nullopt;
                return static_cast<std::int32_t>(rounded);
            } else if constexpr (std::is_same_v<T, NrbfChar>) {
                return charCode(v.Utf8);
            } else {
                return std::nullopt;
            }
        },
        value);
}

// A stored value for a Boolean member, as Convert.ToBoolean converts it: any number but 0 is true.
std::optional<bool> toBoolean(const NrbfValue& value) {
    return std::visit(
        [](const auto& v) -> std::optional<bool> {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, bool>) return v;
            else if constexpr (std::is_arithmetic_v<T>) return v != 0;
            else return std::nullopt;
        },
        value);
}

// Before the first write over a file Load could not read: keeps that file. False when it could
// not be kept, and then nothing may be written.
bool keepUnreadable(const std::string& url, const Clock& clock) {
    auto found = unreadableFiles().find(url);
    if (found == unreadableFiles().end()) return true;
    if (!UnreadableFile::KeepBeforeWriting(url, "DataIOController", clock)) return false;
    unreadableFiles().erase(found);
    return true;
}

} // namespace

std::vector<std::uint8_t> DataIOController::Encode(const UserData& data) {
    NrbfClassRecord record{std::string(UserData::CLASS_NAME), std::string(LIBRARY_NAME), {}};
    record.Members.reserve(UserData::MEMBER_COUNT);
    for (const auto& member : UserData::Members()) {
        std::visit([&](auto field) { record.Members.push_back({std::string(member.Name), data.*field}); }, member.Field);
    }
    return NrbfWriter::Write(record);
}

std::variant<UserData, std::string> DataIOController::Decode(std::span<const std::uint8_t> bytes) {
    auto read = NrbfReader::Read(bytes, UserData::CLASS_NAME);
    if (auto* error = std::get_if<std::string>(&read)) return std::move(*error);
    const auto& record = std::get<NrbfClassRecord>(read);
    UserData data;
    // As .NET's formatter reads a class: members matched by exact name, a missing one keeps its
    // default, unknown ones are ignored, and another primitive type is converted when it fits.
    for (const auto& member : UserData::Members()) {
        const NrbfMember* stored = record.Find(member.Name);
        if (!stored) continue;
        const bool converted = std::visit(
            [&](auto field) {
                using Value = std::remove_reference_t<decltype(data.*field)>;
                if constexpr (std::is_same_v<Value, bool>) {
                    const std::optional<bool> value = toBoolean(stored->Value);
                    if (value) data.*field = *value;
                    return value.has_value();
                } else {
                    const std::optional<std::int32_t> value = toInt32(stored->Value);
                    if (value) data.*field = *value;
                    return value.has_value();
                }
            },
            member.Field);
        if (!converted) {
            return "member \"" + std::string(member.Name) + "\" is stored as " + TYPE_NAMES[stored->Value.index()] +
                   (std::holds_alternative<bool UserData::*>(member.Field) ? ", which does not convert to Boolean"
                                                               : ", with a value that is no 32-bit integer");
        }
    }
    return data;
}

void DataIOController::Load(const std::string& url, const LoadCallback& callback) {
    const RegularFile::Result file = RegularFile::Read(url, MAX_FILE_BYTES);
    if (file.status == RegularFile::Status::Missing) {
        unreadableFiles().erase(url);
        callback(std::make_shared<UserData>(), true);
        return;
    }
    std::string failure = file.Error;
    if (file.status == RegularFile::Status::Read) {
        auto decoded = Decode(file.Bytes);
        if (auto* data = std::get_if<UserData>(&decoded)) {
            unreadableFiles().erase(url);
            callback(std::make_shared<UserData>(*data), false);
            return;
        }
        failure = std::get<std::string>(decoded);
    }
    Debug::LogWarning(std::string(WARNING) + failure);
    unreadableFiles().insert(url);
    callback(std::make_shared<UserData>(), false);
}

bool DataIOController::Save(const std::string& url, const UserData& data, const SaveCallback& callback,
                            const Clock& clock) {
    if (!keepUnreadable(url, clock)) return false;
    if (auto error = AtomicFile::Write(url, Encode(data))) {
        Debug::Log("DataIOController: could not save the user data, the previous file is kept: " + *error);
        return false;
    }
    if (callback) callback(data);
    return true;
}

} // namespace vorlix

#include "core/data/RecordCodec.hpp"

#include <array>
#include <cmath>
#include <limits>
#include <utility>

namespace vorlix {

namespace {

// In the order of NrbfValue's alternatives.
constexpr std::array<const char*, std::variant_size_v<NrbfValue>> TYPE_NAMES = {
    "Boolean", "Byte",   "SByte", "Int16",   "UInt16",   "Int32",    "UInt32", "Int64",      "UInt64",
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

} // namespace

// A stored value for an Int32 member, converted as .NET's Convert.ToInt32 converts it: whole
// numbers that fit, Boolean as 0 or 1, floating point rounded half to even, a char's code.
std::optional<std::int32_t> RecordCodec::toInt32(const NrbfValue& value) {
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
std::optional<bool> RecordCodec::toBoolean(const NrbfValue& value) {
    return std::visit(
        [](const auto& v) -> std::optional<bool> {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, bool>) return v;
            else if constexpr (std::is_arithmetic_v<T>) return v != 0;
            else return std::nullopt;
        },
        value);
}

std::string RecordCodec::refusal(std::string_view member, const NrbfValue& stored, bool isBoolean) {
    return "member \"" + std::string(member) + "\" is stored as " + TYPE_NAMES[stored.index()] +
           (isBoolean ? ", which does not convert to Boolean" : ", with a value that is no 32-bit integer");
}

} // namespace vorlix

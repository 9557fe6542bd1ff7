#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace vorlix {

/// A Char member: one character, as the UTF-8 bytes the stream holds (1 to 4).
struct NrbfChar {
    std::string Utf8;
    friend bool operator==(const NrbfChar&, const NrbfChar&) = default;
};

/// A Decimal member, kept as the text the stream holds it as.
struct NrbfDecimal {
    std::string Text;
    friend bool operator==(const NrbfDecimal&, const NrbfDecimal&) = default;
};

/// A TimeSpan member: signed ticks of 100 ns.
struct NrbfTimeSpan {
    std::int64_t Ticks = 0;
    friend bool operator==(const NrbfTimeSpan&, const NrbfTimeSpan&) = default;
};

/// A DateTime member: its 64 stored bits (kind in the top two, ticks below).
struct NrbfDateTime {
    std::uint64_t Bits = 0;
    friend bool operator==(const NrbfDateTime&, const NrbfDateTime&) = default;
};

/// A String member that holds no string.
struct NrbfNull {
    friend bool operator==(const NrbfNull&, const NrbfNull&) = default;
};

/// A member's value with its stored type: every MS-NRBF primitive type, or a String member
/// (text or null).
using NrbfValue = std::variant<bool, std::uint8_t, std::int8_t, std::int16_t, std::uint16_t, std::int32_t,
                               std::uint32_t, std::int64_t, std::uint64_t, float, double, NrbfChar, NrbfDecimal,
                               NrbfTimeSpan, NrbfDateTime, std::string, NrbfNull>;

/// One member of a class record: its name and its value.
struct NrbfMember {
    std::string Name;
    NrbfValue Value;

    friend bool operator==(const NrbfMember&, const NrbfMember&) = default;
};

/// A single object of a class whose members are primitives or strings, as the MS-NRBF binary
/// format stores it: the class's full name, the name of the library that defines it, and the
/// members in stored order.
struct NrbfClassRecord {
    std::string ClassName;
    std::string LibraryName;
    std::vector<NrbfMember> Members;

    /// The member of that name (exact, case-sensitive), or null.
    const NrbfMember* Find(std::string_view name) const {
        for (const auto& member : Members) {
            if (member.Name == name) return &member;
        }
        return nullptr;
    }

    friend bool operator==(const NrbfClassRecord&, const NrbfClassRecord&) = default;
};

} // namespace vorlix

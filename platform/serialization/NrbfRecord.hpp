#pragma once

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

namespace vorlix {

/// One member of a class record: its name and a Boolean or 32-bit integer value.
struct NrbfMember {
    std::string Name;
    std::variant<bool, std::int32_t> Value;

    friend bool operator==(const NrbfMember&, const NrbfMember&) = default;
};

/// A single object of a class whose members are all primitives, as the MS-NRBF binary format
/// stores it: the class's full name, the name of the library that defines it, and the members
/// in stored order.
struct NrbfClassRecord {
    std::string ClassName;
    std::string LibraryName;
    std::vector<NrbfMember> Members;

    /// The member of that name, or null.
    const NrbfMember* Find(std::string_view name) const {
        for (const auto& member : Members) {
            if (member.Name == name) return &member;
        }
        return nullptr;
    }

    friend bool operator==(const NrbfClassRecord&, const NrbfClassRecord&) = default;
};

} // namespace vorlix

#pragma once

#include <cstdint>
#include <string_view>
#include <variant>

namespace vorlix {

/// One member of a stored record class: its name in the file, and where it lives in the record.
/// The file knows Boolean and 32-bit integer members.
template <class Record>
struct RecordMember {
    std::string_view Name;
    std::variant<bool Record::*, std::int32_t Record::*> Field;
};

} // namespace vorlix

#pragma once

#include "engine/serialization/NrbfRecord.hpp"
#include "platform/system/Result.hpp"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <variant>

namespace vorlix {

/// A record read, or the description of why the bytes are not one.
using NrbfReadResult = Result<NrbfClassRecord>;

/// Reads the one-object MS-NRBF stream that NrbfWriter, or .NET's binary formatter, writes for
/// a class whose members are primitives (of any primitive type) or strings. Checks every record
/// type, length and id, and that the class is `expectedClass`; the library name is read but not
/// compared. A Boolean byte other than 0 reads as true, as .NET reads it. Members of class or
/// array types, and references to objects written after the record, are refused: such a stream
/// is not one of ours. Any input that is not such a stream (empty, truncated, another class,
/// absurd lengths) gives an error, never a read past the end.
class NrbfReader {
public:
    static NrbfReadResult Read(std::span<const std::uint8_t> bytes, std::string_view expectedClass);
};

} // namespace vorlix

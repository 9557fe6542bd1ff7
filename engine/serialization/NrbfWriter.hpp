#pragma once

#include "engine/serialization/NrbfRecord.hpp"

#include <cstdint>
#include <vector>

namespace vorlix {

/// Writes a class record as a complete MS-NRBF stream, byte for byte as .NET's binary
/// formatter writes an object of such a class: serialization header (root 1), binary library
/// (id 2), class with members and types (object 1), the member values (strings inline as
/// objects 3, 4, ...; a null string as an object-null record), message end.
class NrbfWriter {
public:
    static std::vector<std::uint8_t> Write(const NrbfClassRecord& record);
};

} // namespace vorlix

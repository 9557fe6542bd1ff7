#pragma once

#include <cstdint>

namespace vorlix {

/// Constants of the MS-NRBF format shared by the writer and the reader.
struct NrbfFormat {
    // Record types.
    static constexpr std::uint8_t SERIALIZED_STREAM_HEADER = 0;
    static constexpr std::uint8_t CLASS_WITH_MEMBERS_AND_TYPES = 5;
    static constexpr std::uint8_t MESSAGE_END = 11;
    static constexpr std::uint8_t BINARY_LIBRARY = 12;
    // Binary type of a member.
    static constexpr std::uint8_t BINARY_TYPE_PRIMITIVE = 0;
    // Primitive types.
    static constexpr std::uint8_t PRIMITIVE_BOOLEAN = 1;
    static constexpr std::uint8_t PRIMITIVE_INT32 = 8;
    // The ids .NET gives a stream of one object: the object is 1, its library 2.
    static constexpr std::int32_t ROOT_ID = 1;
    static constexpr std::int32_t HEADER_ID = -1;
    static constexpr std::int32_t MAJOR_VERSION = 1;
    static constexpr std::int32_t MINOR_VERSION = 0;
    static constexpr std::int32_t LIBRARY_ID = 2;
    // A length prefix takes at most five bytes of seven bits and is at most 2^31 - 1.
    static constexpr int MAX_LENGTH_PREFIX_BYTES = 5;
};

} // namespace vorlix

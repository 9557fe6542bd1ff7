#pragma once

#include <cstdint>

namespace vorlix {

/// Constants of the MS-NRBF format shared by the writer and the reader.
struct NrbfFormat {
    // Record types.
    static constexpr std::uint8_t SERIALIZED_STREAM_HEADER = 0;
    static constexpr std::uint8_t CLASS_WITH_MEMBERS_AND_TYPES = 5;
    static constexpr std::uint8_t BINARY_OBJECT_STRING = 6;
    static constexpr std::uint8_t MEMBER_PRIMITIVE_TYPED = 8;
    static constexpr std::uint8_t MEMBER_REFERENCE = 9;
    static constexpr std::uint8_t OBJECT_NULL = 10;
    static constexpr std::uint8_t MESSAGE_END = 11;
    static constexpr std::uint8_t BINARY_LIBRARY = 12;
    // Binary type of a member.
    static constexpr std::uint8_t BINARY_TYPE_PRIMITIVE = 0;
    static constexpr std::uint8_t BINARY_TYPE_STRING = 1;
    static constexpr std::uint8_t BINARY_TYPE_OBJECT = 2;
    // Primitive types (4 is unused by the format).
    static constexpr std::uint8_t PRIMITIVE_BOOLEAN = 1;
    static constexpr std::uint8_t PRIMITIVE_BYTE = 2;
    static constexpr std::uint8_t PRIMITIVE_CHAR = 3;
    static constexpr std::uint8_t PRIMITIVE_DECIMAL = 5;
    static constexpr std::uint8_t PRIMITIVE_DOUBLE = 6;
    static constexpr std::uint8_t PRIMITIVE_INT16 = 7;
    static constexpr std::uint8_t PRIMITIVE_INT32 = 8;
    static constexpr std::uint8_t PRIMITIVE_INT64 = 9;
    static constexpr std::uint8_t PRIMITIVE_SBYTE = 10;
    static constexpr std::uint8_t PRIMITIVE_SINGLE = 11;
    static constexpr std::uint8_t PRIMITIVE_TIMESPAN = 12;
    static constexpr std::uint8_t PRIMITIVE_DATETIME = 13;
    static constexpr std::uint8_t PRIMITIVE_UINT16 = 14;
    static constexpr std::uint8_t PRIMITIVE_UINT32 = 15;
    static constexpr std::uint8_t PRIMITIVE_UINT64 = 16;
    // The ids .NET gives a stream of one object: the object is 1, its library 2, and the
    // strings among its members 3, 4, ... in the order they are written.
    static constexpr std::int32_t ROOT_ID = 1;
    static constexpr std::int32_t HEADER_ID = -1;
    static constexpr std::int32_t MAJOR_VERSION = 1;
    static constexpr std::int32_t MINOR_VERSION = 0;
    static constexpr std::int32_t LIBRARY_ID = 2;
    static constexpr std::int32_t FIRST_STRING_ID = 3;
    // A length prefix takes at most five bytes of seven bits and is at most 2^31 - 1.
    static constexpr int MAX_LENGTH_PREFIX_BYTES = 5;
};

} // namespace vorlix

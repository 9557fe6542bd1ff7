/*
 * Builds the stream front to back in one byte buffer. The class record is laid out by column, with
 * all names first, then all binary types, then the primitive type codes, so Write walks the
 * members once for each part and once more for the values. A reader pairs these parts by position,
 * so each pass must keep the order of Members and agree on which of them are strings. String
 * values take their ids from a counter that Write owns and writeValue advances.
 */
#include "engine/serialization/NrbfWriter.hpp"

#include "engine/serialization/internal/NrbfFormat.hpp"

#include "platform/compat/BitCast.hpp"
#include <cassert>
#include <limits>
#include <string_view>
#include <type_traits>

namespace vorlix {

namespace {

class Output {
public:
    void Byte(std::uint8_t value) { bytes.push_back(value); }

    // Appends the low `count` bytes of `bits`, lowest first, whatever the host's byte order:
    // 0x0102 with count 2 gives 02 01. `count` may be at most 8, the width of `bits`.
    void Unsigned(std::uint64_t bits, int count) {
        for (int i = 0; i < count; ++i) bytes.push_back(static_cast<std::uint8_t>(bits >> (8 * i)));
    }

    // The cast to unsigned keeps the two's complement pattern, so -1 comes out as FF FF FF FF.
    void Int32(std::int32_t value) { Unsigned(static_cast<std::uint32_t>(value), 4); }

    // The length in 7-bit groups, low group first, high bit set on all but the last.
    void String(std::string_view text) {
        // The prefix counts bytes, not characters.
        assert(text.size() <= static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max()));
        auto length = static_cast<std::uint32_t>(text.size());
        // Tests at the end so that empty text still gets its one prefix byte, 0. A length of 300
        // gives AC 02: the low seven bits are 2C, the high bit is set because 2 remains, and 02
        // ends the prefix.
        do {
            auto group = static_cast<std::uint8_t>(length & 0x7F);
            length >>= 7;
            if (length != 0) group |= 0x80;
            bytes.push_back(group);
        } while (length != 0);
        bytes.insert(bytes.end(), text.begin(), text.end());
    }

    std::vector<std::uint8_t> bytes;
};

// Null counts as a string here because the member's declared type stays String; only its value
// record differs.
bool isStringMember(const NrbfValue& value) {
    return std::holds_alternative<std::string>(value) || std::holds_alternative<NrbfNull>(value);
}

// The primitive type code of a value that is not a string member.
std::uint8_t primitiveType(const NrbfValue& value) {
    return std::visit(
        [](const auto& v) -> std::uint8_t {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, bool>) return NrbfFormat::PRIMITIVE_BOOLEAN;
            else if constexpr (std::is_same_v<T, std::uint8_t>) return NrbfFormat::PRIMITIVE_BYTE;
            else if constexpr (std::is_same_v<T, std::int8_t>) return NrbfFormat::PRIMITIVE_SBYTE;
            else if constexpr (std::is_same_v<T, std::int16_t>) return NrbfFormat::PRIMITIVE_INT16;
            else if constexpr (std::is_same_v<T, std::uint16_t>) return NrbfFormat::PRIMITIVE_UINT16;
            else if constexpr (std::is_same_v<T, std::int32_t>) return NrbfFormat::PRIMITIVE_INT32;
            else if constexpr (std::is_same_v<T, std::uint32_t>) return NrbfFormat::PRIMITIVE_UINT32;
            else if constexpr (std::is_same_v<T, std::int64_t>) return NrbfFormat::PRIMITIVE_INT64;
            else if constexpr (std::is_same_v<T, std::uint64_t>) return NrbfFormat::PRIMITIVE_UINT64;
            else if constexpr (std::is_same_v<T, float>) return NrbfFormat::PRIMITIVE_SINGLE;
            else if constexpr (std::is_same_v<T, double>) return NrbfFormat::PRIMITIVE_DOUBLE;
            else if constexpr (std::is_same_v<T, NrbfChar>) return NrbfFormat::PRIMITIVE_CHAR;
            else if constexpr (std::is_same_v<T, NrbfDecimal>) return NrbfFormat::PRIMITIVE_DECIMAL;
            else if constexpr (std::is_same_v<T, NrbfTimeSpan>) return NrbfFormat::PRIMITIVE_TIMESPAN;
            else if constexpr (std::is_same_v<T, NrbfDateTime>) return NrbfFormat::PRIMITIVE_DATETIME;
            else return 0; // strings are not primitives
        },
        value);
}

// Primitives go out as bare bytes, since the class record already holds their types. String
// members start with a record type byte, which tells text from null.
void writeValue(Output& out, const NrbfValue& value, std::int32_t& nextStringId) {
    std::visit(
        [&](const auto& v) {
            using T = std::decay_t<decltype(v)>;
            // Widening a negative integer does no harm, as only its own size is written: an
            // int16_t of -2 gives FE FF. A Char has no length prefix, so Utf8 must hold exactly
            // one character or what follows is misread.
            if constexpr (std::is_same_v<T, bool>) out.Byte(v ? 1 : 0);
            else if constexpr (std::is_integral_v<T>)
                out.Unsigned(static_cast<std::uint64_t>(v), static_cast<int>(sizeof(T)));
            else if constexpr (std::is_same_v<T, float>) out.Unsigned(BitCast<std::uint32_t>(v), 4);
            else if constexpr (std::is_same_v<T, double>) out.Unsigned(BitCast<std::uint64_t>(v), 8);
            else if constexpr (std::is_same_v<T, NrbfChar>)
                out.bytes.insert(out.bytes.end(), v.Utf8.begin(), v.Utf8.end());
            else if constexpr (std::is_same_v<T, NrbfDecimal>) out.String(v.Text);
            else if constexpr (std::is_same_v<T, NrbfTimeSpan>) out.Unsigned(static_cast<std::uint64_t>(v.Ticks), 8);
            else if constexpr (std::is_same_v<T, NrbfDateTime>) out.Unsigned(v.Bits, 8);
            else if constexpr (std::is_same_v<T, std::string>) {
                out.Byte(NrbfFormat::BINARY_OBJECT_STRING);
                // Equal texts still get an id each, and null takes none: "a", null, "a" uses 3 and
                // 4.
                out.Int32(nextStringId++);
                out.String(v);
            } else {
                out.Byte(NrbfFormat::OBJECT_NULL);
            }
        },
        value);
}

} // namespace

std::vector<std::uint8_t> NrbfWriter::Write(const NrbfClassRecord& record) {
    Output out;
    out.Byte(NrbfFormat::SERIALIZED_STREAM_HEADER);
    out.Int32(NrbfFormat::ROOT_ID);
    out.Int32(NrbfFormat::HEADER_ID);
    out.Int32(NrbfFormat::MAJOR_VERSION);
    out.Int32(NrbfFormat::MINOR_VERSION);

    out.Byte(NrbfFormat::BINARY_LIBRARY);
    out.Int32(NrbfFormat::LIBRARY_ID);
    out.String(record.LibraryName);

    out.Byte(NrbfFormat::CLASS_WITH_MEMBERS_AND_TYPES);
    // Must be the id the header gave as root, as that is how a reader finds the object.
    out.Int32(NrbfFormat::ROOT_ID);
    out.String(record.ClassName);
    out.Int32(static_cast<std::int32_t>(record.Members.size()));
    for (const auto& member : record.Members) out.String(member.Name);
    for (const auto& member : record.Members) {
        out.Byte(isStringMember(member.Value) ? NrbfFormat::BINARY_TYPE_STRING : NrbfFormat::BINARY_TYPE_PRIMITIVE);
    }
    // Strings have no entry in this list: members bool, string, int32 have binary types 0, 1, 0
    // but only the codes 1 and 8.
    for (const auto& member : record.Members) {
        if (!isStringMember(member.Value)) out.Byte(primitiveType(member.Value));
    }
    // Repeats the id of the library record above to tie the class to it.
    out.Int32(NrbfFormat::LIBRARY_ID);

    std::int32_t nextStringId = NrbfFormat::FIRST_STRING_ID;
    for (const auto& member : record.Members) writeValue(out, member.Value, nextStringId);

    out.Byte(NrbfFormat::MESSAGE_END);
    return std::move(out.bytes);
}

} // namespace vorlix

/*
 * Turns an NrbfClassRecord into bytes that NrbfReader can take back, provided the member names are
 * distinct. Header, library, class and end records are appended in one forward pass. The class
 * record points at the header's root and at the library by id, so each of those ids is written
 * twice and must agree.
 */
#include "platform/serialization/NrbfWriter.hpp"

#include "platform/serialization/NrbfFormat.hpp"

#include <cassert>
#include <limits>
#include <string_view>
#include <type_traits>

namespace vorlix {

namespace {

class Output {
public:
    void Byte(std::uint8_t value) { bytes.push_back(value); }

    // Low byte first, as the reader expects: 513 becomes 01 02 00 00, and -1 becomes four FF
    // bytes.
    void Int32(std::int32_t value) {
        const auto bits = static_cast<std::uint32_t>(value);
        for (int shift = 0; shift < 32; shift += 8) bytes.push_back(static_cast<std::uint8_t>(bits >> shift));
    }

    // The length in 7-bit groups, low group first, high bit set on all but the last.
    void String(std::string_view text) {
        assert(text.size() <= static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max()));
        auto length = static_cast<std::uint32_t>(text.size());
        // The body runs at least once, so an empty string still gets its length byte, 0. A length
        // of 300 gives AC, which is 44 with the high bit set, then 02.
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
    out.Int32(NrbfFormat::ROOT_ID);
    out.String(record.ClassName);
    out.Int32(static_cast<std::int32_t>(record.Members.size()));
    // Names, types and values go out in separate runs, all in member order; the reader pairs them
    // by position alone.
    for (const auto& member : record.Members) out.String(member.Name);
    for (std::size_t i = 0; i < record.Members.size(); ++i) out.Byte(NrbfFormat::BINARY_TYPE_PRIMITIVE);
    for (const auto& member : record.Members) {
        out.Byte(std::holds_alternative<bool>(member.Value) ? NrbfFormat::PRIMITIVE_BOOLEAN
                                                            : NrbfFormat::PRIMITIVE_INT32);
    }
    out.Int32(NrbfFormat::LIBRARY_ID);

    for (const auto& member : record.Members) {
        if (const bool* flag = std::get_if<bool>(&member.Value)) {
            out.Byte(*flag ? 1 : 0);
        } else {
            out.Int32(std::get<std::int32_t>(member.Value));
        }
    }

    out.Byte(NrbfFormat::MESSAGE_END);
    // A member of a local object is not moved on return by itself; without the move the buffer
    // would be copied.
    return std::move(out.bytes);
}

} // namespace vorlix

/*
 * Decodes a .NET binary serialization stream that holds one object of an expected class, whose
 * members are primitives, strings, boxed primitives or nulls. NrbfReader::Read wraps the bytes in
 * an Input cursor and hands it to read, which walks the records in their fixed order and fills an
 * NrbfClassRecord. Primitive values go through readPrimitive; String and Object members go through
 * ObjectValues, which remembers strings by id for later references. The cursor moves forward only,
 * so the order of reads is the format itself. A violation throws ReadFault, which becomes a failed
 * result at the entry point.
 */
#include "engine/serialization/NrbfReader.hpp"

#include "engine/serialization/internal/NrbfFormat.hpp"

#include "platform/compat/BitCast.hpp"
#include <map>
#include <set>

namespace vorlix {

namespace {

// Carries a finished message, offset included, from Input::Fail up to NrbfReader::Read, which
// catches it, so the functions between need no error returns.
struct ReadFault {
    std::string message;
};

// Bounds-checked cursor over the input; every read names what it reads, so the fault says
// which part of the stream is wrong and at what offset.
class Input {
public:
    // The span is not copied, so the bytes must outlive the cursor. Strings read from it are
    // copies and may outlive both.
    explicit Input(std::span<const std::uint8_t> data) : bytes(data) {}

    // Cannot wrap below zero, because position advances only after a check that the bytes are
    // there.
    std::size_t Remaining() const { return bytes.size() - position; }

    std::uint8_t Byte(std::string_view what) {
        need(1, what);
        return bytes[position++];
    }

    // An unsigned little-endian integer of `count` bytes.
    std::uint64_t Unsigned(int count, std::string_view what) {
        need(static_cast<std::size_t>(count), what);
        std::uint64_t bits = 0;
        // The first byte is the lowest: 2A 01 gives 0x2A | 0x100 = 298. The count must not exceed
        // 8, or the shift would leave the 64 bits.
        for (int i = 0; i < count; ++i) bits |= static_cast<std::uint64_t>(bytes[position++]) << (8 * i);
        return bits;
    }

    // The cast restores the sign: four FF bytes give -1.
    std::int32_t Int32(std::string_view what) { return static_cast<std::int32_t>(Unsigned(4, what)); }

    std::string String(std::string_view what) {
        // Faults about the length point at the start of the prefix, not at where the cursor
        // stopped.
        const std::size_t start = position;
        std::uint64_t length = 0;
        for (int i = 0;; ++i) {
            if (i == NrbfFormat::MAX_LENGTH_PREFIX_BYTES)
                Fail(start, "length prefix of " + std::string(what) + " is longer than 5 bytes");
            const std::uint8_t group = Byte(what);
            // Each prefix byte carries seven bits, lowest group first, and its top bit says that
            // another follows: AC 02 gives 44 + (2 << 7) = 300. Five groups can hold 35 bits,
            // hence the 64-bit sum and the range check after the loop.
            length |= static_cast<std::uint64_t>(group & 0x7F) << (7 * i);
            if ((group & 0x80) == 0) break;
        }
        if (length > 0x7FFFFFFFu) Fail(start, "length of " + std::string(what) + " is above 2^31 - 1");
        // Must come before the copy below, which takes the length on faith and would otherwise run
        // past the end of the input.
        if (length > Remaining()) {
            Fail(start, std::string(what) + " claims " + std::to_string(length) + " bytes but only " +
                            std::to_string(Remaining()) + " remain");
        }
        std::string text(reinterpret_cast<const char*>(bytes.data() + position), static_cast<std::size_t>(length));
        position += static_cast<std::size_t>(length);
        return text;
    }

    void Expect(std::uint8_t expected, std::string_view what) {
        // Taken before the read, so that the fault names the offset of the wrong byte rather than
        // the one after it.
        const std::size_t at = position;
        const std::uint8_t found = Byte(what);
        if (found != expected) {
            Fail(at, "expected " + std::string(what) + " (" + std::to_string(expected) + "), found " +
                         std::to_string(found));
        }
    }

    std::size_t Position() const { return position; }

    // Takes the offset from the caller, since the cursor has often moved past the faulty field by
    // the time the fault is found. It never returns, which lets callers end a branch with it.
    [[noreturn]] static void Fail(std::size_t offset, const std::string& message) {
        throw ReadFault{message + " at byte " + std::to_string(offset)};
    }

private:
    void need(std::size_t count, std::string_view what) const {
        // Compares with what is left instead of adding count to position, so a large count cannot
        // overflow the test.
        if (Remaining() < count) {
            Fail(position,
                 "stream ends inside " + std::string(what) + " (" + std::to_string(bytes.size()) + " bytes in all)");
        }
    }

    std::span<const std::uint8_t> bytes;
    std::size_t position = 0;
};

// How a member is declared in the class record: a primitive of some type, or a string, or an
// object (which holds a boxed primitive or a string).
struct MemberType {
    std::uint8_t binaryType = NrbfFormat::BINARY_TYPE_PRIMITIVE;
    // Has meaning only when binaryType is the primitive one; String and Object members leave it 0.
    std::uint8_t primitiveType = 0;
};

bool isPrimitiveType(std::uint8_t type) {
    // The accepted range has one hole: 4 lies inside it and is refused.
    return type >= NrbfFormat::PRIMITIVE_BOOLEAN && type <= NrbfFormat::PRIMITIVE_UINT64 && type != 4;
}

// Decimal text as .NET writes it: an optional minus sign, digits, and an optional fraction.
bool isDecimalText(std::string_view text) {
    std::size_t i = !text.empty() && text[0] == '-' ? 1 : 0;
    std::size_t digits = 0;
    bool point = false;
    for (; i < text.size(); ++i) {
        if (text[i] >= '0' && text[i] <= '9') {
            ++digits;
        } else if (text[i] == '.' && !point) {
            point = true;
        } else {
            return false;
        }
    }
    // At least one digit is needed, so "-" and "." fail while "-.5" and "5." pass. A plus sign, an
    // exponent or a group separator has already been refused in the loop.
    return digits > 0;
}

// Reads one value without any record header. The casts give each value its declared width and sign
// before it becomes an NrbfValue: an SByte of FF is -1, not 255. The member name serves the fault
// messages alone.
NrbfValue readPrimitive(Input& in, std::uint8_t type, const std::string& member) {
    switch (type) {
    case NrbfFormat::PRIMITIVE_BOOLEAN: return in.Byte("Boolean value") != 0;
    case NrbfFormat::PRIMITIVE_BYTE: return in.Byte("Byte value");
    case NrbfFormat::PRIMITIVE_SBYTE: return static_cast<std::int8_t>(in.Byte("SByte value"));
    case NrbfFormat::PRIMITIVE_INT16: return static_cast<std::int16_t>(in.Unsigned(2, "Int16 value"));
    case NrbfFormat::PRIMITIVE_UINT16: return static_cast<std::uint16_t>(in.Unsigned(2, "UInt16 value"));
    case NrbfFormat::PRIMITIVE_INT32: return in.Int32("Int32 value");
    case NrbfFormat::PRIMITIVE_UINT32: return static_cast<std::uint32_t>(in.Unsigned(4, "UInt32 value"));
    case NrbfFormat::PRIMITIVE_INT64: return static_cast<std::int64_t>(in.Unsigned(8, "Int64 value"));
    case NrbfFormat::PRIMITIVE_UINT64: return in.Unsigned(8, "UInt64 value");
    case NrbfFormat::PRIMITIVE_SINGLE:
        // Reinterprets the bits instead of converting the number: 00 00 80 3F is 0x3F800000, which
        // is 1.0.
        return BitCast<float>(static_cast<std::uint32_t>(in.Unsigned(4, "Single value")));
    case NrbfFormat::PRIMITIVE_DOUBLE: return BitCast<double>(in.Unsigned(8, "Double value"));
    case NrbfFormat::PRIMITIVE_TIMESPAN:
        return NrbfTimeSpan{static_cast<std::int64_t>(in.Unsigned(8, "TimeSpan value"))};
    case NrbfFormat::PRIMITIVE_DATETIME: return NrbfDateTime{in.Unsigned(8, "DateTime value")};
    case NrbfFormat::PRIMITIVE_DECIMAL: {
        const std::size_t at = in.Position();
        std::string text = in.String("Decimal value");
        if (!isDecimalText(text)) Input::Fail(at, "Decimal \"" + member + "\" is not a number");
        // Stays text, so no digit is lost to a binary floating-point type.
        return NrbfDecimal{std::move(text)};
    }
    case NrbfFormat::PRIMITIVE_CHAR: {
        const std::size_t at = in.Position();
        const std::uint8_t lead = in.Byte("Char value");
        // The high bits of the first byte give the length of the UTF-8 sequence: E2 starts with
        // 1110, so two more bytes follow. A continuation byte such as 82 cannot come first and
        // gives 0.
        const int length = lead < 0x80           ? 1
                           : (lead >> 5) == 0x6  ? 2
                           : (lead >> 4) == 0xE  ? 3
                           : (lead >> 3) == 0x1E ? 4
                                                 : 0;
        if (length == 0) Input::Fail(at, "Char \"" + member + "\" is not UTF-8");
        std::string utf8(1, static_cast<char>(lead));
        for (int i = 1; i < length; ++i) {
            const std::uint8_t next = in.Byte("Char value");
            // Every following byte must have the form 10xxxxxx; the fault still points at the
            // first byte of the character.
            if ((next & 0xC0) != 0x80) Input::Fail(at, "Char \"" + member + "\" is not UTF-8");
            utf8.push_back(static_cast<char>(next));
        }
        return NrbfChar{std::move(utf8)};
    }
    default: break;
    }
    // Both callers check the type with isPrimitiveType first, so this is a backstop for a type
    // that passes there but has no case here.
    Input::Fail(in.Position(), "member \"" + member + "\" has primitive type " + std::to_string(type));
}

// The value of a String or Object member: a record of its own inside the class record.
class ObjectValues {
public:
    // The root object and the library already own these ids, so no string may claim them.
    explicit ObjectValues(std::int32_t rootId, std::int32_t libraryId) : reserved{rootId, libraryId} {}

    // Reads the record byte and then what that record holds. One instance must serve all members
    // of an object, in stream order, because a reference is resolved from the strings that earlier
    // calls stored.
    NrbfValue Read(Input& in, const MemberType& type, const std::string& member) {
        const std::size_t at = in.Position();
        const std::uint8_t record = in.Byte("member value record");
        switch (record) {
        case NrbfFormat::BINARY_OBJECT_STRING: {
            const std::size_t idAt = in.Position();
            const std::int32_t id = in.Int32("string object id");
            if (id <= 0 || reserved.count(id) || strings.count(id)) {
                Input::Fail(idAt, "string of \"" + member + "\" has the object id " + std::to_string(id) +
                                      ", which is not a new positive id");
            }
            std::string text = in.String("string value");
            // Stored under its id before returning: if one member writes "abc" as string 3, a
            // later member can hold just a reference to 3 and gets its own copy of "abc".
            strings.emplace(id, text);
            return text;
        }
        case NrbfFormat::OBJECT_NULL: return NrbfNull{};
        case NrbfFormat::MEMBER_REFERENCE: {
            const std::int32_t id = in.Int32("reference id");
            auto found = strings.find(id);
            if (found == strings.end()) {
                Input::Fail(at, "member \"" + member + "\" refers to object " + std::to_string(id) +
                                    ", which is no string written before it");
            }
            return found->second;
        }
        case NrbfFormat::MEMBER_PRIMITIVE_TYPED: {
            // Only an Object member may hold a boxed primitive; in a String member this record
            // falls through to the same fault as an unknown one.
            if (type.binaryType != NrbfFormat::BINARY_TYPE_OBJECT) break;
            const std::size_t typeAt = in.Position();
            const std::uint8_t primitive = in.Byte("boxed primitive type");
            if (!isPrimitiveType(primitive)) {
                Input::Fail(typeAt, "member \"" + member + "\" holds primitive type " + std::to_string(primitive));
            }
            return readPrimitive(in, primitive, member);
        }
        default: break;
        }
        Input::Fail(at, "member \"" + member + "\" holds a record of type " + std::to_string(record) +
                            ", which a string or boxed primitive never is");
    }

private:
    std::set<std::int32_t> reserved;
    std::map<std::int32_t, std::string> strings;
};

// Checks each part before relying on it, from stream header to message end. The members are laid
// out by column: all names, all binary types, the primitive types, and only then the values.
NrbfClassRecord read(Input& in, std::string_view expectedClass) {
    if (in.Remaining() == 0) Input::Fail(0, "empty stream");

    in.Expect(NrbfFormat::SERIALIZED_STREAM_HEADER, "serialization header record");
    const std::int32_t rootId = in.Int32("root id");
    // Read to move the cursor past it; the value is not used.
    in.Int32("header id");
    const std::size_t versionAt = in.Position();
    const std::int32_t major = in.Int32("major version");
    const std::int32_t minor = in.Int32("minor version");
    if (major != NrbfFormat::MAJOR_VERSION || minor != NrbfFormat::MINOR_VERSION) {
        Input::Fail(versionAt, "unsupported format version " + std::to_string(major) + "." + std::to_string(minor));
    }

    NrbfClassRecord record;
    in.Expect(NrbfFormat::BINARY_LIBRARY, "binary library record");
    const std::int32_t libraryId = in.Int32("library id");
    record.LibraryName = in.String("library name");

    in.Expect(NrbfFormat::CLASS_WITH_MEMBERS_AND_TYPES, "class with members and types record");
    const std::size_t objectAt = in.Position();
    const std::int32_t objectId = in.Int32("object id");
    if (objectId != rootId) {
        Input::Fail(objectAt,
                    "object id " + std::to_string(objectId) + " is not the root id " + std::to_string(rootId));
    }
    const std::size_t classAt = in.Position();
    record.ClassName = in.String("class name");
    // The name must match exactly, and is checked before any member is read, so a stream of
    // another class fails here and not at some odd member.
    if (record.ClassName != expectedClass) {
        Input::Fail(classAt,
                    "object of class \"" + record.ClassName + "\", expected \"" + std::string(expectedClass) + "\"");
    }

    const std::size_t countAt = in.Position();
    // Bounded by the bytes left before it sizes the member list: with 30 bytes remaining, at most
    // 10 members are accepted.
    const std::int32_t count = in.Int32("member count");
    // Each member takes at least three bytes (name prefix, binary type, a one-byte value).
    if (count < 0 || static_cast<std::size_t>(count) > in.Remaining() / 3) {
        Input::Fail(countAt, "member count " + std::to_string(count) + " does not fit the stream");
    }
    std::set<std::string> seen;
    record.Members.resize(static_cast<std::size_t>(count));
    for (auto& member : record.Members) {
        const std::size_t nameAt = in.Position();
        member.Name = in.String("member name");
        // Unique names keep a member's name enough to identify its value.
        if (!seen.insert(member.Name).second) Input::Fail(nameAt, "member \"" + member.Name + "\" appears twice");
    }
    std::vector<MemberType> types(record.Members.size());
    for (std::size_t i = 0; i < types.size(); ++i) {
        const std::size_t at = in.Position();
        types[i].binaryType = in.Byte("binary type");
        // Relies on the object type being the highest of the accepted constants; anything above it
        // would need more type information than is read here.
        if (types[i].binaryType > NrbfFormat::BINARY_TYPE_OBJECT) {
            Input::Fail(at, "member \"" + record.Members[i].Name + "\" is of binary type " +
                                std::to_string(types[i].binaryType) + " (a class or an array), which is not read");
        }
    }
    // A second pass is needed because the extra type bytes follow the whole list of binary types,
    // and only for primitive members: Int32, String, Boolean takes three binary types and then two
    // primitive types.
    for (std::size_t i = 0; i < types.size(); ++i) {
        if (types[i].binaryType != NrbfFormat::BINARY_TYPE_PRIMITIVE) continue;
        const std::size_t at = in.Position();
        types[i].primitiveType = in.Byte("primitive type");
        if (!isPrimitiveType(types[i].primitiveType)) {
            Input::Fail(at, "member \"" + record.Members[i].Name + "\" has primitive type " +
                                std::to_string(types[i].primitiveType) + ", which is not a primitive type");
        }
    }
    const std::size_t classLibraryAt = in.Position();
    if (in.Int32("class library id") != libraryId) {
        Input::Fail(classLibraryAt, "class refers to a library other than the one in the stream");
    }

    // Created once, outside the loop, so that string ids are shared by all members.
    ObjectValues objects(rootId, libraryId);
    for (std::size_t i = 0; i < types.size(); ++i) {
        NrbfMember& member = record.Members[i];
        member.Value = types[i].binaryType == NrbfFormat::BINARY_TYPE_PRIMITIVE
                           ? readPrimitive(in, types[i].primitiveType, member.Name)
                           : objects.Read(in, types[i], member.Name);
    }
    in.Expect(NrbfFormat::MESSAGE_END, "message end record");
    return record;
}

} // namespace

// The one place where a ReadFault is turned into a failed result. A record that was only partly
// filled is discarded with it, so a caller gets either the complete object or a message. Other
// exceptions, such as a failed allocation, pass through.
NrbfReadResult NrbfReader::Read(std::span<const std::uint8_t> bytes, std::string_view expectedClass) {
    Input in(bytes);
    try {
        return read(in, expectedClass);
    } catch (const ReadFault& fault) {
        return Fail(fault.message);
    }
}

} // namespace vorlix

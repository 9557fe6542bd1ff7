/*
 * Parses a byte stream that holds one object and builds an NrbfClassRecord from it. A cursor walks
 * the bytes once from front to back, and the parsing function asks it for each field in stream
 * order, so the order of those calls is the layout itself. A field that does not match throws a
 * ReadFault, which the public entry point turns into the error text of its result. Names, types
 * and values of the members lie in separate runs, so the member list is filled over several
 * passes.
 */
#include "platform/serialization/NrbfReader.hpp"

#include "platform/serialization/NrbfFormat.hpp"

#include <optional>
#include <set>

namespace vorlix {

namespace {

struct ReadFault {
    std::string message;
};

// Bounds-checked cursor over the input; every read names what it reads, so the fault says
// which part of the stream is wrong and at what offset.
class Input {
public:
    explicit Input(std::span<const std::uint8_t> data) : bytes(data) {}

    std::size_t Remaining() const { return bytes.size() - position; }

    std::uint8_t Byte(std::string_view what) {
        need(1, what);
        return bytes[position++];
    }

    // Puts the value together low byte first, whatever the byte order of the host: 01 02 00 00
    // gives 1 + 2 * 256 = 513. The bits are gathered unsigned, so a set top bit is not shifted
    // into a signed sign bit.
    std::int32_t Int32(std::string_view what) {
        need(4, what);
        std::uint32_t bits = 0;
        for (int i = 0; i < 4; ++i) bits |= static_cast<std::uint32_t>(bytes[position++]) << (8 * i);
        return static_cast<std::int32_t>(bits);
    }

    // The length comes first, seven bits to a byte with the low group first, and a set high bit
    // means another group follows. AC 02 gives 44 + (2 << 7) = 300.
    std::string String(std::string_view what) {
        const std::size_t start = position;
        // Five groups carry up to 35 bits. In 32 bits the highest would be lost, and an oversized
        // length could pass the limit check below as a small one.
        std::uint64_t length = 0;
        for (int i = 0;; ++i) {
            if (i == NrbfFormat::MAX_LENGTH_PREFIX_BYTES) Fail(start, "length prefix of " + std::string(what) + " is longer than 5 bytes");
            const std::uint8_t group = Byte(what);
            length |= static_cast<std::uint64_t>(group & 0x7F) << (7 * i);
            if ((group & 0x80) == 0) break;
        }
        if (length > 0x7FFFFFFFu) Fail(start, "length of " + std::string(what) + " is above 2^31 - 1");
        // Must come before the string is built, since the copy below takes this many bytes
        // straight from the buffer without going through need().
        if (length > Remaining()) {
            Fail(start, std::string(what) + " claims " + std::to_string(length) + " bytes but only " +
                            std::to_string(Remaining()) + " remain");
        }
        std::string text(reinterpret_cast<const char*>(bytes.data() + position), static_cast<std::size_t>(length));
        position += static_cast<std::size_t>(length);
        return text;
    }

    void Expect(std::uint8_t expected, std::string_view what) {
        // Kept before Byte moves the cursor on, so that the fault points at the wrong byte and not
        // at the one after it.
        const std::size_t at = position;
        const std::uint8_t found = Byte(what);
        if (found != expected) {
            Fail(at, "expected " + std::string(what) + " (" + std::to_string(expected) + "), found " +
                         std::to_string(found));
        }
    }

    std::size_t Position() const { return position; }

    [[noreturn]] static void Fail(std::size_t offset, std::string message) {
        throw ReadFault{message + " at byte " + std::to_string(offset)};
    }

private:
    // Every read checks here, or in String against Remaining(), before it advances. So position
    // never passes the end and the subtraction in Remaining() cannot wrap.
    void need(std::size_t count, std::string_view what) const {
        if (Remaining() < count) {
            Fail(position, "stream ends inside " + std::string(what) + " (" + std::to_string(bytes.size()) +
                               " bytes in all)");
        }
    }

    // A view, not a copy: the caller's buffer has to outlive the cursor.
    std::span<const std::uint8_t> bytes;
    std::size_t position = 0;
};

NrbfClassRecord read(Input& in, std::string_view expectedClass) {
    if (in.Remaining() == 0) Input::Fail(0, "empty stream");

    in.Expect(NrbfFormat::SERIALIZED_STREAM_HEADER, "serialization header record");
    // No particular root id is required; it only has to equal the object id read later. The
    // library id is treated the same way.
    const std::int32_t rootId = in.Int32("root id");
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
        Input::Fail(objectAt, "object id " + std::to_string(objectId) + " is not the root id " + std::to_string(rootId));
    }
    const std::size_t classAt = in.Position();
    record.ClassName = in.String("class name");
    if (record.ClassName != expectedClass) {
        Input::Fail(classAt, "object of class \"" + record.ClassName + "\", expected \"" + std::string(expectedClass) + "\"");
    }

    const std::size_t countAt = in.Position();
    const std::int32_t count = in.Int32("member count");
    // Each member takes at least four bytes (name prefix, binary type, primitive type, value).
    if (count < 0 || static_cast<std::size_t>(count) > in.Remaining() / 4) {
        Input::Fail(countAt, "member count " + std::to_string(count) + " does not fit the stream");
    }
    std::set<std::string> seen;
    // The count is bounded by the input at this point, so the allocation is too: with 40 bytes
    // left, 11 members are refused because 40 / 4 is 10.
    record.Members.resize(static_cast<std::size_t>(count));
    for (auto& member : record.Members) {
        const std::size_t nameAt = in.Position();
        member.Name = in.String("member name");
        // Find returns the first match, so a second member of the same name could not be reached
        // through it.
        if (!seen.insert(member.Name).second) Input::Fail(nameAt, "member \"" + member.Name + "\" appears twice");
    }
    for (const auto& member : record.Members) {
        const std::size_t at = in.Position();
        if (in.Byte("binary type") != NrbfFormat::BINARY_TYPE_PRIMITIVE) {
            Input::Fail(at, "member \"" + member.Name + "\" is not of a primitive type");
        }
    }
    for (auto& member : record.Members) {
        const std::size_t at = in.Position();
        const std::uint8_t type = in.Byte("primitive type");
        if (type == NrbfFormat::PRIMITIVE_BOOLEAN) {
            // The value here is a placeholder. What matters is which alternative the variant
            // holds, as that carries the type over to the pass that reads the values.
            member.Value = false;
        } else if (type == NrbfFormat::PRIMITIVE_INT32) {
            member.Value = std::int32_t{0};
        } else {
            Input::Fail(at, "member \"" + member.Name + "\" has primitive type " + std::to_string(type) +
                                ", expected Boolean (1) or Int32 (8)");
        }
    }
    const std::size_t classLibraryAt = in.Position();
    if (in.Int32("class library id") != libraryId) {
        Input::Fail(classLibraryAt, "class refers to a library other than the one in the stream");
    }

    // Values have no type tags of their own, so the alternative set earlier decides whether one
    // byte or four are taken. A Boolean true followed by the integer 5 is 01 05 00 00 00.
    for (auto& member : record.Members) {
        const std::size_t at = in.Position();
        if (std::holds_alternative<bool>(member.Value)) {
            const std::uint8_t flag = in.Byte("Boolean value");
            if (flag > 1) Input::Fail(at, "Boolean \"" + member.Name + "\" is " + std::to_string(flag));
            member.Value = flag == 1;
        } else {
            member.Value = in.Int32("Int32 value");
        }
    }
    in.Expect(NrbfFormat::MESSAGE_END, "message end record");
    return record;
}

} // namespace

NrbfReadResult NrbfReader::Read(std::span<const std::uint8_t> bytes, std::string_view expectedClass) {
    Input in(bytes);
    try {
        return read(in, expectedClass);
    } catch (const ReadFault& fault) {
        // Only ReadFault becomes a result; other exceptions, such as a failed allocation, pass
        // through to the caller.
        return fault.message;
    }
}

} // namespace vorlix

/*
 * Checks NrbfWriter and NrbfReader against each other and against bytes laid out by hand. Some
 * tests write a record and expect an equal one back; others overwrite a few written bytes at a
 * computed offset and look for a phrase in the error text. Those offsets follow the writer's exact
 * layout, so a change of layout means working them out again. The hand-laid stream catches a
 * mistake that writer and reader share, which a round trip would hide. Tests reach the reader
 * through readOk or readError, except the single-byte damage test, which accepts either outcome.
 */
#include "engine/serialization/NrbfReader.hpp"
#include "engine/serialization/NrbfWriter.hpp"

#include <gtest/gtest.h>

#include <limits>
#include <string>

namespace vorlix {
namespace {

// Eleven characters long. dotNetMixedStream writes that length as a literal 0x0B and one malformed
// case expects the text "Xemo.Record", so both must follow if this name changes.
constexpr std::string_view CLASS = "demo.Record";

// The integers cover zero, both limits and -1, and the booleans both values. The library name is
// 59 characters long, so its length takes a single prefix byte; the offsets in the
// malformed-stream test count on that.
NrbfClassRecord sample() {
    return {std::string(CLASS),
            "demo, Version=1.2.3.4, Culture=neutral, PublicKeyToken=null",
            {{"Flag", true},
             {"Zero", std::int32_t{0}},
             {"Min", std::numeric_limits<std::int32_t>::min()},
             {"Max", std::numeric_limits<std::int32_t>::max()},
             {"MinusOne", std::int32_t{-1}},
             {"Off", false}}};
}

// A failed read is recorded as a test failure with the reader's message, and an empty record comes
// back, so a comparison in the caller fails as well instead of asking a failed result for its
// value.
NrbfClassRecord readOk(const std::vector<std::uint8_t>& bytes, std::string_view expectedClass = CLASS) {
    auto result = NrbfReader::Read(bytes, expectedClass);
    if (!result) ADD_FAILURE() << result.Error();
    return result.Ok() ? result.Value() : NrbfClassRecord{};
}

// A successful read returns a marker text rather than failing here. None of the expected phrases
// occurs in it, so a caller's search for its phrase fails and prints the marker.
std::string readError(const std::vector<std::uint8_t>& bytes, std::string_view expectedClass = CLASS) {
    auto result = NrbfReader::Read(bytes, expectedClass);
    if (result.Ok()) return "(read without error)";
    return result.Error();
}

TEST(Nrbf, RecordsRoundTripWithNegativeAndExtremeIntegers) {
    const NrbfClassRecord record = sample();
    EXPECT_EQ(readOk(NrbfWriter::Write(record)), record);
}

TEST(Nrbf, IntegersAreLittleEndianAndBooleansOneByte) {
    // The four bytes of 0x01020304 all differ, so any wrong order shows up in the comparison.
    const NrbfClassRecord record{std::string(CLASS), "L", {{"A", std::int32_t{0x01020304}}, {"B", true}}};
    const auto bytes = NrbfWriter::Write(record);
    // ... A's value, then B's, then the message end.
    const std::vector<std::uint8_t> tail(bytes.end() - 6, bytes.end());
    EXPECT_EQ(tail, (std::vector<std::uint8_t>{0x04, 0x03, 0x02, 0x01, 0x01, 0x0B}));
}

TEST(Nrbf, LongNamesTakeAMultiByteLengthPrefix) {
    NrbfClassRecord record = sample();
    record.LibraryName = std::string(200, 'x'); // 200 = 0xC8: prefix 0xC8 0x01
    const auto bytes = NrbfWriter::Write(record);
    // The name's length prefix starts at byte 22: 17 header bytes, one record type byte and a
    // four-byte library id come before it. The low seven bits of 200 are 0x48, and with the
    // continuation bit 0x80 they give 0xC8; the remaining 200 >> 7 = 1 is the second byte.
    EXPECT_EQ(bytes[22], 0xC8);
    EXPECT_EQ(bytes[23], 0x01);
    EXPECT_EQ(readOk(bytes), record);
}

TEST(Nrbf, TheLibraryNameIsReadButNotCompared) {
    NrbfClassRecord record = sample();
    // Read is given a class name to expect but no library name, so any library text has to come
    // through unchanged.
    record.LibraryName = "some other library";
    EXPECT_EQ(readOk(NrbfWriter::Write(record)).LibraryName, "some other library");
}

TEST(Nrbf, EveryCutOfAStreamIsAnError) {
    const auto whole = NrbfWriter::Write(sample());
    // The loop stops one short of the full length, so the longest part lacks just the message end
    // byte and must still be refused.
    for (std::size_t cut = 0; cut < whole.size(); ++cut) {
        const std::vector<std::uint8_t> part(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(cut));
        const std::string error = readError(part);
        EXPECT_NE(error, "(read without error)") << "cut at " << cut;
    }
    EXPECT_EQ(readError({}), "empty stream at byte 0");
}

TEST(Nrbf, MalformedStreamsAreErrorsThatSayWhatIsWrong) {
    const auto good = NrbfWriter::Write(sample());
    const std::size_t library = 17;              // after the header
    const std::size_t libraryName = library + 5; // the library name's length prefix
    // Valid only while the library name is shorter than 128 bytes, when its prefix byte is the
    // length itself. With sample()'s 59 characters this is 22 + 1 + 59 = 82, which puts className
    // at 87 and memberCount at 87 + 1 + 11 = 99.
    const std::size_t classRecord = libraryName + 1 + good[libraryName];
    const std::size_t className = classRecord + 5;
    const std::size_t memberCount = className + 1 + CLASS.size();

    struct Case {
        const char* what;
        std::size_t at;
        std::vector<std::uint8_t> bytes; // written over the good stream at `at`
        const char* expected;
    };
    // Numbers are little-endian and lengths carry seven bits a byte. 0xFF 0x7F is 127 + 127 * 128
    // = 16383, more than the stream holds. Four 0xFF and 0x0F make 2^32 - 1, over the limit, while
    // five bytes with the top bit set ask for a sixth. The count 0x10000000 is positive, so it has
    // to be refused by comparing it with the stream's size. Offset 9 is the low byte of the major
    // version, after the type byte and two four-byte ids.
    const Case cases[] = {
        {"header type", 0, {0x01}, "expected serialization header record"},
        {"version", 9, {0x02}, "unsupported format version 2.0"},
        {"library type", library, {0x05}, "expected binary library record (12)"},
        {"class record type", classRecord, {0x04}, "expected class with members and types record (5)"},
        {"object id", classRecord + 1, {0x07}, "object id 7 is not the root id 1"},
        {"absurd name length", libraryName, {0xFF, 0xFF, 0xFF, 0xFF, 0x0F}, "above 2^31 - 1"},
        {"six-byte length", libraryName, {0x80, 0x80, 0x80, 0x80, 0x80, 0x00}, "longer than 5 bytes"},
        {"length past the end", libraryName, {0xFF, 0x7F}, "claims 16383 bytes"},
        {"other class", className + 1, {'X'}, "object of class \"Xemo.Record\", expected \"demo.Record\""},
        {"negative member count", memberCount, {0xFF, 0xFF, 0xFF, 0xFF}, "member count -1 does not fit"},
        {"huge member count", memberCount, {0x00, 0x00, 0x00, 0x10}, "does not fit the stream"},
        {"message end", good.size() - 1, {0x0C}, "expected message end record"},
    };
    for (const auto& c : cases) {
        auto bytes = good;
        // Overwrites without inserting, so the stream keeps its length and everything before the
        // damage still parses; the error must therefore come from the damaged field.
        std::copy(c.bytes.begin(), c.bytes.end(), bytes.begin() + static_cast<std::ptrdiff_t>(c.at));
        const std::string error = readError(bytes);
        EXPECT_NE(error.find(c.expected), std::string::npos) << c.what << ": " << error;
    }
}

TEST(Nrbf, EveryPrimitiveTypeAndStringsRoundTrip) {
    // The unsigned values lie above the signed limit of their width (200, 65000, 4000000000, 18 *
    // 10^18), so a signed read would change them. The Int64 does not fit in 32 bits, the two
    // floating-point values are exact in binary, the Char takes two bytes in UTF-8, and the
    // decimal text ends in a zero that must survive.
    const NrbfClassRecord record{std::string(CLASS),
                                 "L",
                                 {{"Bool", true},
                                  {"Byte", std::uint8_t{200}},
                                  {"SByte", std::int8_t{-5}},
                                  {"Int16", std::int16_t{-300}},
                                  {"UInt16", std::uint16_t{65000}},
                                  {"Int32", std::int32_t{-7}},
                                  {"UInt32", std::uint32_t{4000000000u}},
                                  {"Int64", std::int64_t{-5000000000}},
                                  {"UInt64", std::uint64_t{18000000000000000000u}},
                                  {"Single", 1.5f},
                                  {"Double", -2.25},
                                  {"Char", NrbfChar{"\xC3\xA9"}},
                                  {"Decimal", NrbfDecimal{"-12.50"}},
                                  {"TimeSpan", NrbfTimeSpan{-10}},
                                  {"DateTime", NrbfDateTime{0x8000000000000001u}},
                                  {"Name", std::string("Ada")},
                                  {"Nothing", NrbfNull{}}}};
    EXPECT_EQ(readOk(NrbfWriter::Write(record)), record);
}

// An Int16, a string, a null string and (if asked) the same string again by reference, as
// .NET lays them out: binary types first, then the primitive types, strings inline as objects.
std::vector<std::uint8_t> dotNetMixedStream(bool withReference = true) {
    // Record type 0, root id 1, header id -1, then version 1.0, each number in four bytes. The
    // root id has to match the class record's object id below.
    std::vector<std::uint8_t> b = {0x00, 0x01, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0x01, 0, 0, 0, 0, 0, 0, 0};
    b.insert(b.end(), {0x0C, 0x02, 0, 0, 0, 0x01, 'L'});
    b.insert(b.end(), {0x05, 0x01, 0, 0, 0, 0x0B});
    b.insert(b.end(), CLASS.begin(), CLASS.end());
    b.insert(b.end(), {static_cast<std::uint8_t>(withReference ? 4 : 3), 0, 0, 0});
    b.insert(b.end(), {0x01, 'S', 0x01, 'N', 0x01, 'Z'});
    if (withReference) b.insert(b.end(), {0x01, 'R'});
    b.insert(b.end(), {0x00, 0x01, 0x01}); // binary types: primitive, string, string (, string)
    if (withReference) b.push_back(0x01);
    // Just one entry, for S: string members have no primitive type, so this list is shorter than
    // the list of binary types.
    b.insert(b.end(), {0x07});                                   // Int16
    // Repeats the id 2 given by the library record above.
    b.insert(b.end(), {0x02, 0, 0, 0});                          // library id
    b.insert(b.end(), {0xFE, 0xFF});                             // S = -2
    b.insert(b.end(), {0x06, 0x03, 0, 0, 0, 0x02, 'h', 'i'});    // N = "hi", object 3
    b.insert(b.end(), {0x0A});                                   // Z = null
    if (withReference) b.insert(b.end(), {0x09, 0x03, 0, 0, 0}); // R = object 3 again
    b.insert(b.end(), {0x0B});
    return b;
}

TEST(Nrbf, StringsNullsAndReferencesAreReadAsDotNetWritesThem) {
    NrbfClassRecord expected{
        std::string(CLASS),
        "L",
        {{"S", std::int16_t{-2}}, {"N", std::string("hi")}, {"Z", NrbfNull{}}, {"R", std::string("hi")}}};
    EXPECT_EQ(readOk(dotNetMixedStream()), expected);
    // R goes because the stream to compare with has no reference. The writer must then match the
    // hand-laid bytes exactly, including object id 3 for its first string.
    expected.Members.pop_back();
    EXPECT_EQ(NrbfWriter::Write(expected), dotNetMixedStream(false));
}

TEST(Nrbf, ABooleanByteOtherThanZeroIsTrue) {
    const NrbfClassRecord record{std::string(CLASS), "L", {{"A", std::int32_t{5}}, {"B", false}}};
    auto bytes = NrbfWriter::Write(record);
    for (std::uint8_t stored : {0x01, 0x02, 0x80, 0xFF}) {
        // B's value is the last byte before the message end. It was written as false, so the
        // reader sees true only because of the byte stored here.
        bytes[bytes.size() - 2] = stored;
        EXPECT_EQ(std::get<bool>(readOk(bytes).Members[1].Value), true) << int(stored);
    }
}

TEST(Nrbf, MembersThatAreNotPrimitivesOrStringsAreRefused) {
    const NrbfClassRecord record{std::string(CLASS), "L", {{"A", std::int32_t{5}}, {"B", true}}};
    const auto bytes = NrbfWriter::Write(record);
    // Layout from the end: types (2 binary, 2 primitive), library id (4), values (4 + 1), end (1).
    const std::size_t primitiveTypes = bytes.size() - 1 - 5 - 4 - 2;
    const std::size_t binaryTypes = primitiveTypes - 2;
    struct Case {
        const char* what;
        std::size_t at;
        std::uint8_t value;
        const char* expected;
    };
    const Case cases[] = {
        {"class member", binaryTypes, 4, "member \"A\" is of binary type 4"},
        {"primitive array", binaryTypes, 7, "member \"A\" is of binary type 7"},
        {"unused primitive type 4", primitiveTypes, 4, "member \"A\" has primitive type 4"},
        {"primitive type Null", primitiveTypes, 17, "has primitive type 17"},
        {"primitive type String", primitiveTypes, 18, "has primitive type 18"},
        {"another library", primitiveTypes + 2, 3, "library other than"},
    };
    for (const auto& c : cases) {
        auto damaged = bytes;
        damaged[c.at] = c.value;
        EXPECT_NE(readError(damaged).find(c.expected), std::string::npos) << c.what << ": " << readError(damaged);
    }

    // A string member whose value is a reference to an object not yet written, or a record
    // that a string never is.
    auto stream = dotNetMixedStream();
    auto laterReference = stream;
    // The last six bytes are 0x09, the four-byte id and the message end, so size - 5 is the low
    // byte of the id. Counting on backwards, Z's null is at size - 7 and the id of the string "hi"
    // starts at size - 14.
    laterReference[laterReference.size() - 5] = 0x07;
    EXPECT_NE(readError(laterReference).find("refers to object 7"), std::string::npos);
    auto classValue = stream;
    classValue[classValue.size() - 7] = 0x01; // Z holds a class-with-id record
    EXPECT_NE(readError(classValue).find("member \"Z\" holds a record of type 1"), std::string::npos);
    auto rootIdAgain = stream;
    rootIdAgain[rootIdAgain.size() - 14] = 0x01; // the string takes the root's id
    EXPECT_NE(readError(rootIdAgain).find("not a new positive id"), std::string::npos);
}

TEST(Nrbf, DuplicateMemberNamesAreRefused) {
    // The writer puts out both members without complaint; it is the reader that refuses them.
    const NrbfClassRecord record{std::string(CLASS), "L", {{"A", true}, {"A", false}}};
    EXPECT_NE(readError(NrbfWriter::Write(record)).find("member \"A\" appears twice"), std::string::npos);
}

// Any single damaged byte gives a record or an error, never a crash or a read past the end
// (run under the sanitizers to see the latter).
TEST(Nrbf, EverySingleByteChangeIsReadSafely) {
    const auto good = NrbfWriter::Write(sample());
    int errors = 0;
    for (std::size_t at = 0; at < good.size(); ++at) {
        for (std::uint8_t value : {0x00, 0x01, 0x7F, 0x80, 0xFF}) {
            auto bytes = good;
            // A value equal to the byte already there would test the undamaged stream, so it is
            // skipped.
            if (bytes[at] == value) continue;
            bytes[at] = value;
            auto result = NrbfReader::Read(bytes, CLASS);
            if (!result.Ok()) ++errors;
        }
    }
    // Many changes still read, such as one inside an integer's value, so no exact count is
    // expected; this only shows that damage is noticed at all.
    EXPECT_GT(errors, 0);
}

} // namespace
} // namespace vorlix

/*
 * Turns a recorded run into one line of text and back. Encode packs the fields into bytes, appends
 * a CRC-32 and writes the whole as base64 after the format number; Decode undoes these steps in
 * reverse and stops at the first that fails. The bytes carry no field names or tags, so the order
 * of the writes in Encode and of the reads in Decode must change together. Refusal comes last and
 * judges the decoded record as a run; Encode does not call it.
 */
#include "level/replay/ReplayCode.hpp"

#include <zlib.h>

#include <array>
#include <cstdint>
#include <vector>

namespace vorlix {

namespace {

constexpr char ALPHABET[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";
// Low bits of an event's number that hold its action: 0 to 7 fit, and REPLAY_ACTION_COUNT must
// stay within that.
constexpr int ACTION_BITS = 3;
constexpr std::size_t CRC_BYTES = 4;

// The length is passed apart from the vector so that Decode can leave out the stored checksum at
// its end.
std::uint32_t crcOf(const std::vector<std::uint8_t>& bytes, std::size_t length) {
    // Records are far below zlib's uInt limit (MAX_CHARS).
    return static_cast<std::uint32_t>(crc32(crc32(0L, Z_NULL, 0), bytes.data(), static_cast<uInt>(length)));
}

// Seven bits a byte, lowest first, with the high bit set on each byte but the last: 300 becomes
// 0xAC 0x02, and 0 is a single zero byte. A negative int cast to 64 bits would take ten bytes,
// more than Reader::Varint accepts.
void putVarint(std::vector<std::uint8_t>& out, std::uint64_t value) {
    while (value >= 0x80) {
        out.push_back(static_cast<std::uint8_t>(value | 0x80));
        value >>= 7;
    }
    out.push_back(static_cast<std::uint8_t>(value));
}

// Three bytes make four characters. A shorter tail of n bytes is filled with zero bits and written
// as n + 1 characters without padding, so the single byte 0xFF gives "_w".
std::string toBase64(const std::vector<std::uint8_t>& bytes) {
    std::string out;
    out.reserve((bytes.size() * 4 + 2) / 3);
    for (std::size_t i = 0; i < bytes.size(); i += 3) {
        const std::size_t n = std::min<std::size_t>(3, bytes.size() - i);
        std::uint32_t chunk = 0;
        for (std::size_t k = 0; k < 3; ++k) chunk = chunk << 8 | (k < n ? bytes[i + k] : 0u);
        for (std::size_t k = 0; k <= n; ++k) out += ALPHABET[(chunk >> (18 - 6 * k)) & 63u];
    }
    return out;
}

// Gives nothing for a character outside the alphabet, white space inside the text included. Bits
// left over at the end, fewer than eight, are dropped unread.
std::optional<std::vector<std::uint8_t>> fromBase64(std::string_view text) {
    std::array<int, 256> value{};
    value.fill(-1);
    for (int i = 0; i < 64; ++i) value[static_cast<unsigned char>(ALPHABET[i])] = i;
    std::vector<std::uint8_t> out;
    out.reserve(text.size() * 3 / 4);
    std::uint32_t bits = 0;
    int count = 0;
    for (char c : text) {
        const int v = value[static_cast<unsigned char>(c)];
        if (v < 0) return std::nullopt;
        // Bits already written out are not cleared: they shift off the top of the unsigned value,
        // and the cast to a byte below cuts off the rest. At most six bits wait between
        // characters.
        bits = bits << 6 | static_cast<std::uint32_t>(v);
        count += 6;
        if (count >= 8) {
            count -= 8;
            out.push_back(static_cast<std::uint8_t>(bits >> count));
        }
    }
    return out;
}

/// Reads the record's bytes; every read is bounded by what is left.
class Reader {
public:
    // Keeps a reference, so the bytes must outlive the reader. `end` may lie before the vector's
    // end, which keeps the checksum out of reach of the fields.
    Reader(const std::vector<std::uint8_t>& bytes, std::size_t end) : data(bytes), size(end) {}
    // Fails at the end of the data, on a number that runs past five bytes, or on one above
    // `limit`. `value` may be changed even then, so use it only after true.
    bool Varint(std::uint64_t limit, std::uint64_t& value) {
        value = 0;
        for (int shift = 0; shift < 64; shift += 7) {
            if (at >= size) return false;
            const std::uint8_t byte = data[at++];
            value |= static_cast<std::uint64_t>(byte & 0x7F) << shift;
            if (!(byte & 0x80)) return value <= limit;
            if (shift >= 28) return false; // no field here needs more than 35 bits
        }
        return false;
    }
    bool Byte(std::uint8_t& value) {
        if (at >= size) return false;
        value = data[at++];
        return true;
    }
    bool AtEnd() const { return at == size; }

private:
    const std::vector<std::uint8_t>& data;
    std::size_t size;
    std::size_t at = 0;
};

// The result is a view into the caller's text, not a copy.
std::string_view trim(std::string_view text) {
    const auto space = [](char c) { return c == ' ' || c == '\n' || c == '\r' || c == '\t'; };
    while (!text.empty() && space(text.front())) text.remove_prefix(1);
    while (!text.empty() && space(text.back())) text.remove_suffix(1);
    return text;
}

} // namespace

std::string ReplayCode::Encode(const ReplayRecord& record) {
    std::vector<std::uint8_t> bytes;
    putVarint(bytes, record.gameVersion.size());
    bytes.insert(bytes.end(), record.gameVersion.begin(), record.gameVersion.end());
    putVarint(bytes, static_cast<std::uint64_t>(record.location));
    putVarint(bytes, static_cast<std::uint64_t>(record.blocks));
    putVarint(bytes, static_cast<std::uint64_t>(record.matches));
    putVarint(bytes, record.events.size());
    for (const ReplayEvent& e : record.events) {
        // Step and action share one number: a Stop at step 120 is 120 * 8 + 1 = 961, two bytes as
        // a varint.
        putVarint(bytes, static_cast<std::uint64_t>(e.step) << ACTION_BITS | static_cast<std::uint64_t>(e.action));
    }
    putVarint(bytes, record.stopChecks.size());
    for (std::uint16_t check : record.stopChecks) {
        // Fixed two bytes, high first: a check can take any 16-bit value, and as varints those
        // from 16384 up would need three.
        bytes.push_back(static_cast<std::uint8_t>(check >> 8));
        bytes.push_back(static_cast<std::uint8_t>(check));
    }
    // Taken before its own four bytes are added, over just the bytes that Decode checks again;
    // they follow highest first, as Decode reads them.
    const std::uint32_t crc = crcOf(bytes, bytes.size());
    for (int i = 3; i >= 0; --i) bytes.push_back(static_cast<std::uint8_t>(crc >> (8 * i)));
    return std::to_string(FORMAT) + "." + toBase64(bytes);
}

std::optional<std::string> ReplayCode::Refusal(const ReplayRecord& record) {
    if (record.events.empty() || record.events.front().action != ReplayAction::Start)
        return "it does not begin with the first tap";
    int continues = 0;
    std::size_t stops = 0;
    for (std::size_t i = 0; i < record.events.size(); ++i) {
        const ReplayEvent& e = record.events[i];
        if (i > 0 && e.action == ReplayAction::Start) return "it starts twice";
        if (e.action == ReplayAction::Continue) {
            // Taken once, after a stop that missed.
            if (++continues > 1) return "it continues twice";
            if (i == 0 || record.events[i - 1].action != ReplayAction::Stop) return "its continue follows no miss";
        }
        if ((e.action == ReplayAction::Start || e.action == ReplayAction::Continue) && e.step != 0)
            return "its actions are out of order";
        // Decode has already bounded the step while reading; this covers records handed in
        // directly.
        if (e.step > MAX_STEP) return "a block slides too long in it";
        if (ReplayRecord::Stops(e.action)) ++stops;
    }
    if (stops != record.stopChecks.size()) return "its checks do not fit its actions";
    // A stop that misses adds no block, so blocks may be fewer than stops but not more: Start,
    // Stop, Stop with one block holds together.
    if (record.blocks < 0 || static_cast<std::size_t>(record.blocks) > stops || record.matches < 0 ||
        record.matches > record.blocks)
        return "its score does not fit its actions";
    if (record.location < 0 || record.location > MAX_LOCATION) return "it names no location";
    return std::nullopt;
}

ReplayCode::Decoded ReplayCode::Decode(std::string_view input) {
    Decoded out;
    // Returns a copy of `out`, whose record is set only at the very end, so a refusal never
    // carries a half-read record.
    const auto refuse = [&out](std::string why) {
        out.refusal = std::move(why);
        return out;
    };
    // Measured before trimming, so surrounding white space counts towards the limit; the 2 leaves
    // room for a line end.
    if (input.size() > MAX_CHARS + 2) return refuse("it is too long to be a replay");
    const std::string_view text = trim(input);
    const std::size_t dot = text.find('.');
    // At most four digits may stand before the dot, which keeps `format` within 9999 and far from
    // overflow.
    if (dot == std::string_view::npos || dot == 0 || dot > 4) return refuse("it is not a replay code");
    int format = 0;
    for (char c : text.substr(0, dot)) {
        if (c < '0' || c > '9') return refuse("it is not a replay code");
        format = format * 10 + (c - '0');
    }
    if (format > FORMAT)
        return refuse("it comes from a newer version of the game (replay format " + std::to_string(format) + ")");
    if (format != FORMAT) return refuse("it is not a replay code");
    const std::string_view digits = text.substr(dot + 1);
    // A lone last character holds no whole byte.
    if (digits.size() % 4 == 1) return refuse("it is damaged or cut short");
    const auto bytes = fromBase64(digits);
    if (!bytes) return refuse("it is not a replay code");
    if (bytes->size() < CRC_BYTES) return refuse("it is cut short");
    const std::size_t body = bytes->size() - CRC_BYTES;
    std::uint32_t stored = 0;
    for (std::size_t i = 0; i < CRC_BYTES; ++i) stored = stored << 8 | (*bytes)[body + i];
    // Checked before any field is read, so a mistyped code is reported as damaged and not as some
    // odd field. A match does not vouch for the values, hence the limits on each read below.
    if (stored != crcOf(*bytes, body)) return refuse("it is damaged or cut short (its check does not match)");

    Reader in(*bytes, body);
    ReplayRecord record;
    std::uint64_t v = 0;
    if (!in.Varint(MAX_VERSION_CHARS, v)) return refuse("its game version is unreadable");
    for (std::uint64_t i = 0; i < v; ++i) {
        std::uint8_t c = 0;
        // Printable ASCII without the space; a version holding anything else encodes but is
        // refused here.
        if (!in.Byte(c) || c < 0x21 || c > 0x7E) return refuse("its game version is unreadable");
        record.gameVersion += static_cast<char>(c);
    }
    if (!in.Varint(MAX_LOCATION, v)) return refuse("it names no location");
    record.location = static_cast<int>(v);
    if (!in.Varint(MAX_EVENTS, v)) return refuse("its score is unreadable");
    record.blocks = static_cast<int>(v);
    if (!in.Varint(MAX_EVENTS, v)) return refuse("its score is unreadable");
    record.matches = static_cast<int>(v);
    if (!in.Varint(MAX_EVENTS, v)) return refuse("it holds too many actions");
    // The count was bounded just above, so a false one cannot ask for more than MAX_EVENTS
    // entries.
    record.events.resize(v);
    for (ReplayEvent& e : record.events) {
        // The largest step with all three action bits set, 8,000,007: this bounds the step alone,
        // and the action is checked next.
        if (!in.Varint(static_cast<std::uint64_t>(MAX_STEP) << ACTION_BITS | 7u, v))
            return refuse("a block slides too long in it");
        const auto action = v & ((1u << ACTION_BITS) - 1);
        if (action >= REPLAY_ACTION_COUNT) return refuse("it holds an unknown action");
        e.action = static_cast<ReplayAction>(action);
        e.step = static_cast<std::uint32_t>(v >> ACTION_BITS);
    }
    if (!in.Varint(MAX_EVENTS, v)) return refuse("it holds too many checks");
    record.stopChecks.resize(v);
    for (std::uint16_t& check : record.stopChecks) {
        std::uint8_t high = 0;
        std::uint8_t low = 0;
        if (!in.Byte(high) || !in.Byte(low)) return refuse("it is cut short");
        check = static_cast<std::uint16_t>(high << 8 | low);
    }
    // The checksum covers extra bytes too, so only this notices them.
    if (!in.AtEnd()) return refuse("it has bytes after its end");
    if (auto why = Refusal(record)) return refuse(*why);
    out.record = std::move(record);
    return out;
}

} // namespace vorlix

#pragma once

#include "level/replay/ReplayRecord.hpp"

#include <optional>
#include <string>
#include <string_view>

namespace vorlix {

/// The text form of a recorded run, what links and replay files carry: "1." then the record in
/// URL-safe base64 (no padding), ending in a CRC-32 of the bytes before it. The digit before the
/// dot is the format; a newer one is refused by name. A 100-block run takes about 600 characters.
///
/// Decoding is outside input: every count, length and step has a bound, and anything that is not
/// a whole, unaltered record of a known format is refused with one line saying why.
class ReplayCode {
public:
    static constexpr int FORMAT = 1;
    static constexpr std::size_t MAX_CHARS = 65536;
    static constexpr std::size_t MAX_EVENTS = 8192;
    /// Steps one block may slide before an action: over half an hour.
    static constexpr std::uint32_t MAX_STEP = 1'000'000;
    static constexpr std::size_t MAX_VERSION_CHARS = 32;
    static constexpr int MAX_LOCATION = 255;

    static std::string Encode(const ReplayRecord& record);

    struct Decoded {
        std::optional<ReplayRecord> record;
        /// Why it was refused ("" when it was not).
        std::string refusal;
    };
    /// Surrounding white space (a file's final newline) is ignored.
    static Decoded Decode(std::string_view text);
    /// Whether the record itself holds together (what Decode checks after the bytes).
    static std::optional<std::string> Refusal(const ReplayRecord& record);
};

} // namespace vorlix

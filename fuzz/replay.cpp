// A replay code from a link or a file on any text: refused with a reason, or a record that holds
// together and comes back the same through its own code.

#include "Fuzz.hpp"

#include "level/replay/ReplayCode.hpp"

#include <string_view>

using namespace vorlix;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const ReplayCode::Decoded decoded = ReplayCode::Decode(text);
    if (!decoded.record) {
        fuzz::Check(!decoded.refusal.empty(), "a refusal says why");
        return 0;
    }
    const ReplayRecord& record = *decoded.record;
    fuzz::Check(!ReplayCode::Refusal(record).has_value(), "what is read holds together");
    fuzz::Check(record.events.size() <= ReplayCode::MAX_EVENTS, "the number of actions is bounded");
    for (const ReplayEvent& e : record.events) fuzz::Check(e.step <= ReplayCode::MAX_STEP, "every step is bounded");
    const ReplayCode::Decoded again = ReplayCode::Decode(ReplayCode::Encode(record));
    fuzz::Check(again.record.has_value(), "what is read, written again, reads");
    fuzz::Check(*again.record == record, "and reads as the same run");
    return 0;
}

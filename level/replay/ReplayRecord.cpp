#include "level/replay/ReplayRecord.hpp"

#include "platform/compat/BitCast.hpp"

namespace vorlix {

std::uint16_t ReplayStop::Check(std::uint16_t previous) const {
    // FNV-1a over the exact bits, chained: a stop differs when anything before it differed.
    std::uint32_t hash = 2166136261u ^ previous;
    auto mix = [&hash](std::uint32_t value) {
        for (int i = 0; i < 4; ++i) {
            hash ^= (value >> (8 * i)) & 0xFFu;
            hash *= 16777619u;
        }
    };
    mix(static_cast<std::uint32_t>(blocks));
    mix(static_cast<std::uint32_t>(matched));
    for (float f : {x, z, scaleX, scaleY, scaleZ}) mix(BitCast<std::uint32_t>(f));
    return static_cast<std::uint16_t>(hash ^ (hash >> 16));
}

} // namespace vorlix

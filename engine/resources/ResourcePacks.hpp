#pragma once

#include <string_view>

namespace vorlix {

/// Resources that arrive after the start. The browser build fetches some of them in packs, one
/// per location beyond the first, when the player can reach them; everywhere else every pack is
/// always here.
class ResourcePacks {
public:
    enum class State {
        Ready,    ///< its files can be read
        Missing,  ///< not asked for yet
        Fetching, ///< on its way; Progress() says how far
        Failed,   ///< cannot be had now: the fetch failed, or there is no connection and no copy
    };
    struct Status {
        State state = State::Ready;
        float progress = 1; ///< 0 to 1 of the pack's bytes
    };

    /// What the title does not show (the game's sounds, the first location's track and its
    /// map card's picture), fetched as soon as the title shows: the start does not wait for it.
    static constexpr std::string_view AFTER_TITLE = "after-title";

    static Status Of(std::string_view pack);
    static bool Ready(std::string_view pack) { return Of(pack).state == State::Ready; }
    /// Starts fetching a pack that is missing (or failed, once there is a connection again).
    static void Request(std::string_view pack);
};

} // namespace vorlix

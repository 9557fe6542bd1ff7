#pragma once

#include "core/data/RecordMember.hpp"

#include <array>
#include <cstdint>
#include <string_view>

// Every member of the player's progress, in the order the file stores them:
//   X(type, name as stored, value of a first start)
// with type bool or std::int32_t. The record's fields, its defaults, the file's reader and
// writer, the save tool and the JSON dump all take the members from here, so a new power-up
// or flag is one line at the end: a file written before it existed reads it as its default,
// and an older game reading a newer file ignores it (as .NET's formatter matches by name).
// Never rename a member or change its type: the file knows it by that name.
#define VORLIX_USER_DATA_MEMBERS(X)           \
    X(bool, IsFirstPlay, true)                \
    X(std::int32_t, HighScore, 0)             \
    X(std::int32_t, TotalCount, 0)            \
    X(std::int32_t, GemCount, 0)              \
    X(std::int32_t, SlowSpeedCount, 3)        \
    X(std::int32_t, IncreaseSizeCount, 3)     \
    X(std::int32_t, PrecisionCount, 3)        \
    X(std::int32_t, CurrentLocation, 0)       \
    X(std::int32_t, UnlockedLocation, 0)      \
    X(bool, IsAudioOn, true)                  \
    X(bool, IsGameRated, false)               \
    X(bool, IsAdFree, false)                  \
    X(bool, IsBasicInstructionsSeen, false)   \
    X(bool, IsPowerUpInstructionsSeen, false) \
    X(bool, IsRateCTASeen, false)             \
    X(bool, IsMapPromptSeen, false)           \
    X(bool, IsShopPromptSeen, false)

namespace vorlix {

/// The player's progress (class "vorlix.UserData" in the file); a new record holds the values
/// of a first start.
class UserData {
public:
#define VORLIX_USER_DATA_FIELD(type, name, initial) type name = initial;
    VORLIX_USER_DATA_MEMBERS(VORLIX_USER_DATA_FIELD)
#undef VORLIX_USER_DATA_FIELD

    /// A new record whose every member equals that of `source`.
    static UserData Clone(const UserData& source);

    friend bool operator==(const UserData&, const UserData&) = default;

    /// One member as the stored file names it, with where it lives in the record.
    using Member = RecordMember<UserData>;
#define VORLIX_USER_DATA_COUNT(type, name, initial) +1
    static constexpr std::size_t MEMBER_COUNT = 0 VORLIX_USER_DATA_MEMBERS(VORLIX_USER_DATA_COUNT);
#undef VORLIX_USER_DATA_COUNT
    static constexpr std::string_view CLASS_NAME = "vorlix.UserData";

    /// The members in stored order.
    static const std::array<Member, MEMBER_COUNT>& Members();
};

} // namespace vorlix

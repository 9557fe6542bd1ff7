#pragma once

#include <array>
#include <cstdint>
#include <string_view>
#include <variant>

namespace vorlix {

/// The player's progress. The members' names and order are those of the stored file
/// (class "vorlix.UserData"); a new record holds the values of a first start.
class UserData {
public:
    bool IsFirstPlay = true;
    std::int32_t HighScore = 0;
    std::int32_t TotalCount = 0;
    std::int32_t GemCount = 0;
    std::int32_t SlowSpeedCount = 3;
    std::int32_t IncreaseSizeCount = 3;
    std::int32_t PrecisionCount = 3;
    std::int32_t CurrentLocation = 0;
    std::int32_t UnlockedLocation = 0;
    bool IsAudioOn = true;
    bool IsGameRated = false;
    bool IsAdFree = false;
    bool IsBasicInstructionsSeen = false;
    bool IsPowerUpInstructionsSeen = false;
    bool IsRateCTASeen = false;
    bool IsMapPromptSeen = false;
    bool IsShopPromptSeen = false;

    /// A new record whose every member equals that of `source`.
    static UserData Clone(const UserData& source);

    friend bool operator==(const UserData&, const UserData&) = default;

    /// One member as the stored file names it, with where it lives in the record.
    struct Member {
        std::string_view Name;
        std::variant<bool UserData::*, std::int32_t UserData::*> Field;
    };
    static constexpr std::size_t MEMBER_COUNT = 17;
    static constexpr std::string_view CLASS_NAME = "vorlix.UserData";

    /// The members in stored order.
    static const std::array<Member, MEMBER_COUNT>& Members();
};

} // namespace vorlix

#include "core/data/UserData.hpp"

namespace vorlix {

UserData UserData::Clone(const UserData& source) { return source; }

const std::array<UserData::Member, UserData::MEMBER_COUNT>& UserData::Members() {
    static const std::array<Member, MEMBER_COUNT> members{{
        {"IsFirstPlay", &UserData::IsFirstPlay},
        {"HighScore", &UserData::HighScore},
        {"TotalCount", &UserData::TotalCount},
        {"GemCount", &UserData::GemCount},
        {"SlowSpeedCount", &UserData::SlowSpeedCount},
        {"IncreaseSizeCount", &UserData::IncreaseSizeCount},
        {"PrecisionCount", &UserData::PrecisionCount},
        {"CurrentLocation", &UserData::CurrentLocation},
        {"UnlockedLocation", &UserData::UnlockedLocation},
        {"IsAudioOn", &UserData::IsAudioOn},
        {"IsGameRated", &UserData::IsGameRated},
        {"IsAdFree", &UserData::IsAdFree},
        {"IsBasicInstructionsSeen", &UserData::IsBasicInstructionsSeen},
        {"IsPowerUpInstructionsSeen", &UserData::IsPowerUpInstructionsSeen},
        {"IsRateCTASeen", &UserData::IsRateCTASeen},
        {"IsMapPromptSeen", &UserData::IsMapPromptSeen},
        {"IsShopPromptSeen", &UserData::IsShopPromptSeen},
    }};
    return members;
}

} // namespace vorlix

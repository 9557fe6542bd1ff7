/*
 * Checks the defaults of a new user record, its cloning, and the table that lists its members. The
 * last two tests walk that table, whose entries hold a member pointer to either a bool or a 32-bit
 * integer, so they handle any field without naming it.
 */
#include "core/data/UserData.hpp"

#include <gtest/gtest.h>

namespace vorlix {
namespace {

TEST(UserData, ANewRecordHasThreeOfEachPowerUpAudioOnFirstPlayAndTheRestZero) {
    const UserData user;
    EXPECT_TRUE(user.IsFirstPlay);
    EXPECT_TRUE(user.IsAudioOn);
    EXPECT_EQ(user.SlowSpeedCount, 3);
    EXPECT_EQ(user.IncreaseSizeCount, 3);
    EXPECT_EQ(user.PrecisionCount, 3);
    for (auto field : {&UserData::HighScore, &UserData::TotalCount, &UserData::GemCount, &UserData::CurrentLocation,
                       &UserData::UnlockedLocation}) {
        EXPECT_EQ(user.*field, 0);
    }
    for (auto flag : {&UserData::IsGameRated, &UserData::IsAdFree, &UserData::IsBasicInstructionsSeen,
                      &UserData::IsPowerUpInstructionsSeen, &UserData::IsRateCTASeen, &UserData::IsMapPromptSeen,
                      &UserData::IsShopPromptSeen}) {
        EXPECT_FALSE(user.*flag);
    }
}

TEST(UserData, CloneEqualsItsSourceInEveryMemberAndIsIndependentOfIt) {
    UserData source;
    // Give every member a value unlike the default, so a member the clone forgot shows.
    int next = 11;
    for (const auto& member : UserData::Members()) {
        // get_if returns a pointer to the stored member pointer, so one star reads the entry and
        // .* applies it to the record.
        if (auto* flag = std::get_if<bool UserData::*>(&member.Field)) {
            source.** flag = !(source.**flag);
        } else {
            // Numbers run 11, 12, 13 and so on, so two integer members swapped by the clone would
            // show as well.
            source.*std::get<std::int32_t UserData::*>(member.Field) = next++;
        }
    }
    UserData clone = UserData::Clone(source);
    EXPECT_EQ(clone, source);

    clone.GemCount += 100;
    clone.IsShopPromptSeen = !clone.IsShopPromptSeen;
    // Both kinds of field are changed in the clone only, so a difference proves the source kept
    // its values.
    EXPECT_NE(clone.GemCount, source.GemCount);
    EXPECT_NE(clone.IsShopPromptSeen, source.IsShopPromptSeen);
}

TEST(UserData, TheMemberTableCoversEveryMemberOnce) {
    // Each entry must name a distinct field: changing one field through the table changes
    // exactly one member of the record.
    for (const auto& member : UserData::Members()) {
        UserData changed;
        if (auto* flag = std::get_if<bool UserData::*>(&member.Field)) {
            changed.** flag = !(changed.**flag);
        } else {
            changed.*std::get<std::int32_t UserData::*>(member.Field) += 1;
        }
        int differences = 0;
        for (const auto& other : UserData::Members()) {
            // Compares each listed field with a default record. If two entries named the same
            // field, changing it would be counted twice and give 2.
            std::visit([&](auto field) { differences += (changed.*field != UserData{}.*field) ? 1 : 0; }, other.Field);
        }
        EXPECT_EQ(differences, 1) << member.Name;
        // The table may be right while the comparison operator skips a field; this catches that
        // case.
        EXPECT_NE(changed, UserData{}) << member.Name << " is not compared";
    }
}

} // namespace
} // namespace vorlix

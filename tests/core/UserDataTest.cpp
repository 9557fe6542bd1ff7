/*
 * Guards the user record and the member table that describes it. The table pairs each name with a
 * pointer to a bool or 32-bit integer field, and the tests walk it to change and compare fields
 * without naming them. They check the defaults, cloning, that entries name distinct fields which
 * equality takes into account, and that the leading entries keep the order and types saved files
 * rely on.
 */
#include "core/data/UserData.hpp"

#include <gtest/gtest.h>

#include <iterator>
#include <string_view>
#include <utility>

namespace vorlix {
namespace {

TEST(UserData, ANewRecordHasThreeOfEachPowerUpAudioOnFirstPlayAndTheRestZero) {
    const UserData user;
    EXPECT_TRUE(user.IsFirstPlay);
    EXPECT_TRUE(user.IsAudioOn);
    EXPECT_EQ(user.SlowSpeedCount, 3);
    EXPECT_EQ(user.IncreaseSizeCount, 3);
    EXPECT_EQ(user.PrecisionCount, 3);
    // Integers and flags need separate loops, since a braced list of member pointers must have one
    // type.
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
        // get_if yields a pointer to the stored member pointer, so it is dereferenced once to get
        // the member pointer and then applied to the record.
        if (auto* flag = std::get_if<bool UserData::*>(&member.Field)) {
            source.** flag = !(source.**flag);
        } else {
            // Integers get 11, 12, 13 and so on, all different, so two fields swapped by the clone
            // would show as well.
            source.*std::get<std::int32_t UserData::*>(member.Field) = next++;
        }
    }
    UserData clone = UserData::Clone(source);
    EXPECT_EQ(clone, source);

    // Changes the clone alone; one integer and one flag must now differ from the source.
    clone.GemCount += 100;
    clone.IsShopPromptSeen = !clone.IsShopPromptSeen;
    EXPECT_NE(clone.GemCount, source.GemCount);
    EXPECT_NE(clone.IsShopPromptSeen, source.IsShopPromptSeen);
}

TEST(UserData, TheMemberTableCoversEveryMemberOnce) {
    // Each entry must name a distinct field: changing one field through the table changes
    // exactly one member of the record.
    for (const auto& member : UserData::Members()) {
        // A fresh record for each entry, so earlier changes do not add to the count.
        UserData changed;
        if (auto* flag = std::get_if<bool UserData::*>(&member.Field)) {
            changed.** flag = !(changed.**flag);
        } else {
            changed.*std::get<std::int32_t UserData::*>(member.Field) += 1;
        }
        int differences = 0;
        for (const auto& other : UserData::Members()) {
            // Compares through the table, not through operator==. If two entries named the same
            // field, changing it would be counted twice and differences would be 2.
            std::visit([&](auto field) { differences += (changed.*field != UserData{}.*field) ? 1 : 0; }, other.Field);
        }
        EXPECT_EQ(differences, 1) << member.Name;
        // Checks operator== separately: a field it skipped would leave the changed record equal to
        // a default one.
        EXPECT_NE(changed, UserData{}) << member.Name << " is not compared";
    }
}

// Files written by every earlier version hold these members, in this order and of these types;
// a new member goes after them.
TEST(UserData, TheRecordBeginsWithTheMembersThatSavedFilesHold) {
    // The second value is true for a bool and false for a 32-bit integer.
    const std::pair<std::string_view, bool> stored[] = {
        {"IsFirstPlay", true},
        {"HighScore", false},
        {"TotalCount", false},
        {"GemCount", false},
        {"SlowSpeedCount", false},
        {"IncreaseSizeCount", false},
        {"PrecisionCount", false},
        {"CurrentLocation", false},
        {"UnlockedLocation", false},
        {"IsAudioOn", true},
        {"IsGameRated", true},
        {"IsAdFree", true},
        {"IsBasicInstructionsSeen", true},
        {"IsPowerUpInstructionsSeen", true},
        {"IsRateCTASeen", true},
        {"IsMapPromptSeen", true},
        {"IsShopPromptSeen", true},
    };
    const auto& members = UserData::Members();
    // At least, not exactly, so members may be added at the end. It is an assert because the loop
    // indexes members by position.
    ASSERT_GE(members.size(), std::size(stored));
    for (std::size_t i = 0; i < std::size(stored); ++i) {
        EXPECT_EQ(members[i].Name, stored[i].first) << i;
        EXPECT_EQ(std::holds_alternative<bool UserData::*>(members[i].Field), stored[i].second) << stored[i].first;
    }
}

} // namespace
} // namespace vorlix

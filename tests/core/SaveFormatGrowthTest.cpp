/*
 * Checks that saves survive a growing record in both directions. GrownUserData derives from
 * today's record and appends two members to its table, so both types pass through the same codec.
 * One test reads today's save as the grown record, the other writes the grown record and reads it
 * back both as itself and through today's controller.
 */
#include "core/data/DataIOController.hpp"
#include "core/data/RecordCodec.hpp"
#include "core/data/UserData.hpp"

#include <gtest/gtest.h>

#include <variant>
#include <vector>

namespace vorlix {
namespace {

// The record as a later version of the game has it: today's members, then a new power-up and
// a new flag added at the end of the table, each with a first start's value unlike zero.
struct GrownUserData : UserData {
    std::int32_t ShieldCount = 3;
    bool IsNightSkyOn = true;

    // The name is shared so that both types stand for the same record; with a name of its own this
    // would be a different record and not a grown one.
    static constexpr std::string_view CLASS_NAME = UserData::CLASS_NAME;
    static const std::vector<RecordMember<GrownUserData>>& Members() {
        static const std::vector<RecordMember<GrownUserData>> members = [] {
            std::vector<RecordMember<GrownUserData>> all;
            for (const UserData::Member& member : UserData::Members()) {
                // Each Field is a variant of pointers to UserData members. Visiting unpacks the
                // pointer, which converts to a pointer to the same member of the derived type, so
                // the inherited entries keep their names and order.
                std::visit([&](auto field) { all.push_back({member.Name, field}); }, member.Field);
            }
            all.push_back({"ShieldCount", &GrownUserData::ShieldCount});
            all.push_back({"IsNightSkyOn", &GrownUserData::IsNightSkyOn});
            return all;
        }();
        return members;
    }
};

UserData someProgress() {
    UserData progress;
    progress.IsFirstPlay = false;
    progress.HighScore = 77;
    progress.GemCount = 540;
    progress.SlowSpeedCount = 0;
    progress.UnlockedLocation = 2;
    progress.IsMapPromptSeen = true;
    return progress;
}

TEST(SaveFormatGrowth, AnOlderSaveWithoutANewlyAddedMemberReadsWithItsDefaultAndKeepsTheRest) {
    const std::vector<std::uint8_t> older = DataIOController::Encode(someProgress());

    auto read = RecordCodec::Decode<GrownUserData>(older);
    ASSERT_TRUE(read.Ok()) << read.Error();
    const GrownUserData& grown = read.Value();
    // The file holds neither new member, so 3 and true can only come from the initializers; zero
    // filling would give 0 and false.
    EXPECT_EQ(grown.ShieldCount, 3);
    EXPECT_TRUE(grown.IsNightSkyOn);
    EXPECT_EQ(static_cast<const UserData&>(grown), someProgress()) << "none of the progress is lost";
}

TEST(SaveFormatGrowth, TheGrownRecordRoundTripsAndTodaysGameStillReadsItsFile) {
    GrownUserData grown;
    // Assigns the inherited part alone. The new members still hold 3 and true, so they are then
    // set to other values, which only the file can bring back.
    static_cast<UserData&>(grown) = someProgress();
    grown.ShieldCount = 12;
    grown.IsNightSkyOn = false;
    const std::vector<std::uint8_t> newer = RecordCodec::Encode(grown, DataIOController::LIBRARY_NAME);

    auto again = RecordCodec::Decode<GrownUserData>(newer);
    ASSERT_TRUE(again.Ok());
    EXPECT_EQ(again.Value().ShieldCount, 12);
    EXPECT_FALSE(again.Value().IsNightSkyOn);

    auto today = DataIOController::Decode(newer);
    ASSERT_TRUE(today.Ok()) << today.Error();
    EXPECT_EQ(today.Value(), someProgress()) << "the members it does not know are passed over";
}

} // namespace
} // namespace vorlix

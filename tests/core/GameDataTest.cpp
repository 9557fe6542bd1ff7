/*
 * Exercises the counting, unlocking, location and link rules of GameData directly, with no engine
 * running. A configuration is built in memory from a list of unlock thresholds, and a user record
 * is attached to it. A test then calls an operation and reads the outcome back through User() or a
 * getter, so it sees the live record that GameData changes. The tables pair a starting state with
 * a hand-worked result, and the limit cases start next to the ends of the 32-bit range.
 */
#include "core/data/GameData.hpp"

#include "engine/testing/LogCapture.hpp"
#include "platform/system/Capabilities.hpp"
#include "platform/system/Debug.hpp"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

namespace vorlix {
namespace {

// Makes one location per threshold, numbered from 0, so a name such as "L2" or "block2" tells
// which index a lookup reached. The gem rates 1, 5 and 25 are what the expected sums below are
// worked from.
GameJSON configWithThresholds(const std::vector<std::int32_t>& thresholds) {
    GameJSON json;
    for (std::size_t i = 0; i < thresholds.size(); ++i) {
        LocationInfo location;
        location.name = std::string("L").append(std::to_string(i));
        location.blockType = std::string("block").append(std::to_string(i));
        location.blockCountToUnlock = thresholds[i];
        json.locations.push_back(location);
    }
    json.gemsPerMatch = 1;
    json.gemsPer10Blocks = 5;
    json.gemsPerNewHighScore = 25;
    json.links = {"https://vorlix.example/",
                  "https://social.example/vorlix",
                  "https://photos.example/vorlix",
                  {{"google-play", "https://play.example/vorlix"}, {"app-store", "https://apps.example/vorlix"}}};
    return json;
}

// The record passed in is copied into a new shared one, so cases cannot affect each other. Results
// must be read through User(), as the caller's own UserData stays unchanged.
GameData dataWith(const std::vector<std::int32_t>& thresholds, UserData user = {}) {
    GameData data(configWithThresholds(thresholds));
    data.SetUserData(std::make_shared<UserData>(user));
    return data;
}

TEST(GameData, EndOfLevelCreditsTenBlockAndMatchGemsOnThisLevelsBlocksAlone) {
    struct Case {
        std::int32_t startTotal, total, matched, expectedGems;
    };
    // With 25 blocks and 3 matched, two whole tens give 10 gems and the matches give 3, so 13 are
    // added to the 7 already held.
    const Case cases[] = {
        {0, 25, 3, 2 * 5 + 3 * 1}, // the worked example
        {0, 9, 0, 0},              // fewer than ten blocks earn no ten-block gems
        {95, 9, 2, 2},             // the running total passing 100 earns nothing extra
        {0, 10, 0, 5},
        {0, 0, 0, 0},
    };
    for (const auto& c : cases) {
        UserData user;
        user.TotalCount = c.startTotal;
        user.GemCount = 7;
        GameData data = dataWith({0}, user);
        data.AddToTotalCount(c.total, c.matched);
        EXPECT_EQ(data.User().TotalCount, c.startTotal + c.total) << c.total << "/" << c.matched;
        EXPECT_EQ(data.User().GemCount, 7 + c.expectedGems) << c.total << "/" << c.matched;
    }
}

TEST(GameData, UnlockingTakesTheUnbrokenRunOfReachedThresholds) {
    struct Case {
        std::vector<std::int32_t> thresholds;
        std::int32_t startTotal, added, startUnlocked, expectedUnlocked;
    };
    // In the first row 90 + 170 = 260 reaches 0, 100 and 250 but not 500, so index 2 is unlocked.
    // In {0, 300, 200} the last threshold is below 250, yet it stays locked because 300 comes
    // first.
    const Case cases[] = {
        {{0, 100, 250, 500}, 90, 170, 0, 2}, // 90 -> 260
        {{0, 100, 250, 500}, 0, 100, 0, 1},  // exactly the threshold counts as reached
        {{0, 100, 250, 500}, 0, 99, 0, 0},
        {{0, 300, 200}, 0, 250, 0, 0},       // the scan stops at the first threshold above the total
        {{0, 100, 250, 500}, 0, 5000, 0, 3}, // past the last location
        {{50, 100}, 0, 10, 1, 1},            // even the first threshold is above: unchanged
    };
    for (const auto& c : cases) {
        UserData user;
        user.TotalCount = c.startTotal;
        user.UnlockedLocation = c.startUnlocked;
        GameData data = dataWith(c.thresholds, user);
        data.AddToTotalCount(c.added, 0);
        EXPECT_EQ(data.User().UnlockedLocation, c.expectedUnlocked)
            << "total " << c.startTotal << " + " << c.added << ", " << c.thresholds.size() << " locations";
    }
}

TEST(GameData, NewHighScoreStoresItAndCreditsTheHighScoreGems) {
    GameData data = dataWith({0});
    data.User().GemCount = 10;
    data.SetHighScore(31);
    EXPECT_EQ(data.User().HighScore, 31);
    EXPECT_EQ(data.User().GemCount, 35);
}

TEST(GameData, GemAdjustmentsAndCountersStopAtThe32BitLimits) {
    GameData data = dataWith({0});
    // Gems have no floor at zero: a new record goes straight to -120.
    data.AdjustGemCount(-120);
    EXPECT_EQ(data.User().GemCount, -120);
    // One below the maximum, adding 5 would overflow a signed integer, which is undefined in C++.
    // The sum has to stop at the limit.
    data.User().GemCount = std::numeric_limits<std::int32_t>::max() - 1;
    data.AdjustGemCount(5);
    EXPECT_EQ(data.User().GemCount, std::numeric_limits<std::int32_t>::max());
    data.User().TotalCount = std::numeric_limits<std::int32_t>::max() - 3;
    data.AddToTotalCount(10, 0);
    EXPECT_EQ(data.User().TotalCount, std::numeric_limits<std::int32_t>::max());
}

TEST(GameData, PowerUpStocksStopAtThe32BitLimitsLikeTheGems) {
    constexpr std::int32_t MAX = std::numeric_limits<std::int32_t>::max();
    constexpr std::int32_t MIN = std::numeric_limits<std::int32_t>::min();
    struct Case {
        ShopItemType type;
        // A pointer to member lets the one loop body read and write whichever stock belongs to the
        // item type.
        std::int32_t UserData::*stock;
    };
    for (const Case& c : {Case{ShopItemType::SLOW_SPEED, &UserData::SlowSpeedCount},
                          Case{ShopItemType::INCREASE_SIZE, &UserData::IncreaseSizeCount},
                          Case{ShopItemType::PRECISION, &UserData::PrecisionCount}}) {
        SCOPED_TRACE(ToString(c.type));
        GameData data = dataWith({0});
        const UserData before = data.User();
        data.AdjustPowerUpCount(c.type, -4);
        // A new record holds 3 of each power-up, so taking 4 leaves -1.
        EXPECT_EQ(data.User().*c.stock, 3 - 4);
        data.User().*c.stock = MAX;
        data.AdjustPowerUpCount(c.type, 3);
        EXPECT_EQ(data.User().*c.stock, MAX);
        data.User().*c.stock = MIN + 1;
        data.AdjustPowerUpCount(c.type, -3);
        EXPECT_EQ(data.User().*c.stock, MIN);
        // The other stocks stay as they were.
        UserData others = data.User();
        // With the adjusted stock put back, comparing whole records reveals a change to any other
        // field.
        others.*c.stock = before.*c.stock;
        EXPECT_EQ(others, before);
    }
}

TEST(GameData, TheUserRecordIsSharedNotCopied) {
    GameData data(configWithThresholds({0, 100}));
    auto user = std::make_shared<UserData>();
    data.SetUserData(user);
    data.AdjustGemCount(3);
    EXPECT_EQ(user->GemCount, 3);
    // The same address, not merely equal contents: a holder of the shared pointer sees changes
    // made through GameData, and the other way round.
    EXPECT_EQ(&data.User(), user.get());
    EXPECT_FALSE(data.IsAdFree());
    data.SetIsAdFree(true);
    EXPECT_TRUE(user->IsAdFree);
}

TEST(GameData, CurrentLocationInfoFollowsTheCurrentLocation) {
    GameData data = dataWith({0, 100, 250});
    EXPECT_EQ(data.CurrentLocationInfo().name, "L0");
    data.SetCurrentLocation(2);
    EXPECT_EQ(data.User().CurrentLocation, 2);
    EXPECT_EQ(data.CurrentLocationInfo().blockType, "block2");
}

TEST(GameData, StoredLocationIndicesOutsideTheListAreBroughtIntoRangeWithALogLine) {
    // The capture has to exist before dataWith runs, because the stored indices are corrected and
    // logged in there.
    LogCapture capture;
    UserData user;
    user.CurrentLocation = 9;
    user.UnlockedLocation = -2;
    GameData data = dataWith({0, 100, 250}, user);
    // Three locations make 0 to 2 the valid range, so 9 becomes 2 and -2 becomes 0.
    EXPECT_EQ(data.User().CurrentLocation, 2);
    EXPECT_EQ(data.User().UnlockedLocation, 0);
    EXPECT_EQ(data.CurrentLocationInfo().name, "L2");
    EXPECT_TRUE(capture.Contains("CurrentLocation 9 names no location"));
    EXPECT_TRUE(capture.Contains("UnlockedLocation -2 names no location"));
}

// The rate link of the iOS build or of the Android one, as the platform answers it.
std::size_t rateLinkOf(bool isIOS) {
    return Capabilities::Of(isIOS ? Capabilities::Build::Ios : Capabilities::Build::Android).RateLinkIndex;
}

TEST(GameData, LinksAreChosenByExactKeyAndTheRateLinkByPlatform) {
    struct Case {
        const char* key;
        bool isIOS;
        const char* expected;
    };
    const Case cases[] = {
        {"website", false, "https://vorlix.example/"},
        {"facebook", false, "https://social.example/vorlix"},
        {"instagram", true, "https://photos.example/vorlix"},
        {"rate", false, "https://play.example/vorlix"},
        {"rate", true, "https://apps.example/vorlix"},
        {"Rate", false, ""},
        {"Website", false, ""},
        {"twitter", false, ""},
        {"", false, ""},
    };
    for (const auto& c : cases) {
        // The rate link's index is handed over at construction, so the lookup itself needs no
        // platform test. Index 0 is the first store in the list and index 1 the second.
        const GameData data(configWithThresholds({0}), rateLinkOf(c.isIOS));
        EXPECT_EQ(data.GetLink(c.key), c.expected) << c.key << (c.isIOS ? " on iOS" : "");
    }
}

TEST(GameData, RateLinkMissingForThePlatformGivesTheEmptyString) {
    GameJSON json = configWithThresholds({0});
    // Only the first store's entry is left, so the iOS index points past the end of the list. The
    // lookup has to notice that instead of reading there.
    json.links.rate.resize(1);
    EXPECT_EQ(GameData(json, rateLinkOf(true)).GetLink("rate"), "");
    EXPECT_EQ(GameData(json, rateLinkOf(false)).GetLink("rate"), "https://play.example/vorlix");
}

} // namespace
} // namespace vorlix

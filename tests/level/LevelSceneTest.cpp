/*
 * Plays levels in the headless game and checks what stops, misses, power-ups, pauses and the
 * continue offer do to the screen, the sounds, the stored record and the reported totals. A test
 * starts the game, changes the record if it needs a special one, enters the level and then taps at
 * chosen moments. Adverts are acted out by raising their events on the bus, and in one test
 * through the scripted provider. The recorder and the record last for the whole test, so a
 * continued level leaves two reports and one running total. Many checks read the state right after
 * a call, before another frame runs, to prove that the answer is immediate.
 */
#include "LevelFixture.hpp"
#include "core/events/AdEvents.hpp"
#include "core/events/NavigationEvents.hpp"
#include "core/main/Main.hpp"

#include "ads/AdScene.hpp"
#include "content/BlocksSetup.hpp"
#include "core/types/AdType.hpp"
#include "engine/render/Camera.hpp"
#include "engine/testing/LogCapture.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/RectTransform.hpp"
#include "gameplay/camera/TowerFraming.hpp"
#include "gameplay/effects/SliderShadow.hpp"
#include "gameplay/effects/StopEffects.hpp"
#include "gameplay/tower/PowerUpEffects.hpp"
#include "platform/system/Debug.hpp"
#include "support/ResultAssertions.hpp"

#include <gmock/gmock.h>

#include <algorithm>
#include <cmath>
#include <functional>

namespace vorlix::test {
namespace {

using ::testing::ElementsAre;
using ::testing::Pair;

// Steps shared by the plain tests and the parameterised ones derived from it. An ASSERT inside a
// helper that returns void leaves just that helper; the test itself runs on.
class LevelSceneTest : public LevelFixture {
protected:
    /// The level runs, ends with a miss and shows the continue offer.
    void PlayToOffer(int matches) {
        // With 0 matches this still taps once, which starts the first block. Miss needs that, as
        // it asserts that a block is moving.
        PlayMatches(matches);
        // Waits out the beat after the miss. Without that wait the offer would not be on screen
        // yet for the check below.
        Miss();
        ASSERT_TRUE(Shown("ContinueLevelWithAdUI"));
    }
    /// The player takes the offer, and the rewarded advert opens, rewards and closes.
    void ContinueWithReward() {
        // The press must come first, because the scene takes the advert's events as the answer to
        // a continue it is waiting for. The reward comes before the close; a close with no reward
        // leaves the level a second later. No frame runs in between, so callers see the result at
        // once.
        Scene().ContinueLevelWithAdClicked();
        AdEvents& bus = AdEvents::Of(*engine);
        bus.TriggerAdOpened();
        bus.TriggerUserEarnedReward("coins", 10);
        bus.TriggerAdClosed(AdType::CONTINUE_LEVEL);
    }
    // Any name other than "slow" and "size" reads the precision count, so a misspelt name would
    // not be noticed. A new record holds 3 of each, which is where the sum of 9 in the tests comes
    // from.
    int Stock(const char* which) const {
        const std::string name(which);
        if (name == "slow") return User().SlowSpeedCount;
        if (name == "size") return User().IncreaseSizeCount;
        return User().PrecisionCount;
    }
    // Calls the scene's handlers directly, past the buttons and their disabled state, so it is the
    // scene's own refusal that gets tested.
    void PressAllPowerUps() {
        Scene().SlowSpeedClicked();
        Scene().IncreaseSizeClicked();
        Scene().PrecisionClicked();
    }
    bool AnyPowerUpEnabled() const {
        return std::any_of(Ui().PowerUpButtons.begin(), Ui().PowerUpButtons.end(),
                           [](const Button* button) { return button->IsInteractable(); });
    }
    // True for an empty list of buttons, where the check above gives false. Tests that use both
    // therefore also notice a HUD without power-up buttons.
    bool AllPowerUpsEnabled() const {
        return std::all_of(Ui().PowerUpButtons.begin(), Ui().PowerUpButtons.end(),
                           [](const Button* button) { return button->IsInteractable(); });
    }
    // Null when either the object or its camera is missing, so callers assert on the result before
    // using it.
    Camera* CameraNamed(const char* name) const {
        GameObject* object = Level()->FindInDescendants(name);
        return object ? object->GetComponent<Camera>() : nullptr;
    }
};

TEST_F(LevelSceneTest, AMissOnTheFirstStopEndsTheLevelWithNoBlocksAndOffersTheContinue) {
    StartGame();
    EnterLevel();
    // The first tap lands nothing; it sets the first block sliding.
    Tap();
    Miss();

    EXPECT_EQ(Blocks().Count(), 0);
    EXPECT_THAT(recorder.totals, ElementsAre(Pair(0, 0)));
    EXPECT_TRUE(recorder.highScores.empty()) << "0 never beats a stored high score";
    EXPECT_EQ(TextOf(Ui().BlockCount), "0");
    EXPECT_EQ(TextOf(Ui().AddedGemCount), "0");
    EXPECT_EQ(TextOf(Ui().TotalCount), "0");
    EXPECT_TRUE(Shown("ContinueLevelWithAdUI"));
    EXPECT_TRUE(Shown("AddedGemCountHolder"));
    EXPECT_TRUE(Shown("TotalCountHolder"));
    // At the offer the next control stands in for the close control, so both are checked.
    EXPECT_TRUE(Shown("NextButton"));
    EXPECT_FALSE(Shown("CloseButton"));
    // The offer keeps the tower camera on.
    EXPECT_TRUE(Shown("TowerCamera"));
    EXPECT_FALSE(Shown("SceneryCamera"));
}

// A stored high score, the blocks landed against it and what the level must make of the two.
struct HighScoreCase {
    int stored;
    int landed;
    bool isNew;
    // The text of the high score at the end. A bullet in front marks a new best.
    const char* label;
};

class LevelHighScoreTest : public LevelSceneTest, public ::testing::WithParamInterface<HighScoreCase> {};

TEST_P(LevelHighScoreTest, OnlyACountAboveTheHighScoreIsANewOneAndIsMarked) {
    const HighScoreCase c = GetParam();
    StartGame();
    // Written before the level opens, because the label is checked right after entering and must
    // already show it.
    User().HighScore = c.stored;
    EnterLevel();
    EXPECT_EQ(TextOf(Ui().HighScore), std::to_string(c.stored));
    LogCapture log;
    PlayMatches(c.landed);
    Miss();

    EXPECT_EQ(TextOf(Ui().HighScore), c.label);
    // Read from the game's own data as well as from the label, so a best that is shown but not
    // kept would fail.
    EXPECT_EQ(Main::In(*engine)->HighScore(), c.isNew ? c.landed : c.stored);
    EXPECT_EQ(recorder.highScores, c.isNew ? std::vector<int>{c.landed} : std::vector<int>{});
    EXPECT_EQ(Played("audio/new-high-score"), c.isNew);
    // The log line spells its booleans with a capital letter, and the text must match exactly.
    EXPECT_TRUE(log.Contains(std::string("playEndOfLevelSound, isNewLocationUnlocked = False, isNewHighScore = ") +
                             (c.isNew ? "True" : "False")));
}

// The edges of the rule: 2 against a stored 2 is no new best, 3 against 2 is one, and a single
// block beats an empty record.
INSTANTIATE_TEST_SUITE_P(Counts, LevelHighScoreTest,
                         ::testing::Values(HighScoreCase{2, 2, false, "2"}, HighScoreCase{2, 3, true, "\u20223"},
                                           HighScoreCase{0, 1, true, "\u20221"}));

// A continued level is counted once: the second end reports the blocks and the matches made
// since the first, so the gems of the whole level pay each match once.
struct ContinuedLevelCase {
    // Blocks landed on the centre before the first end; these pay gems.
    int matchesBefore;
    // Blocks that land off the centre before the first end. They count as blocks but pay no gems.
    int cutsBefore;
    bool slowSpeedAfter; // the block manager forgets its matches at a slow speed
    int matchesAfter;
};

class ContinuedLevelTest : public LevelSceneTest, public ::testing::WithParamInterface<ContinuedLevelCase> {};

// For the case {2, 1, false, 2} the first end reports 3 blocks with 2 matches and the second 2
// with 2. The total is 5 blocks, and gems are paid for 4 matches.
TEST_P(ContinuedLevelTest, TheSecondEndReportsOnlyWhatWasBuiltSinceTheFirst) {
    const ContinuedLevelCase c = GetParam();
    StartGame();
    User().HighScore = 1000; // no new best: the gems are those of the blocks and the matches
    const int gemsAtStart = User().GemCount;
    EnterLevel();
    PlayMatches(c.matchesBefore);
    // At 50 units off, the block still lands but loses a piece, so the block count rises and the
    // match count does not.
    for (int i = 0; i < c.cutsBefore; ++i) StopAt(50);
    Miss();
    ASSERT_TRUE(Shown("ContinueLevelWithAdUI"));
    ContinueWithReward();
    EXPECT_FALSE(Shown("ContinueLevelWithAdUI"));
    EXPECT_FALSE(Shown("AddedGemCountHolder"));
    // Three seconds of countdown and a few frames more, so that the next block is surely moving.
    StepSeconds(3.05);
    ASSERT_NE(Tower().Moving, nullptr) << "play goes on after the countdown";
    // This is the hard case for the second report. With 2 matches before and 1 after, taking the
    // first end's 2 from a match count that has started again would give -1, while the report must
    // say 1.
    if (c.slowSpeedAfter) Scene().SlowSpeedClicked();
    for (int i = 0; i < c.matchesAfter; ++i) Match();
    Miss();

    const int before = c.matchesBefore + c.cutsBefore;
    EXPECT_THAT(recorder.totals, ElementsAre(Pair(before, c.matchesBefore), Pair(c.matchesAfter, c.matchesAfter)));
    EXPECT_EQ(User().TotalCount, before + c.matchesAfter);
    const int gems = (c.matchesBefore + c.matchesAfter) * Main::In(*engine)->Data().GemsPerMatch();
    EXPECT_EQ(User().GemCount - gemsAtStart, gems);
    // The label shows the gems of the whole level, not those of the last end: with 3 matches
    // before the continue and none after, it still shows the gems for 3. A plus sign goes in front
    // of a gain, and a plain 0 has none.
    EXPECT_EQ(TextOf(Ui().AddedGemCount), gems > 0 ? std::string("+").append(std::to_string(gems)) : "0")
        << "gems of both ends";
    EXPECT_EQ(TextOf(Ui().TotalCount), std::to_string(before + c.matchesAfter));
    // The offer comes once: this end is final.
    EXPECT_FALSE(Shown("ContinueLevelWithAdUI"));
    // The offer keeps the tower camera; a final end hands the view to the scenery camera.
    EXPECT_FALSE(Shown("TowerCamera"));
    EXPECT_TRUE(Shown("SceneryCamera"));
}

INSTANTIATE_TEST_SUITE_P(LevelSceneTest, ContinuedLevelTest,
                         ::testing::Values(ContinuedLevelCase{2, 1, false, 2}, ContinuedLevelCase{0, 1, false, 3},
                                           ContinuedLevelCase{3, 0, false, 0}, ContinuedLevelCase{2, 0, true, 1}));

// After a miss the level takes a beat: the miss sounds and the view shakes in the view of play,
// then the view draws back, and only then the results and the offer come, clear of the top
// of the tower, with the new best's fanfare.
TEST_F(LevelSceneTest, TheResultsComeAfterTheBeatAndLeaveTheTopOfTheTowerInSight) {
    // The six blocks on a new record also make a new best, so the fanfare and the new best's panel
    // belong to what must wait.
    StartGame();
    EnterLevel();
    auto& framing = *Level()->GetComponent<TowerFraming>();
    PlayMatches(6);
    // Returns straight after the tap without waiting, so the next three checks see the state
    // before a single frame has run.
    Miss(false);
    EXPECT_TRUE(Played("audio/block-fall"));
    EXPECT_TRUE(framing.IsShaking());
    EXPECT_FALSE(framing.IsEasing()) << "the shake first";
    const double missed = engine->Time().time;
    const char* const panels[] = {"AddedGemCountHolder", "TotalCountHolder", "NewBestUI", "ContinueLevelWithAdUI",
                                  "NextButton"};
    bool anyEarly = false;
    bool easedBefore = false;
    // The time limit keeps a level that fails to finish its ending from hanging the test; the
    // check of the beat's length then fails instead.
    while (Scene().IsEnding() && engine->Time().time - missed < 2 * LevelScene::RESULTS_DELAY) {
        // Collected over the beat and checked once afterwards, so a panel that comes early gives
        // one failure and not one for each frame.
        for (const char* panel : panels) anyEarly = anyEarly || Shown(panel);
        easedBefore = easedBefore || framing.IsEasing();
        EXPECT_FALSE(Played("audio/new-high-score")) << "the fanfare waits for the results";
        Tap(); // reflex taps during the beat do nothing
        engine->Tick(DT);
    }
    const double beat = engine->Time().time - missed;
    EXPECT_FALSE(anyEarly) << "nothing covers the tower before the beat";
    EXPECT_TRUE(easedBefore) << "the view draws back before the results";
    // The loop moves in frames of DT, so the measured beat may be off by a frame or so.
    EXPECT_NEAR(beat, LevelScene::RESULTS_DELAY, 2 * DT);
    ASSERT_EQ(Screen(), SceneType::Level) << "taps in the beat left nothing";
    for (const char* panel : panels) EXPECT_TRUE(Shown(panel)) << panel;
    EXPECT_TRUE(Played("audio/new-high-score"));

    // The top face of the tower, as seen when the results come and once the view has settled.
    auto topIsUncovered = [&](const char* when) {
        SCOPED_TRACE(when);
        engine->Tick(DT);
        const Bounds tower = Blocks().TowerBounds();
        const Vector3 top(tower.center.x, tower.Max().y, tower.center.z);
        const Vector3 v = Camera::Main(*engine)->WorldToViewportPoint(top);
        // The viewport runs from 0 to 1 and the panels' rectangles are in canvas units, so the
        // point is scaled first. On a canvas of 400 by 800, the viewport point (0.5, 0.25) becomes
        // (200, 200).
        const Vector2 canvas = Canvas::Size(engine->GetScreen());
        const Vector2 point(v.x * canvas.x, v.y * canvas.y);
        // Keeps a margin of a tenth of the screen at both edges, since a top just inside the edge
        // would not count as in sight.
        EXPECT_GT(v.y, 0.1f);
        EXPECT_LT(v.y, 0.9f);
        for (const char* panel : panels) {
            const auto* rect = Level()->FindInDescendants(panel)->GetComponent<RectTransform>();
            EXPECT_FALSE(rect->WorldRect().Contains(point)) << panel << " covers the top of the tower";
        }
    };
    topIsUncovered("as the results come");
    // The view may still be moving as the results come, so the same check is made again after the
    // ease has had its full time.
    StepSeconds(TowerFraming::EASE_SECONDS);
    topIsUncovered("settled");
}

// The first end stores a best of 1, and the block landed after the continue makes it 2. The second
// report is due because it is measured against the best just stored, not the one from before the
// level.
TEST_F(LevelSceneTest, ASecondNewHighScoreAfterTheContinueIsReportedAgain) {
    StartGame();
    EnterLevel();
    PlayToOffer(1);
    ContinueWithReward();
    StepSeconds(3.05);
    Match();
    Miss();
    EXPECT_THAT(recorder.highScores, ElementsAre(1, 2));
    EXPECT_EQ(TextOf(Ui().HighScore), "\u20222");
}

TEST_F(LevelSceneTest, OnIOSTheLevelIsOverAtOnceAndTheSceneryCameraTakesOverTheView) {
    StartGame(true);
    EnterLevel();
    Camera* tower = CameraNamed("TowerCamera");
    Camera* scenery = CameraNamed("SceneryCamera");
    ASSERT_NE(tower, nullptr);
    ASSERT_NE(scenery, nullptr);
    PlayMatches(3);
    // Taken in play, before the miss, as the view that the scenery camera has to start from.
    const Vector3 play = tower->transform().Position();
    Miss(false);
    // The shake and the fall first, in the view of play; then the scenery camera takes over.
    EXPECT_EQ(Camera::Main(*engine), tower);
    // Stops at the first frame in which the scenery camera is shown, before its own movement can
    // carry it away from the tower camera's view.
    ASSERT_TRUE(StepUntil([&] { return Shown("SceneryCamera"); }, LevelScene::RESULTS_DELAY));
    EXPECT_FALSE(Shown("TowerCamera"));
    EXPECT_EQ(Camera::Main(*engine), scenery);
    // It starts from the view of play, so nothing jumps.
    EXPECT_NEAR(glm::distance(scenery->transform().Position(), play), 0.0f, 1e-3f);
    EXPECT_FLOAT_EQ(scenery->OrthographicSize, tower->OrthographicSize);
    ASSERT_TRUE(StepUntil([&] { return !Scene().IsEnding(); }, LevelScene::RESULTS_DELAY));

    EXPECT_FALSE(Shown("ContinueLevelWithAdUI"));
    EXPECT_TRUE(Shown("NextButton"));
    for (const char* powerUp : {"SlowSpeedButton", "IncreaseSizeButton", "PrecisionButton"}) {
        EXPECT_FALSE(Shown(powerUp)) << powerUp << " goes with the end of the level";
    }

    // Over: power-ups do nothing, a tap leaves.
    PressAllPowerUps();
    // Three of each kind, as in a new record: none of the three presses was accepted.
    EXPECT_EQ(Stock("slow") + Stock("size") + Stock("precision"), 9);
    // Read before the tap, which both leaves the level and counts it.
    const int counter = Main::In(*engine)->LevelsSinceInterstitial();
    Tap();
    EXPECT_EQ(Screen(), SceneType::Title) << "no interstitial on iOS";
    EXPECT_EQ(Main::In(*engine)->LevelsSinceInterstitial(), counter + 1);
}

// The end of a level eases the camera out until the top and the foundation are both in view,
// in the part of the screen the results leave free; a continue brings the view of play back.
TEST_F(LevelSceneTest, TheCameraAtTheEndOfALevelFramesTheTopAndTheFoundation) {
    // The height of the tower and the way the level ends are varied separately, because the
    // results leave a different part of the screen free with the offer than without it.
    struct Case {
        bool isIOS;
        int matches;
    };
    for (const Case c : {Case{true, 0}, Case{true, 40}, Case{false, 40}}) {
        SCOPED_TRACE(std::string(c.isIOS ? "over at once" : "continue offer") + ", " + std::to_string(c.matches) +
                     " blocks");
        StartGame(c.isIOS);
        EnterLevel();
        Camera* tower = CameraNamed("TowerCamera");
        const float playSize = tower->OrthographicSize;
        const Vector3 playPosition = tower->transform().Position();
        Tap();
        // Builds the tower without waiting for each block to slide into place.
        Blocks().LandAtOnce(c.matches);
        // The top and the bottom of the foundation, before anything has moved.
        const Bounds built = Blocks().TowerBounds();
        ASSERT_GE(built.size.y, content::FOUNDATION_HEIGHT) << "the foundation stands";
        Miss();
        // A little longer than the ease, so the camera is measured at rest.
        StepSeconds(TowerFraming::EASE_SECONDS + 0.1);

        Camera* camera = Camera::Main(*engine);
        ASSERT_NE(camera, nullptr);
        EXPECT_GE(camera->OrthographicSize, playSize) << "it only ever draws back";
        // The part of the viewport that the results leave free. It is in the same 0 to 1 units as
        // the points checked against it below.
        const Rect area = Ui().TowerArea();
        ASSERT_GT(area.height, 0.2f);
        const Vector3 low = built.Min();
        const Vector3 high = built.Max();
        // Start at the opposite ends, so that the first corner replaces both and the loop ends
        // with the span of the tower on screen.
        float top = 0, bottom = 1;
        for (int i = 0; i < 8; ++i) {
            // The three bits of i choose low or high for x, y and z, which gives the eight
            // corners. With i = 5, binary 101, the corner is high x, low y, high z.
            const Vector3 corner{(i & 1) ? high.x : low.x, (i & 2) ? high.y : low.y, (i & 4) ? high.z : low.z};
            const Vector3 v = camera->WorldToViewportPoint(corner);
            EXPECT_GE(v.x, area.x - 1e-3f);
            EXPECT_LE(v.x, area.xMax() + 1e-3f);
            EXPECT_GE(v.y, area.y - 1e-3f);
            EXPECT_LE(v.y, area.yMax() + 1e-3f);
            top = std::max(top, v.y);
            bottom = std::min(bottom, v.y);
        }
        if (c.matches == 0) {
            EXPECT_FLOAT_EQ(camera->OrthographicSize, playSize) << "a short tower is seen as closely as in play";
        } else {
            // Drawn back just so far: the tower fills most of the free height.
            EXPECT_GT(camera->OrthographicSize, playSize);
            // Without this lower bound, a camera that drew back much too far would pass the checks
            // above.
            EXPECT_GT(top - bottom, 0.6f * area.height);
        }

        if (!c.isIOS) {
            ContinueWithReward();
            StepSeconds(TowerFraming::EASE_SECONDS + 0.1);
            // The position comes from before the first block, and it still holds with 40 blocks
            // built: the view of play does not climb with the tower.
            EXPECT_NEAR(glm::distance(tower->transform().Position(), playPosition), 0.0f, 0.01f);
            EXPECT_NEAR(tower->OrthographicSize, playSize, 1e-3f);
        }
        // Ends this run of the game before the next turn starts another. The data folder stays, so
        // the next run goes on from the record of this one.
        engine.reset();
    }
}

TEST_F(LevelSceneTest, AnUnlockEndsTheLevelWithTheNewLocationAndItsPanelLeadsThere) {
    StartGame();
    const auto& locations = Main::In(*engine)->Data().Locations();
    ASSERT_GE(locations.size(), 2u);
    // One block short of the second location, so the single match below reaches the limit exactly.
    User().TotalCount = locations[1].blockCountToUnlock - 1;
    EnterLevel();
    PlayMatches(1);
    Miss();

    EXPECT_EQ(User().UnlockedLocation, 1);
    EXPECT_FALSE(Shown("ContinueLevelWithAdUI")) << "never offered after an unlock";
    EXPECT_TRUE(Shown("UnlockedLocationUI"));
    EXPECT_FALSE(Shown("UnlockedLocationHolder"));
    ASSERT_NE(Ui().UnlockedLocationThumbnail->GetSprite(), nullptr);
    // The panel's picture is the location's foreground path with "-thumbnail" added, so that file
    // has to exist for each location that can be unlocked.
    EXPECT_EQ(Ui().UnlockedLocationThumbnail->GetSprite()->Path(), locations[1].foreground + "-thumbnail");
    EXPECT_TRUE(Shown("SceneryCamera"));
    EXPECT_TRUE(Played("audio/new-location"));

    // Read before leaving, to show that the panel's way out does not touch it.
    const int counter = Main::In(*engine)->LevelsSinceInterstitial();
    Scene().NewLocationBackgroundClicked();
    EXPECT_THAT(recorder.locations, ElementsAre(1));
    EXPECT_EQ(User().CurrentLocation, 1);
    EXPECT_TRUE(Main::In(*engine)->IsNewLocation());
    EXPECT_EQ(Screen(), SceneType::Title);
    EXPECT_EQ(Main::In(*engine)->LevelsSinceInterstitial(), counter) << "an unlocked level is not counted";
}

TEST_F(LevelSceneTest, ClosingAfterAnUnlockAlsoMovesToTheNewLocation) {
    StartGame();
    User().TotalCount = Main::In(*engine)->Data().Locations()[1].blockCountToUnlock - 1;
    EnterLevel();
    PlayMatches(1);
    Miss();
    // Leaves by a plain tap and not by the panel; the move to the new location must not depend on
    // which one the player uses.
    Tap();
    EXPECT_THAT(recorder.locations, ElementsAre(1));
    EXPECT_EQ(Screen(), SceneType::Title);
}

// The counter as the level is left, the screen that follows and the counter after that.
struct LeaveCase {
    int counter;
    SceneType next;
    int counterAfter;
};

class LevelLeaveTest : public LevelSceneTest, public ::testing::WithParamInterface<LeaveCase> {};

TEST_P(LevelLeaveTest, ATapDuringTheOfferLeavesForTheInterstitialOnceTheCounterHasReachedIt) {
    const LeaveCase c = GetParam();
    StartGame();
    EnterLevel();
    // Set after the game has started, because a fresh start is already due an interstitial, as the
    // test of five levels shows.
    Main::In(*engine)->SetLevelsSinceInterstitial(c.counter);
    PlayToOffer(1);
    Tap();
    EXPECT_EQ(Screen(), c.next);
    EXPECT_EQ(Main::In(*engine)->LevelsSinceInterstitial(), c.counterAfter);
}

// Below 3 the level is counted and the title follows, so 2 becomes 3. At 3 the interstitial comes
// and the counter returns to 0. The 7 shows that the limit is a minimum, not an exact match.
INSTANTIATE_TEST_SUITE_P(Counters, LevelLeaveTest,
                         ::testing::Values(LeaveCase{0, SceneType::Title, 1}, LeaveCase{2, SceneType::Title, 3},
                                           LeaveCase{3, SceneType::Interstitial, 0},
                                           LeaveCase{7, SceneType::Interstitial, 0}));

// Five levels in one run of the app. The counter starts out high enough that the first level
// brings the interstitial; it then goes 0, 1, 2, 3, and the fifth level brings the next one.
TEST_F(LevelSceneTest, TheFirstLevelAfterStartUpAndThenEveryFourthIsFollowedByAnInterstitial) {
    StartGame();
    std::vector<SceneType> next;
    std::vector<int> counters;
    for (int level = 0; level < 5; ++level) {
        EnterLevel();
        Tap();
        Miss();
        Scene().CloseClicked(); // declines the offer
        next.push_back(Screen());
        counters.push_back(Main::In(*engine)->LevelsSinceInterstitial());
        if (Screen() == SceneType::Interstitial) {
            // The change of screen is known at once, but the scene behind it loads later. The test
            // waits for it before asking to leave it.
            ASSERT_TRUE(StepUntil([this] { return engine->GetLoadedScene("Interstitial") != nullptr; }, 5));
            // No advert is shown here, so the test itself raises the event that leads on to the
            // title.
            NavigationEvents::Of(*engine).TriggerChangeScene(SceneType::Title, false);
        }
        // The next turn enters a level from the title, which has to be loaded by then.
        ASSERT_TRUE(StepUntil([this] { return engine->GetLoadedScene("Title") != nullptr; }, 5));
    }
    EXPECT_THAT(next, ElementsAre(SceneType::Interstitial, SceneType::Title, SceneType::Title, SceneType::Title,
                                  SceneType::Interstitial));
    EXPECT_THAT(counters, ElementsAre(0, 1, 2, 3, 0));
}

TEST_F(LevelSceneTest, AContinuedLevelIsLeftForTheTitleWithoutCounting) {
    StartGame();
    EnterLevel();
    // An interstitial would be due at 3. That the title comes and the 3 stays shows that a
    // continued level neither uses the counter nor adds to it.
    Main::In(*engine)->SetLevelsSinceInterstitial(3);
    PlayToOffer(0);
    ContinueWithReward();
    StepSeconds(3.05);
    Miss();
    Tap();
    EXPECT_EQ(Screen(), SceneType::Title);
    EXPECT_EQ(Main::In(*engine)->LevelsSinceInterstitial(), 3);
}

TEST_F(LevelSceneTest, PowerUpsAreRefusedBeforeTheFirstBlockAndDuringTheOffer) {
    StartGame();
    EnterLevel();
    EXPECT_FALSE(AnyPowerUpEnabled()) << "nothing slides yet";
    PressAllPowerUps();
    EXPECT_EQ(Stock("slow") + Stock("size") + Stock("precision"), 9);
    // The precision and size power-ups land a block when they work, so a count of 0 shows that
    // neither took effect.
    EXPECT_EQ(Blocks().Count(), 0);
    EXPECT_FALSE(Shown("TimerCountdown"));

    Tap();
    // The same buttons that were off before the tap, checked with no frame in between.
    EXPECT_TRUE(AllPowerUpsEnabled());
    Match();
    Miss();
    ASSERT_TRUE(Shown("ContinueLevelWithAdUI"));
    EXPECT_FALSE(AnyPowerUpEnabled());
    PressAllPowerUps();
    EXPECT_EQ(Stock("slow") + Stock("size") + Stock("precision"), 9);
    EXPECT_EQ(Blocks().Count(), 1);
    EXPECT_FALSE(Shown("TimerCountdown"));
}

TEST_F(LevelSceneTest, WhileWaitingForTheAdvertAndDuringTheCountdownNothingIsSpentAndTapsStopNothing) {
    StartGame();
    EnterLevel();
    PlayToOffer(2);
    // Read from the file, not from memory, so a use that was spent and saved during the wait would
    // show up below.
    const UserData before = Stored();
    Scene().ContinueLevelWithAdClicked();
    EXPECT_FALSE(AnyPowerUpEnabled()) << "waiting for the advert: no block slides";
    PressAllPowerUps();
    // The block that missed is still falling: a tap must not stop it and end the level again.
    Tap();
    // One report means one end: a second one would count the same tower again.
    EXPECT_EQ(recorder.totals.size(), 1u);
    EXPECT_FALSE(Shown("TimerCountdown"));

    // The events are raised one by one here because the offer has already been taken above, and
    // the shared helper would press it again.
    AdEvents& bus = AdEvents::Of(*engine);
    bus.TriggerAdOpened();
    bus.TriggerUserEarnedReward("coins", 10);
    bus.TriggerAdClosed(AdType::CONTINUE_LEVEL);
    ASSERT_TRUE(Shown("ContinueCountdown"));
    EXPECT_FALSE(Shown("TimerCountdown")) << "the continue has a countdown of its own";
    EXPECT_FALSE(AnyPowerUpEnabled()) << "the 3-2-1 countdown: no block slides";
    PressAllPowerUps();
    Tap();
    StepSeconds(1.0);
    PressAllPowerUps();
    // One second into the countdown it has gone from 3 to 2, undisturbed by the presses and the
    // tap.
    EXPECT_EQ(TextOf(Ui().ContinueCountdown), "2");

    const UserData after = Stored();
    EXPECT_EQ(after.SlowSpeedCount, before.SlowSpeedCount);
    EXPECT_EQ(after.IncreaseSizeCount, before.IncreaseSizeCount);
    EXPECT_EQ(after.PrecisionCount, before.PrecisionCount);
    EXPECT_EQ(Stock("slow") + Stock("size") + Stock("precision"), 9);
    EXPECT_EQ(Blocks().Count(), 2);
    EXPECT_EQ(recorder.totals.size(), 1u);

    // With the second already run, this makes 3.05 seconds, just past the countdown's end.
    StepSeconds(2.05);
    ASSERT_NE(Tower().Moving, nullptr);
    EXPECT_TRUE(AllPowerUpsEnabled()) << "a block slides again";
    Scene().PrecisionClicked();
    EXPECT_EQ(Stock("precision"), 2);
    // The use is already in the file, without a frame or the end of the level in between.
    EXPECT_EQ(Stored().PrecisionCount, 2);
}

// Each button of the HUD is a power-up of the table: pressed, it spends one of its own stock
// and nothing else; one that lasts holds its button until its time is up.
TEST_F(LevelSceneTest, EveryPowerUpButtonSpendsOneOfItsOwnStockAndNoOther) {
    StartGame();
    EnterLevel();
    Tap();
    // Goes through the power-up table itself, so a new entry is tested without a change here,
    // provided that its button follows the naming below.
    for (const PowerUp& powerUp : POWER_UPS) {
        SCOPED_TRACE(std::string(powerUp.Id));
        // This ties the table to the scene: the object's name must be the power-up's Id followed
        // by "Button".
        GameObject* object = Level()->FindInDescendants(std::string(powerUp.Id) + "Button");
        ASSERT_NE(object, nullptr);
        Button* button = object->GetComponent<Button>();
        ASSERT_EQ(button, Ui().ButtonOf(powerUp.Type));
        ASSERT_TRUE(button->IsInteractable());
        const UserData before = Stored();
        const int count = Blocks().Count();
        engine->Tick(DT); // the press meets the HUD as last drawn
        ASSERT_TRUE(test::Succeeded(engine->GetSubsystem<InputSystem>()->PressButton(*engine, *button)));
        for (const PowerUp& other : POWER_UPS) {
            // Stock is a pointer to the record's field for that power-up. The pressed one must go
            // down by 1 and the others by 0, so two entries that share a field would fail.
            EXPECT_EQ(Stored().*other.Stock, before.*other.Stock - (other.Type == powerUp.Type ? 1 : 0)) << other.Id;
        }
        EXPECT_EQ(TextOf(Ui().CountOf(powerUp.Type)), std::to_string(before.*powerUp.Stock - 1));
        // Above 0 the power-up lasts that long and lands nothing; at 0 it acts at once by landing
        // the sliding block. The two kinds need different checks.
        const int seconds = EffectOf(powerUp.Type).Seconds;
        if (seconds > 0) {
            EXPECT_FALSE(button->IsInteractable()) << "while it acts";
            EXPECT_EQ(Blocks().Count(), count);
            StepSeconds(seconds + 0.05);
            EXPECT_TRUE(button->IsInteractable()) << "its time is up";
        } else {
            EXPECT_EQ(Blocks().Count(), count + 1) << "it lands the sliding block";
            EXPECT_EQ(TextOf(Ui().BlockCount), std::to_string(count + 1));
        }
    }
}

TEST_F(LevelSceneTest, SlowSpeedCountsDownFiveToOneAndCannotBeStartedAgainWhileItRuns) {
    StartGame();
    EnterLevel();
    Tap();
    Scene().SlowSpeedClicked();
    EXPECT_EQ(Stock("slow"), 2);
    EXPECT_EQ(TextOf(Ui().CountOf(ShopItemType::SLOW_SPEED)), "2");
    EXPECT_FALSE(Ui().ButtonOf(ShopItemType::SLOW_SPEED)->IsInteractable()) << "shown disabled while it runs";
    EXPECT_TRUE(Ui().ButtonOf(ShopItemType::PRECISION)->IsInteractable());
    std::vector<std::string> labels;
    // Reads the label at the start of each second and presses again half way through it. The
    // labels are taken at 0, 1, 2, 3 and 4 seconds and show 5 down to 1.
    for (int second = 0; second < 5; ++second) {
        labels.push_back(Shown("TimerCountdown") ? TextOf(Ui().TimerCountdown) : "hidden");
        StepSeconds(0.5);
        Scene().SlowSpeedClicked();
        StepSeconds(0.5);
    }
    // Goes just past the fifth second, so rounding in the summed frame times cannot leave the
    // timer a frame short.
    StepSeconds(0.05);
    labels.push_back(Shown("TimerCountdown") ? TextOf(Ui().TimerCountdown) : "hidden");
    EXPECT_THAT(labels, ElementsAre("5", "4", "3", "2", "1", "hidden"));
    EXPECT_EQ(Stock("slow"), 2) << "presses while it runs are refused";

    EXPECT_TRUE(Ui().ButtonOf(ShopItemType::SLOW_SPEED)->IsInteractable());
    Scene().SlowSpeedClicked();
    // From 3 to 2 with the first press and to 1 with this one; the five refused presses in between
    // cost nothing.
    EXPECT_EQ(Stock("slow"), 1) << "allowed again once it has run out";
}

TEST_F(LevelSceneTest, TheContinueCountsDownThreeToOneBeforePlayGoesOn) {
    StartGame();
    EnterLevel();
    PlayToOffer(1);
    ContinueWithReward();
    std::vector<std::string> labels;
    for (int second = 0; second < 3; ++second) {
        labels.push_back(Shown("ContinueCountdown") ? TextOf(Ui().ContinueCountdown) : "hidden");
        // Checked at the start of each second: no block may slide, and so none can be missed,
        // while the player is still waiting.
        EXPECT_EQ(Tower().Moving, nullptr);
        StepSeconds(1.0);
    }
    // The three steps end right at the limit, and this small one moves past it.
    StepSeconds(0.05);
    labels.push_back(Shown("ContinueCountdown") ? TextOf(Ui().ContinueCountdown) : "hidden");
    EXPECT_THAT(labels, ElementsAre("3", "2", "1", "hidden"));
    EXPECT_NE(Tower().Moving, nullptr);
}

TEST_F(LevelSceneTest, IncreaseSizeAndPrecisionLandABlockAndTheCountShowsItAtOnce) {
    StartGame();
    EnterLevel();
    PlayMatches(1);
    ASSERT_EQ(TextOf(Ui().BlockCount), "1");
    // The label is read straight after the call, with no frame run, so the handler itself must
    // update it. The same goes for the precision press below.
    Scene().IncreaseSizeClicked();
    EXPECT_EQ(Blocks().Count(), 2);
    EXPECT_EQ(TextOf(Ui().BlockCount), "2");
    EXPECT_EQ(Stock("size"), 2);
    EXPECT_EQ(TextOf(Ui().CountOf(ShopItemType::INCREASE_SIZE)), "2");
    Scene().PrecisionClicked();
    EXPECT_EQ(Blocks().Count(), 3);
    EXPECT_EQ(Stock("precision"), 2);
    EXPECT_EQ(TextOf(Ui().BlockCount), "3");
    Match();
    EXPECT_EQ(TextOf(Ui().BlockCount), "4");
}

TEST_F(LevelSceneTest, ThePowerUpButtonIsDisabledOnceItsLastUseIsSpent) {
    StartGame();
    // Set before entering, so that the button opens with its last use.
    User().PrecisionCount = 1;
    EnterLevel();
    Tap();
    EXPECT_TRUE(Ui().ButtonOf(ShopItemType::PRECISION)->IsInteractable());
    Scene().PrecisionClicked();
    EXPECT_EQ(TextOf(Ui().CountOf(ShopItemType::PRECISION)), "0");
    EXPECT_FALSE(Ui().ButtonOf(ShopItemType::PRECISION)->IsInteractable());
    // Called past the disabled button. Stock must stay at 0 and not fall to -1, and no second
    // block may land.
    Scene().PrecisionClicked();
    EXPECT_EQ(Stock("precision"), 0);
    EXPECT_EQ(Blocks().Count(), 1);
}

// The continue is taken only from the offer on screen: pressed during play it does nothing (and
// the offer still comes), and once taken there is no offer to take again.
TEST_F(LevelSceneTest, TheContinueIsTakenOnlyWhileItsOfferWaits) {
    StartGame();
    EnterLevel();
    Tap();
    // Pressed while a block slides, with no offer shown. Were it taken here, the later end would
    // have no continue left to offer.
    Scene().ContinueLevelWithAdClicked();
    EXPECT_FALSE(Shown("ContinueAd")) << "during play";
    Match();
    Miss();
    ASSERT_TRUE(Shown("ContinueLevelWithAdUI")) << "the press during play did not use the continue";
    Scene().ContinueLevelWithAdClicked();
    EXPECT_TRUE(Shown("ContinueAd"));
    AdEvents& bus = AdEvents::Of(*engine);
    bus.TriggerAdOpened();
    bus.TriggerUserEarnedReward("coins", 10);
    bus.TriggerAdClosed(AdType::CONTINUE_LEVEL);
    // Waits out the countdown so that a block moves again, which Match and Miss both need.
    StepSeconds(3.05);
    Match();
    Miss();
    EXPECT_FALSE(Shown("ContinueLevelWithAdUI"));
    Scene().ContinueLevelWithAdClicked();
    EXPECT_FALSE(Shown("ContinueAd")) << "taken once already";
    EXPECT_EQ(recorder.totals.size(), 2u);
}

TEST_F(LevelSceneTest, AFailedContinueAdvertLeavesForTheTitle) {
    StartGame();
    EnterLevel();
    // An interstitial would be due, so arriving at the title shows that the continue that was
    // taken rules it out, even though its advert failed.
    Main::In(*engine)->SetLevelsSinceInterstitial(3);
    PlayToOffer(1);
    Scene().ContinueLevelWithAdClicked();
    EXPECT_TRUE(Shown("ContinueAd"));
    EXPECT_TRUE(Shown("LoadingIcon"));
    AdEvents::Of(*engine).TriggerRewardedAdCompleted(false);
    EXPECT_EQ(Screen(), SceneType::Title) << "a level with the continue taken shows no interstitial";
    EXPECT_EQ(Main::In(*engine)->LevelsSinceInterstitial(), 3);
}

TEST_F(LevelSceneTest, AnAdvertClosedWithoutARewardLeavesOneSecondLater) {
    StartGame();
    EnterLevel();
    PlayToOffer(1);
    Scene().ContinueLevelWithAdClicked();
    AdEvents::Of(*engine).TriggerAdOpened();
    // The opening of the advert ends the wait, so the loading icon goes even though no reward has
    // come yet.
    EXPECT_FALSE(Shown("LoadingIcon"));
    AdEvents::Of(*engine).TriggerAdClosed(AdType::CONTINUE_LEVEL);
    // Checks both sides of the one-second wait: still in the level at 0.9 seconds, and gone at
    // 1.1.
    StepSeconds(0.9);
    EXPECT_EQ(Screen(), SceneType::Level);
    StepSeconds(0.2);
    EXPECT_EQ(Screen(), SceneType::Title);
}

TEST_F(LevelSceneTest, ARewardThatComesJustAfterTheCloseStillContinues) {
    StartGame();
    EnterLevel();
    PlayToOffer(1);
    Scene().ContinueLevelWithAdClicked();
    AdEvents::Of(*engine).TriggerAdOpened();
    AdEvents::Of(*engine).TriggerAdClosed(AdType::CONTINUE_LEVEL);
    // Half way into the second that the level waits after a close, which is when a late reward
    // still counts.
    StepSeconds(0.5);
    AdEvents::Of(*engine).TriggerUserEarnedReward("coins", 5);
    // Now 1.1 seconds after the close, past the moment when the level would have been left. The
    // reward must have stopped that exit, not merely come before it.
    StepSeconds(0.6);
    EXPECT_EQ(Screen(), SceneType::Level);
    EXPECT_TRUE(Shown("ContinueCountdown"));
    EXPECT_TRUE(Shown("CloseButton"));
}

TEST_F(LevelSceneTest, AContinueAdvertThatNeverComesIsGivenUpAfterTheTimeOutForGood) {
    StartGame();
    EnterLevel();
    PlayToOffer(1);
    Scene().ContinueLevelWithAdClicked();
    // Frames of half a second keep the long wait short, at 1998 frames. It ends just before the
    // time-out, and the next run reaches 1000.5 seconds, just after it.
    engine->RunFor(999.0, 0.5f);
    EXPECT_EQ(recorder.adErrors, 0);
    EXPECT_TRUE(Shown("ContinueAd"));
    engine->RunFor(1.5, 0.5f);
    EXPECT_EQ(recorder.adErrors, 1);
    EXPECT_FALSE(Shown("ContinueAd"));
    EXPECT_FALSE(Shown("ContinueLevelWithAdUI")) << "the offer is gone with it";
    // The advert's own object must be gone too, or it could still load and open after the player
    // has moved on.
    EXPECT_EQ(Level()->FindInDescendants("vorlix-continue-level"), nullptr) << "the advert is given up";

    // The offer cannot start a second wait.
    Scene().ContinueLevelWithAdClicked();
    EXPECT_FALSE(Shown("ContinueAd"));
    // Longer than a whole time-out, so a second wait started by the press above would have raised
    // a second error by now.
    engine->RunFor(1001.0, 0.5f);
    EXPECT_EQ(recorder.adErrors, 1);

    // A tap is handled as in play, where no block slides: nothing stops, nothing ends twice.
    Tap();
    StepSeconds(0.1);
    EXPECT_EQ(Screen(), SceneType::Level);
    EXPECT_EQ(recorder.totals.size(), 1u);
    EXPECT_EQ(Blocks().Count(), 1);
    // The next control still leaves.
    std::string why;
    // Pressed as a finger would, which also proves that the control is shown, enabled and not
    // covered by what is left of the offer.
    ASSERT_TRUE(PressAsPlayer("NextButton", why)) << why;
    EXPECT_EQ(Screen(), SceneType::Title);
}

TEST_F(LevelSceneTest, SlowSpeedEndingDuringTheWaitDoesNotKeepTheAdvertsTimeOutAlive) {
    StartGame();
    EnterLevel();
    Tap();
    // Started before the miss so that two timers run together during the wait: this countdown and
    // the advert's time-out.
    Scene().SlowSpeedClicked();
    ASSERT_TRUE(Shown("TimerCountdown"));
    Miss(); // slow speed goes on running
    ASSERT_TRUE(Shown("ContinueLevelWithAdUI"));
    Scene().ContinueLevelWithAdClicked();
    StepSeconds(5.1); // slow speed's countdown ends while the time-out runs
    AdEvents& bus = AdEvents::Of(*engine);
    bus.TriggerAdOpened(); // cancels the time-out, and only the time-out
    bus.TriggerUserEarnedReward("coins", 10);
    bus.TriggerAdClosed(AdType::CONTINUE_LEVEL);
    StepSeconds(3.05);
    ASSERT_NE(Tower().Moving, nullptr);
    // Runs past the full time-out with the level in play. If the end of slow speed had made the
    // scene lose track of the time-out, it would go off here as an advert error.
    engine->RunFor(AdScene::AD_LOAD_TIMEOUT + 5.0, 0.5f);
    EXPECT_EQ(recorder.adErrors, 0) << "the cancelled time-out never fires";
    EXPECT_EQ(Screen(), SceneType::Level);
}

// Drives the scripted provider through load, open, reward and close in place of raising bus
// events, so the path from the provider to the level is covered too.
TEST_F(LevelSceneTest, TheRealContinueAdvertRunsThroughTheAdsService) {
    StartGame();
    EnterLevel();
    PlayToOffer(1);
    Scene().ContinueLevelWithAdClicked();
    StepSeconds(0.1);
    const char* placement = "vorlix-continue-level";
    // The provider is started on request. The step before gives the service time to ask, and
    // without a request there is nothing to complete.
    if (ads->IsInitializeRequested()) ads->CompleteInitialization();
    StepSeconds(0.1);
    ASSERT_TRUE(ads->LoadNow(placement));
    // The frames between the steps let the service pass on what the provider reports before the
    // next step is asked for.
    StepSeconds(0.1);
    ASSERT_TRUE(ads->Open(placement));
    StepSeconds(0.1);
    EXPECT_FALSE(Shown("ContinueLevelWithAdUI"));
    ASSERT_TRUE(ads->Reward(placement, 10));
    ASSERT_TRUE(ads->Close(placement));
    StepSeconds(0.1);
    EXPECT_TRUE(Shown("ContinueCountdown"));
    StepSeconds(3.0);
    EXPECT_NE(Tower().Moving, nullptr);
    EXPECT_EQ(Screen(), SceneType::Level);
}

// The close control, the back key and losing the focus all pause; the block stands still
// (nothing slides, falls or counts down) and goes on from exactly where it stood.
TEST_F(LevelSceneTest, PauseStopsTheBlockAndResumeContinuesItFromWhereItWas) {
    StartGame();
    EnterLevel();
    PlayMatches(1);
    // Gives the pause a second thing to hold still: the countdown must stop together with the
    // block.
    Scene().SlowSpeedClicked();
    StepSeconds(0.3);
    InputSystem& input = *engine->GetSubsystem<InputSystem>();
    // A way to pause with its name for the failure text. The body of the loop is the same for all
    // three.
    struct Way {
        const char* name;
        std::function<void()> pause;
    };
    const Way ways[] = {
        {"the close control",
         [&] {
             std::string why;
             // A failure here leaves just the lambda; the check of IsPaused after the call is what
             // stops the test.
             ASSERT_TRUE(PressAsPlayer("CloseButton", why)) << why;
         }},
        {"the back key", [&] { PressBack(); }},
        {"losing the focus",
         [&] {
             // The event is queued, not handled at once, so a frame has to run before the pause
             // can be seen.
             input.Push(InputEvent::LostFocus());
             engine->Tick(DT);
         }},
    };
    for (const Way& way : ways) {
        SCOPED_TRACE(way.name);
        ASSERT_NE(Tower().Moving, nullptr);
        // Taken before the pause, because pressing a control runs a frame of its own in which the
        // block still moves.
        const Vector3 before = Tower().Position;
        const std::string countdown = TextOf(Ui().TimerCountdown);
        way.pause();
        ASSERT_TRUE(Scene().IsPaused());
        ASSERT_TRUE(Shown("PauseUI"));
        // Read again once paused; this is the position that must hold for the next three seconds.
        const Vector3 paused = Tower().Position;
        StepSeconds(3.0);
        EXPECT_EQ(Tower().Position, paused) << "the block stands still";
        EXPECT_EQ(TextOf(Ui().TimerCountdown), countdown) << "slow speed does not run out meanwhile";
        EXPECT_FALSE(AnyPowerUpEnabled());
        Tap();
        // The key goes through the input system and the tap straight to the scene, so both ways of
        // stopping a block are tried.
        input.HandleKey(*engine, Key::Space);
        EXPECT_EQ(Blocks().Count(), 1) << "a tap while paused stops nothing";
        // At most the frame of the press itself moved it.
        EXPECT_LT(glm::distance(paused, before), 4.0f);

        std::string why;
        ASSERT_TRUE(PressAsPlayer("ResumeButton", why)) << why;
        EXPECT_FALSE(Shown("PauseUI"));
        // A single frame: far enough to show that the block moves again, and short enough that a
        // jump to another place on the track would exceed the 4 units.
        engine->Tick(DT);
        const Vector3 resumed = Tower().Position;
        EXPECT_LT(glm::distance(resumed, paused), 4.0f) << "on from where it stood";
        EXPECT_NE(resumed, paused);
    }
    // The back key on the card resumes too.
    PressBack();
    ASSERT_TRUE(Scene().IsPaused());
    PressBack();
    EXPECT_FALSE(Scene().IsPaused());
    // Leave asks once that the tower will not count; resuming forgets the question.
    PressBack();
    std::string why;
    // The first press puts the question and the game stays paused. Resuming must drop that
    // question, or the next pause would leave at a single press.
    ASSERT_TRUE(PressAsPlayer("LeaveButton", why)) << why;
    EXPECT_TRUE(Scene().IsPaused()) << "asked, not left";
    EXPECT_TRUE(Shown("LeaveQuestion"));
    EXPECT_EQ(TextOf(Ui().LeaveQuestion), "Leave? This tower will not count.");
    EXPECT_FALSE(Ui().PauseHeading->ActiveSelf());
    ASSERT_TRUE(PressAsPlayer("ResumeButton", why)) << why;
    PressBack();
    ASSERT_TRUE(Scene().IsPaused());
    EXPECT_FALSE(Shown("LeaveQuestion")) << "a new pause asks again";
    ASSERT_TRUE(PressAsPlayer("LeaveButton", why)) << why;
    StepSeconds(0.1);
    // The first press after a new pause asks again. Only the second press in the same pause
    // leaves.
    ASSERT_EQ(Screen(), SceneType::Level);
    ASSERT_TRUE(PressAsPlayer("LeaveButton", why)) << why;
    // Leaving from the pause card must bring time back to its normal rate as resuming does, since
    // the scale belongs to the engine and outlives the level.
    EXPECT_EQ(engine->TimeScale(), 1.0f);
    StepSeconds(0.1);
    EXPECT_NE(Screen(), SceneType::Level);
    EXPECT_EQ(recorder.totals.size(), 0u) << "leaving is not an end of the level";
}

TEST_F(LevelSceneTest, NothingPausesOnceTheLevelHasEnded) {
    StartGame();
    EnterLevel();
    PlayToOffer(1);
    // Called directly, as the close control is hidden during the offer; the lost focus is the
    // other way in. Neither may put the pause card over the offer.
    Scene().PauseClicked();
    engine->GetSubsystem<InputSystem>()->Push(InputEvent::LostFocus());
    engine->Tick(DT);
    EXPECT_FALSE(Scene().IsPaused());
    EXPECT_FALSE(Shown("PauseUI"));
    EXPECT_TRUE(Shown("ContinueLevelWithAdUI"));
}

// Each match in a row rings a step higher; a cut brings the chime back to where it began.
TEST_F(LevelSceneTest, ConsecutiveMatchesRaiseTheChimeStepByStepAndACutResetsIt) {
    StartGame();
    EnterLevel();
    // Drops what was played on the way in, so the indexes below count from the first stop.
    AudioSystem::Of(*engine).ClearEvents();
    PlayMatches(3);
    StopAt(40);
    Match();
    std::vector<std::pair<std::string, float>> plays;
    for (const auto& e : AudioSystem::Of(*engine).Events()) {
        if (e.kind == AudioSystem::Event::Kind::Play) plays.emplace_back(e.clip, e.pitch);
    }
    // Three matches, a cut and a match. The tap that starts the first block plays nothing, or
    // there would be six.
    ASSERT_EQ(plays.size(), 5u);
    // The pitch ratio of a semitone, about 1.0595. Each match in a row adds two: the second plays
    // at about 1.1225 and the third, four semitones up, at about 1.26.
    const float step = std::exp2(1.0f / 12.0f);
    EXPECT_EQ(plays[0].first, "audio/block-matched");
    EXPECT_FLOAT_EQ(plays[0].second, 1.0f);
    EXPECT_NEAR(plays[1].second, step * step, 1e-4f) << "a whole tone up";
    EXPECT_NEAR(plays[2].second, std::pow(step, 4.0f), 1e-4f);
    EXPECT_EQ(plays[3].first, "audio/block-offset");
    EXPECT_FLOAT_EQ(plays[3].second, 1.0f);
    EXPECT_EQ(plays[4].first, "audio/block-matched");
    EXPECT_FLOAT_EQ(plays[4].second, 1.0f) << "the cut started the run again";
}

// The answer on screen, in the frame of the stop: a ripple that grows with the run of
// matches, a puff where a piece breaks off, a shake when the block misses.
TEST_F(LevelSceneTest, EveryStopIsAnsweredOnScreenInTheFrameOfTheTap) {
    StartGame();
    EnterLevel();
    auto& effects = *Level()->GetComponent<StopEffects>();
    auto& framing = *Level()->GetComponent<TowerFraming>();
    Tap();
    std::vector<int> rings;
    for (int i = 0; i < 5; ++i) {
        Match();
        // Read straight after the tap, before a frame runs, which is what makes the answer count
        // as immediate.
        rings.push_back(effects.ActiveRings());
        // Rings may start one after another, so the wait covers the last possible start as well as
        // a full ripple. The next reading then counts new rings alone.
        StepSeconds(StopEffects::RIPPLE_SECONDS + StopEffects::RING_STAGGER * StopEffects::MAX_RINGS);
        EXPECT_EQ(effects.ActiveRings(), 0) << "short";
    }
    // One more ring with every second match in a row: 1 for the first two, 2 for the next two and
    // 3 for the fifth.
    EXPECT_THAT(rings, ElementsAre(1, 1, 2, 2, 3));
    EXPECT_EQ(effects.ActiveCrumbs(), 0);

    StopAt(40);
    EXPECT_EQ(effects.ActiveRings(), 0) << "a cut is no match";
    EXPECT_EQ(effects.ActiveCrumbs(), StopEffects::PUFF_CRUMBS);
    Match();
    EXPECT_EQ(effects.ActiveRings(), 1) << "the run starts again";

    EXPECT_FALSE(framing.IsShaking());
    Miss(false);
    EXPECT_TRUE(framing.IsShaking());
    // The block that missed keeps the level in its beat, but the shake has a shorter time of its
    // own and must end by itself.
    StepSeconds(StopEffects::SHAKE_SECONDS + 0.05);
    EXPECT_FALSE(framing.IsShaking());
}

// A match cheers over the top; from the second in a row the streak shows, in a size that grows
// with it, and a cut ends it.
TEST_F(LevelSceneTest, TheStreakCountsMatchesInARowAndACutEndsIt) {
    StartGame();
    EnterLevel();
    Tap();
    std::vector<std::string> streaks;
    std::vector<float> sizes;
    // Notes the streak's text and size after a stop. The size is noted even while the label is
    // hidden, so the two lists keep the same indexes.
    auto read = [&] {
        streaks.push_back(Shown("StreakCount") ? TextOf(Ui().StreakCount) : "hidden");
        sizes.push_back(Ui().StreakCount->FontSize);
    };
    for (int i = 0; i < 3; ++i) {
        Match();
        EXPECT_TRUE(Shown("PerfectWord"));
        read();
    }
    StopAt(40);
    read();
    for (int i = 0; i < 2; ++i) {
        Match();
        read();
    }
    // A single match is no streak yet, so the first entry is hidden. The cut hides it too, and the
    // match after it is again a first one.
    EXPECT_THAT(streaks, ElementsAre("hidden", "\u00d72", "\u00d73", "hidden", "hidden", "\u00d72"));
    // Compares the streak of 3 with the streak of 2, as the first entry is the hidden one.
    EXPECT_GT(sizes[2], sizes[1]) << "it grows with the streak";
    StepSeconds(1.5);
    EXPECT_FALSE(Shown("StopCheer")) << "a cheer is brief";
}

// A refused power-up shows disabled (greyed face and badge) and, pressed, says why.
TEST_F(LevelSceneTest, ARefusedPowerUpLooksDisabledAndSaysWhyWhenPressed) {
    StartGame();
    User().PrecisionCount = 0;
    EnterLevel();
    // Presses the child button that covers a refused power-up and returns the reason shown. What
    // goes wrong on the way comes back as text too, so a failed comparison says which step it was.
    auto pressRefused = [&](Button* button) {
        engine->Tick(DT);
        GameObject* refused = button->gameObject().FindInDescendants(LevelUI::REFUSED_NAME);
        if (!refused) return std::string("not refused: no refused face");
        const Status pressed = engine->GetSubsystem<InputSystem>()->PressButton(*engine,
                                                                                *refused->GetComponent<Button>());
        if (!pressed.Ok()) return "not refused: " + pressed.Error();
        return Shown("PowerUpHint") ? TextOf(Ui().PowerUpHint) : std::string("no reason shown");
    };
    // Grey means that red is close to green and green close to blue. The colour (0.50, 0.52, 0.49)
    // passes with gaps of 0.02 and 0.03.
    auto isGrey = [](const Color& c) { return std::abs(c.r - c.g) < 0.05f && std::abs(c.g - c.b) < 0.05f; };
    Image* face = Ui().ButtonOf(ShopItemType::SLOW_SPEED)->GetComponent<Image>();
    Image* badge =
        Ui().ButtonOf(ShopItemType::SLOW_SPEED)->gameObject().FindInDescendants("Badge")->GetComponent<Image>();

    // Before the first block.
    EXPECT_FALSE(Ui().ButtonOf(ShopItemType::SLOW_SPEED)->IsInteractable());
    EXPECT_TRUE(isGrey(face->GetColor()));
    EXPECT_TRUE(isGrey(badge->GetColor()));
    EXPECT_EQ(pressRefused(Ui().ButtonOf(ShopItemType::SLOW_SPEED)), "Only while a block slides");

    Tap();
    EXPECT_TRUE(Ui().ButtonOf(ShopItemType::SLOW_SPEED)->IsInteractable());
    EXPECT_FALSE(isGrey(face->GetColor())) << "enabled in the screen's colours";
    EXPECT_FALSE(Shown(LevelUI::REFUSED_NAME)) << "presses reach the button itself";
    // A block slides now, so the empty stock is the one reason left. Slow speed was refused above
    // for the other reason while it still had uses.
    EXPECT_EQ(pressRefused(Ui().ButtonOf(ShopItemType::PRECISION)), "None left: get more in the shop");
    Scene().SlowSpeedClicked();
    EXPECT_EQ(pressRefused(Ui().ButtonOf(ShopItemType::SLOW_SPEED)), "Already slowed down");
    // The press that started it cost one of the three, and the refused press after it cost
    // nothing.
    EXPECT_EQ(User().SlowSpeedCount, 2) << "a refused press spends nothing";
    StepSeconds(2.0);
    EXPECT_FALSE(Shown("PowerUpHint")) << "the reason shows for a moment";

    // The slow-speed countdown is a ring on its button, which goes with the end of the level.
    EXPECT_TRUE(Shown("TimerCountdown"));
    Match();
    Miss(false);
    // This power-up has uses left and is not running, so the reason can come only from there being
    // no sliding block.
    EXPECT_EQ(pressRefused(Ui().ButtonOf(ShopItemType::INCREASE_SIZE)), "Only while a block slides")
        << "in the beat after a miss";
    StepSeconds(LevelScene::RESULTS_DELAY);
    EXPECT_FALSE(Shown("TimerCountdown")) << "not on the results";
}

// While the sliding block is over the top of the tower its shadow lies there, kept to the top
// face; far out on its track it casts none.
TEST_F(LevelSceneTest, TheSlidingBlockCastsASoftShadowOnTheTopOnlyWhileItIsOverIt) {
    StartGame();
    EnterLevel();
    const auto& shadow = *Level()->GetComponent<SliderShadow>();
    Tap();
    // The shadow is checked after a frame with the new block in motion, so that it has had a
    // chance to follow.
    engine->Tick(DT);
    EXPECT_FALSE(shadow.IsShown()) << "far out on its track";
    // Waits until the block's centre is within 60 units of its target, close enough for it to
    // overlap the top.
    ASSERT_TRUE(StepUntil(
        [&] {
            const auto reading = Tower();
            return reading.Moving && glm::length(reading.Position - reading.Target) < 60;
        },
        10));
    engine->Tick(DT);
    ASSERT_TRUE(shadow.IsShown());
    const Bounds top = Blocks().TowerBounds();
    const Vector3 centre = shadow.Centre();
    const Vector3 size = shadow.Size();
    // Half the size on either side of the centre gives the shadow's edges. They must stay within
    // the top face even where the block itself hangs over it.
    EXPECT_GE(centre.x - size.x / 2, top.Min().x - 1e-3f);
    EXPECT_LE(centre.x + size.x / 2, top.Max().x + 1e-3f);
    EXPECT_GE(centre.z - size.z / 2, top.Min().z - 1e-3f);
    EXPECT_LE(centre.z + size.z / 2, top.Max().z + 1e-3f);
    EXPECT_NEAR(centre.y, top.Max().y, 1.0f) << "on the top face";
    Match();
    // One frame for the shadow to leave the landed block and take up the next one, which is too
    // far out to cast any.
    engine->Tick(DT);
    EXPECT_FALSE(shadow.IsShown()) << "the next block starts far out";
    Miss();
    engine->Tick(DT);
    EXPECT_FALSE(shadow.IsShown()) << "nothing slides once the level has ended";
}

TEST_F(LevelSceneTest, TwoLeavingTapsInOneFrameCountTheLevelOnce) {
    // The level ends for good on iOS, so the taps below leave it and no offer stands in the way.
    StartGame(true);
    EnterLevel();
    Tap();
    Miss();
    const int counter = Main::In(*engine)->LevelsSinceInterstitial();
    // Kept as a reference because the first tap changes the screen. After that Level() returns
    // null, and going through Scene() again would dereference it.
    LevelScene& scene = Scene();
    scene.Clicked();
    scene.Clicked();
    scene.CloseClicked();
    // Three requests to leave came before any frame ran, and the level is still counted once.
    EXPECT_EQ(Main::In(*engine)->LevelsSinceInterstitial(), counter + 1);
}

} // namespace
} // namespace vorlix::test

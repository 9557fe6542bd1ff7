/*
 * Follows the title screen through whole runs of the game: which panels, prompts and music it
 * shows on the first title of a run and on later visits, and what it writes to the player's
 * record. Tests usually store a record, start the game, leave and return through the settings,
 * then compare the screen with the live record from user() and the saved one from stored(). The
 * prompts take turns, so the seen flags and the number of visits decide what may appear. Time
 * moves only when a test steps the engine, which makes the short waits exact.
 */
#include "ScreenFixture.hpp"
#include "core/audio/AudioManager.hpp"
#include "core/events/SettingsEvents.hpp"
#include "core/events/ShopEvents.hpp"
#include "core/main/GameContext.hpp"
#include "core/theme/ColorUtils.hpp"
#include "engine/animation/Animator.hpp"
#include "engine/audio/AudioSource.hpp"
#include "engine/audio/AudioSystem.hpp"
#include "engine/pictures/Picture.hpp"
#include "engine/resources/Resources.hpp"
#include "engine/scene/Screen.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/RectTransform.hpp"
#include "screens/title/TitleScene.hpp"
#include "screens/title/TitleUI.hpp"
#include "support/GameProcess.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace vorlix {
namespace {

class TitleTest : public test::ScreenFixture {
protected:
    // A button that is missing or has no Animator counts as not pulsing, so a false result alone
    // does not prove that the button is there.
    bool pulsing(const std::string& button) const {
        auto* animator = Get<Animator>(button);
        return animator && animator->GetBool("IsPulsing");
    }
    // Gives "" both when the picture object is absent and when it has no sprite yet.
    std::string instructionPicture() const {
        auto* picture = Get<Image>("Picture");
        return picture && picture->GetSprite() ? picture->GetSprite()->Path() : "";
    }
    /// Leaves the title for the settings and comes back: a later visit in the same run.
    void revisit() {
        Go(SceneType::Settings);
        Go(SceneType::Title);
    }
    // The prompts and the total count, which take turns or belong to the first title. The best
    // score and the gems are left out, as they depend on the record and not on the visit.
    void expectNothingExtra() {
        EXPECT_FALSE(Shown("Instructions"));
        EXPECT_FALSE(Shown("RateCTA"));
        EXPECT_FALSE(Shown("Target"));
        EXPECT_FALSE(Shown("TotalCount"));
    }
    /// The piece the music channel plays now ("" for none).
    std::string music() const {
        // Needs a started game: the "Main" object is used without a null check.
        const AudioClipPtr playing = Get<AudioManager>("Main")->PlayingMusic();
        return playing ? playing->Path() : "";
    }
};

// The title's music loops while the title shows: leaving it fades the music out, whichever
// screen comes next, and every later visit brings it back.
TEST_F(TitleTest, TheTitleMusicLoopsWhileTheTitleShowsAndFadesOutWhenItIsLeft) {
    StartGame();
    ASSERT_EQ(music(), "audio/title");
    engine->RunFor(25, DT);
    EXPECT_EQ(music(), "audio/title") << "longer than the theme: it loops";
    // Emptied just before the click, so that entry 0 below is the first thing the click causes.
    AudioSystem::Of(*engine).ClearEvents();
    Click("SettingsButton");
    ASSERT_FALSE(AudioSystem::Of(*engine).Events().empty());
    const auto& fade = AudioSystem::Of(*engine).Events()[0];
    EXPECT_EQ(fade.kind, AudioSystem::Event::Kind::FadeOut);
    EXPECT_EQ(fade.clip, "audio/title");
    EXPECT_FLOAT_EQ(fade.fadeSeconds, TitleScene::TITLE_MUSIC_FADE);
    // A little past the fade, so that rounding in the frame steps cannot leave it unfinished.
    engine->RunFor(TitleScene::TITLE_MUSIC_FADE + 0.05, DT);
    EXPECT_EQ(music(), "");
    // Both music sources are checked: PlayingMusic() naming no piece would not by itself show that
    // neither is still sounding.
    EXPECT_FALSE(Get<AudioSource>("Music 1")->IsPlaying() || Get<AudioSource>("Music 2")->IsPlaying())
        << "silent once the fade is over";

    Go(SceneType::Title);
    EXPECT_EQ(music(), "audio/title") << "back at the title, the theme again";
}

// Walks one player through four titles of a single run: basic instructions, power-up instructions,
// rate call, nothing. A step sets its seen flag in the saved record when it shows, and that flag
// hands the turn to the next step.
TEST_F(TitleTest, NewPlayerSeesTheOneTimeSequenceOverSuccessiveVisits) {
    UserData returning;
    returning.TotalCount = 42;
    StoreUserData(returning);
    StartGame();

    // First title of the run: the animated title and its music; the rest comes in as the
    // letters land.
    EXPECT_TRUE(Shown("AnimatedTitle"));
    EXPECT_FALSE(Shown("Title"));
    EXPECT_EQ(music(), "audio/title");
    // The flag is already down while the prompts are still to come, so it cannot be used to tell
    // whether the intro has finished.
    EXPECT_FALSE(main()->IsJustStarted());
    expectNothingExtra();

    engine->RunFor(0.15, DT);
    EXPECT_TRUE(Shown("TotalCount"));
    EXPECT_EQ(TextOf("TotalCountText"), "42");
    EXPECT_TRUE(Shown("Instructions"));
    EXPECT_EQ(instructionPicture(), "ui/instructions/basic-instructions");
    EXPECT_TRUE(Shown("BasicCaptions"));
    EXPECT_FALSE(Shown("PowerUpCaptions"));
    EXPECT_TRUE(stored().IsBasicInstructionsSeen);
    EXPECT_FALSE(stored().IsPowerUpInstructionsSeen);
    EXPECT_FALSE(Shown("Target")) << "the instructions come first";

    // Second visit: the still title in the location's colour, the power-up instructions.
    revisit();
    EXPECT_FALSE(Shown("AnimatedTitle"));
    ASSERT_TRUE(Shown("Title"));
    Color titleColor;
    // The location keeps its colour as an HTML string, so it is parsed here before the comparison.
    ASSERT_TRUE(ColorUtils::TryParseHtmlString(data().CurrentLocationInfo().titleColor, titleColor));
    EXPECT_EQ(Get<Text>("Title")->GetColor(), titleColor);
    EXPECT_EQ(music(), "audio/title") << "the theme plays at every visit";
    // The total count belongs to the first title of a run; the record still holds 42.
    EXPECT_FALSE(Shown("TotalCount"));
    EXPECT_TRUE(Shown("Instructions"));
    EXPECT_EQ(instructionPicture(), "ui/instructions/power-up-instructions");
    EXPECT_TRUE(Shown("PowerUpCaptions"));
    EXPECT_TRUE(stored().IsPowerUpInstructionsSeen);

    // Third visit: the rate call, pulsing; fourth: nothing more.
    revisit();
    EXPECT_FALSE(Shown("Instructions"));
    EXPECT_TRUE(Shown("RateCTA"));
    EXPECT_TRUE(pulsing("RateButton"));
    EXPECT_TRUE(stored().IsRateCTASeen);

    revisit();
    expectNothingExtra();
    // Running out of steps does not bring up the map prompt, and its flag stays clear for a later
    // run.
    EXPECT_FALSE(pulsing("MapButton"));
    EXPECT_FALSE(stored().IsMapPromptSeen);
}

// With the three earlier steps already seen, the first title of a run has room for the target and
// the map prompt.
TEST_F(TitleTest, FirstTitleOfALaterRunShowsTheTargetAndTheMapPromptOnce) {
    UserData seenAll;
    seenAll.IsBasicInstructionsSeen = true;
    seenAll.IsPowerUpInstructionsSeen = true;
    seenAll.IsRateCTASeen = true;
    StoreUserData(seenAll);

    StartGame(3.1);
    EXPECT_TRUE(Shown("TotalCount"));
    ASSERT_TRUE(Shown("Target"));
    // The amount shown is the block count that unlocks the location at index 1.
    EXPECT_EQ(TextOf("TargetAmount"), std::to_string(data().Locations()[1].blockCountToUnlock));
    EXPECT_TRUE(pulsing("MapButton"));
    EXPECT_TRUE(stored().IsMapPromptSeen);

    revisit();
    expectNothingExtra();

    // A new run on the record saved by the first one: the target returns with the first title,
    // while the stored map flag keeps the button still.
    StartGame(3.1);
    EXPECT_TRUE(Shown("Target"));
    EXPECT_FALSE(pulsing("MapButton")) << "the map prompt is shown once";
}

// A new location takes the turn of the instructions and the rate call. Their flags must stay
// clear, or the player would never get to see them.
TEST_F(TitleTest, NewLocationShowsTheTargetAndHoldsBackInstructionsAndRateCall) {
    StartGame();
    Go(SceneType::Settings); // leaves the first title before its prompts
    main()->SetIsNewLocation(true);
    Go(SceneType::Title);

    EXPECT_TRUE(Shown("Target"));
    EXPECT_TRUE(pulsing("MapButton"));
    EXPECT_FALSE(Shown("Instructions"));
    EXPECT_FALSE(Shown("RateCTA"));
    // The title uses the flag up, which is why the next visit goes back to the normal order.
    EXPECT_FALSE(main()->IsNewLocation());
    EXPECT_FALSE(stored().IsBasicInstructionsSeen);
    EXPECT_FALSE(stored().IsRateCTASeen);

    revisit();
    EXPECT_TRUE(Shown("Instructions")) << "the instructions wait for the next visit";
    EXPECT_FALSE(Shown("Target"));
}

TEST_F(TitleTest, ShopPromptComesTogetherWithANewLocation) {
    StartGame();
    Go(SceneType::Settings);
    // Taking away exactly what the player owns brings the count to 0, and that raises the need for
    // the shop prompt.
    ShopEvents::Of(*engine).TriggerUpdatePowerUpCount(ShopItemType::PRECISION, -user().PrecisionCount);
    ASSERT_TRUE(main()->IsShopPromptNeeded());
    main()->SetIsNewLocation(true);
    Go(SceneType::Title);

    EXPECT_TRUE(pulsing("ShopButton"));
    EXPECT_TRUE(Shown("Target"));
    // Cleared in the running game and marked in the saved record: the first stops the pulse on the
    // next visit, the second remembers it beyond this run.
    EXPECT_FALSE(main()->IsShopPromptNeeded());
    EXPECT_TRUE(stored().IsShopPromptSeen);

    revisit();
    EXPECT_FALSE(pulsing("ShopButton"));
}

// A flag may be set only when its panel has really appeared. Leaving 0.1 seconds in comes before
// that point.
TEST_F(TitleTest, LeavingTheFirstTitleBeforeItsIntroSetsNoFlag) {
    StartGame(0.1);
    Click("SettingsButton");
    // Long enough for any intro step still pending to fire, had leaving the title not stopped it.
    engine->RunFor(3, DT);
    EXPECT_EQ(CurrentScreen(), SceneType::Settings);
    // Whole records are compared with a fresh one, so a change to any compared field shows, in the
    // saved copy and in the live one.
    EXPECT_EQ(stored(), UserData{});
    EXPECT_EQ(user(), UserData{});

    Go(SceneType::Title);
    EXPECT_TRUE(Shown("Instructions")) << "what was skipped comes on the next visit";
    // The first title is spent even though it was cut short, so the total count does not come back
    // with the instructions.
    EXPECT_FALSE(Shown("TotalCount"));
}

// The splash fades into the first title, whose letters, cards and panels have all come in
// half a second after its first frame.
TEST_F(TitleTest, TheFirstTitleComesInWithinHalfASecondOfTheFade) {
    StartGame(0);
    ASSERT_TRUE(Shown("FadeIn"));
    EXPECT_GT(Get<CanvasGroup>("FadeIn")->Alpha, 0.9f) << "it starts from the splash's black";

    engine->RunFor(0.5, DT);
    // Passes when the overlay is gone as well as when it is still there with an alpha of 0.
    EXPECT_FALSE(Get<CanvasGroup>("FadeIn") && Get<CanvasGroup>("FadeIn")->Alpha > 0) << "the black has cleared";
    for (const char* letter : {"LetterV", "LetterO", "LetterR", "LetterL", "LetterI", "LetterX"}) {
        SCOPED_TRACE(letter);
        ASSERT_TRUE(Shown(letter));
        EXPECT_FLOAT_EQ(Get<Text>(letter)->GetColor().a, 1.0f);
        // The letters fall to a resting height of 0; half a unit is allowed for the end of the
        // movement.
        EXPECT_NEAR(Get<RectTransform>(letter)->AnchoredPosition.y, 0.0f, 0.5f) << "landed";
    }
    for (const char* item : {"TotalCount", "Instructions"}) {
        SCOPED_TRACE(item);
        ASSERT_TRUE(Shown(item));
        EXPECT_FLOAT_EQ(Get<CanvasGroup>(item)->Alpha, 1.0f);
        EXPECT_FLOAT_EQ(Find(item)->transform().LocalScale().x, 1.0f);
    }
}

// A player with a best score or gems sees them on every title; a new player sees no zeros.
TEST_F(TitleTest, TheTitleShowsTheBestScoreAndTheGemsAPlayerHas) {
    struct Case {
        int highScore;
        int gems;
        bool bestShown;
        bool gemsShown;
    };
    // The two numbers are judged separately: 0 and 200 show the gems without a best score, 57 and
    // 1250 show both.
    for (const Case c : {Case{0, 0, false, false}, Case{0, 200, false, true}, Case{57, 1250, true, true}}) {
        SCOPED_TRACE(testing::Message() << "best " << c.highScore << ", gems " << c.gems);
        UserData player;
        player.HighScore = c.highScore;
        player.GemCount = c.gems;
        StoreUserData(player);
        StartGame();
        // Round 0 checks the first title of the run, round 1 a later visit, which is built
        // differently.
        for (int visit = 0; visit < 2; ++visit) {
            EXPECT_EQ(Shown("BestScore"), c.bestShown);
            EXPECT_EQ(Shown("Gems"), c.gemsShown);
            if (c.bestShown) {
                EXPECT_EQ(TextOf("BestScoreText"), std::to_string(c.highScore));
            }
            if (c.gemsShown) {
                EXPECT_EQ(TextOf("GemCountText"), std::to_string(c.gems));
            }
            revisit();
        }
    }
}

// On a landscape screen the title fills the width: its name and cards on the left half, the
// start button and the round buttons on the right one.
TEST_F(TitleTest, TheLandscapeTitleUsesBothHalvesOfTheScreen) {
    StartGame(0.3);
    engine->GetScreen().SetSize(1280, 720);
    // The screen turns while the title is already up, so the layout needs frames to follow before
    // anything is measured.
    engine->Step(2, DT);
    const Rect canvas = Find("Canvas")->GetComponent<RectTransform>()->WorldRect();
    // Centre of an item as a share of the canvas width, 0 at the left edge and 1 at the right.
    // Subtracting canvas.x keeps it true wherever the canvas begins: on a canvas 1280 wide, a
    // centre 960 from its left edge gives 0.75.
    auto across = [&](const char* name) {
        return (Get<RectTransform>(name)->WorldRect().center().x - canvas.x) / canvas.width;
    };
    for (const char* left : {"AnimatedTitle", "Cards"}) EXPECT_LT(across(left), 0.5f) << left;
    for (const char* right : {"StartButton", "MapButton", "InfoButton", "Instructions"}) {
        EXPECT_GT(across(right), 0.5f) << right;
    }
    EXPECT_GT(across("InfoButton") - across("AnimatedTitle"), 0.4f) << "spread over the width";
}

TEST_F(TitleTest, RateLinkHidesTheRateCallWhileOtherLinksLeaveIt) {
    // Both instructions seen and the rate call not: the record that puts the rate call next in
    // turn.
    UserData seenInstructions;
    seenInstructions.IsBasicInstructionsSeen = true;
    seenInstructions.IsPowerUpInstructionsSeen = true;
    StoreUserData(seenInstructions);
    StartGame(3.1);
    ASSERT_TRUE(Shown("RateCTA"));

    SettingsEvents::Of(*engine).TriggerOpenLink("website");
    EXPECT_TRUE(Shown("RateCTA"));

    Press("RateButton");
    EXPECT_FALSE(Shown("RateCTA"));
    // The website link was opened first, at index 0, so the rate link is at index 1. The size is
    // asserted before indexing.
    ASSERT_EQ(opened.size(), 2u);
    EXPECT_EQ(opened[1], data().GetLink("rate"));

    revisit();
    EXPECT_FALSE(Shown("RateCTA")) << "the rate call is shown once";
}

// With the highest index unlocked there is no next location to aim for, so even a raised
// new-location flag brings up neither the target nor the pulse, and the map flag is not spent.
TEST_F(TitleTest, WithTheLastLocationUnlockedThereIsNoTargetAndNoMapPrompt) {
    StartGame();
    const int last = static_cast<int>(data().Locations().size()) - 1;
    user().UnlockedLocation = last;
    user().IsBasicInstructionsSeen = user().IsPowerUpInstructionsSeen = user().IsRateCTASeen = true;
    Go(SceneType::Settings);
    main()->SetIsNewLocation(true);
    Go(SceneType::Title);
    EXPECT_FALSE(Shown("Target"));
    EXPECT_FALSE(pulsing("MapButton"));
    EXPECT_FALSE(stored().IsMapPromptSeen);
}

// Pressing the button does what the prompt asks for, so the prompt counts as seen and will not nag
// later.
TEST_F(TitleTest, MapAndShopButtonsMarkTheirPromptsSeenEvenWhenNeverShown) {
    StartGame();
    Click("MapButton");
    EXPECT_EQ(CurrentScreen(), SceneType::Map);
    EXPECT_TRUE(stored().IsMapPromptSeen);
    Go(SceneType::Title);
    Click("ShopButton");
    EXPECT_EQ(CurrentScreen(), SceneType::Shop);
    EXPECT_TRUE(stored().IsShopPromptSeen);
}

TEST_F(TitleTest, EachButtonLeadsToItsScreen) {
    // The level last: this program may have no level screen to come back from.
    const std::pair<const char*, SceneType> buttons[] = {
        {"MapButton", SceneType::Map},   {"ShopButton", SceneType::Shop},   {"SettingsButton", SceneType::Settings},
        {"InfoButton", SceneType::Info}, {"StartButton", SceneType::Level},
    };
    StartGame();
    for (const auto& [button, target] : buttons) {
        SCOPED_TRACE(button);
        // Back to the title before each press, since the previous button has left it.
        Go(SceneType::Title);
        Press(button);
        EXPECT_EQ(CurrentScreen(), target);
        Settle();
    }
}

// The browser fetches the power-up picture after the first title: a title shown before it has
// arrived shows nothing of the sequence (not the rate call in its place), and the next title
// once it is here shows the instructions.
TEST_F(TitleTest, PowerUpInstructionsWaitForTheirPicture) {
    test::TempFolder scratch("title-pictures");
    const std::filesystem::path original = Resources::Root();
    // A private copy of the resources, so that moving the picture away leaves the real folder
    // whole.
    std::filesystem::copy(original, scratch.Path() / "resources", std::filesystem::copy_options::recursive);
    const std::filesystem::path picture = scratch.Path() / "resources" / "ui/instructions" /
                                          (TitleUI::POWER_UP_INSTRUCTIONS_IMAGE + ".png");
    const std::filesystem::path held = scratch.Path() / "held.png";
    std::filesystem::rename(picture, held);
    Resources::SetRoot(scratch.Path() / "resources");
    // Puts the old root back on every way out, also when an ASSERT returns early; otherwise later
    // tests would load from the scratch folder. Declared after scratch, it is destroyed first, so
    // the root no longer points there when scratch goes.
    struct RestoreRoot {
        std::filesystem::path root;
        ~RestoreRoot() { Resources::SetRoot(root); }
    } restore{original};

    StartGame();
    engine->RunFor(0.15, DT);
    ASSERT_EQ(instructionPicture(), "ui/instructions/basic-instructions");

    revisit();
    EXPECT_FALSE(Shown("Instructions"));
    EXPECT_FALSE(Shown("RateCTA")) << "the rate call keeps its turn after the instructions";
    EXPECT_FALSE(stored().IsPowerUpInstructionsSeen);
    EXPECT_FALSE(stored().IsRateCTASeen);

    // The file returns while the game runs: the earlier miss must not be remembered, and the next
    // visit looks again.
    std::filesystem::rename(held, picture);
    revisit();
    EXPECT_TRUE(Shown("Instructions"));
    EXPECT_EQ(instructionPicture(), "ui/instructions/power-up-instructions");
    EXPECT_TRUE(stored().IsPowerUpInstructionsSeen);
}

} // namespace
} // namespace vorlix

/*
 * Checks the level's HUD on bare objects, without a running level. The fixture creates labels,
 * buttons and panels under one root and wires them into the component's fields; the tests then
 * call its methods directly and read back texts, active flags and whether buttons can be pressed.
 * The tower area test swaps in panels with real rectangles, which must be laid out before the area
 * is read. The last test leaves the HUD aside and counts what a click area announces on the event
 * bus.
 */
#include "level/LevelUI.hpp"
#include "core/data/UserData.hpp"
#include "core/events/LevelEvents.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/Graphic.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/internal/UiLayout.hpp"
#include "level/LevelClickArea.hpp"
#include "support/EngineFixture.hpp"

#include <gtest/gtest.h>

#include <string>

namespace vorlix::test {
namespace {

// A HUD with every field filled by plain objects, as a scene setup would.
class LevelUITest : public EngineFixture {
protected:
    LevelUITest() : root(CreateObject("Level")), ui(root.AddComponent<LevelUI>()) {
        ui.BlockCount = &label("BlockCount");
        ui.HighScore = &label("HighScore");
        for (const PowerUp& powerUp : POWER_UPS) {
            // IndexOf turns the type into the array slot, so count and button land where CountOf
            // and ButtonOf find them, whatever order POWER_UPS lists the types in.
            ui.PowerUpCounts[IndexOf(powerUp.Type)] = &label(std::string(powerUp.Id) + "Count");
            ui.PowerUpButtons[IndexOf(powerUp.Type)] =
                &root.CreateChild(std::string(powerUp.Id) + "Button").AddComponent<Button>();
        }
        ui.TimerCountdown = &label("TimerCountdown");
        ui.AddedGemCountHolder = &root.CreateChild("AddedGemCountHolder");
        ui.AddedGemCount = &label("AddedGemCount");
        ui.TotalCountHolder = &root.CreateChild("TotalCountHolder");
        ui.TotalCount = &label("TotalCount");
        ui.UnlockedLocationHolder = &root.CreateChild("UnlockedLocationHolder");
        ui.CloseButton = &root.CreateChild("CloseButton");
        ui.NextButton = &root.CreateChild("NextButton");
        ui.UnlockedLocationUI = &root.CreateChild("UnlockedLocationUI");
        ui.UnlockedLocationThumbnail = &root.CreateChild("Thumbnail").AddComponent<Image>();
        ui.ContinueLevelWithAdUI = &root.CreateChild("ContinueLevelWithAdUI");
    }

    Text& label(const std::string& name) { return root.CreateChild(name).AddComponent<Text>(); }
    static bool shown(const GameObject* object) { return object->ActiveSelf(); }

    // Declared before ui because members are initialised in the order of their declaration, and ui
    // is a component added to root.
    GameObject& root;
    LevelUI& ui;
};

TEST_F(LevelUITest, InitShowsTheRecordAndHidesEverythingAfterTheLevel) {
    UserData user;
    user.HighScore = 42;
    user.SlowSpeedCount = 1;
    user.IncreaseSizeCount = 0;
    user.PrecisionCount = 7;
    // Switched on first, so that finding these panels hidden below is the work of Init and not
    // their starting state.
    ui.NextButton->SetActive(true);
    ui.ContinueLevelWithAdUI->SetActive(true);
    ui.UnlockedLocationUI->SetActive(true);
    ui.Init(user);

    EXPECT_EQ(ui.HighScore->GetText(), "42") << "the stored score carries no mark";
    EXPECT_EQ(ui.BlockCount->GetText(), "0");
    EXPECT_EQ(ui.CountOf(ShopItemType::SLOW_SPEED)->GetText(), "1");
    EXPECT_EQ(ui.CountOf(ShopItemType::INCREASE_SIZE)->GetText(), "0");
    EXPECT_EQ(ui.CountOf(ShopItemType::PRECISION)->GetText(), "7");
    EXPECT_TRUE(ui.ButtonOf(ShopItemType::SLOW_SPEED)->IsInteractable());
    EXPECT_FALSE(ui.ButtonOf(ShopItemType::INCREASE_SIZE)->IsInteractable());
    EXPECT_TRUE(ui.ButtonOf(ShopItemType::PRECISION)->IsInteractable());
    EXPECT_TRUE(shown(ui.CloseButton));
    for (const GameObject* hidden :
         {ui.NextButton, ui.AddedGemCountHolder, ui.TotalCountHolder, ui.UnlockedLocationHolder, ui.UnlockedLocationUI,
          ui.ContinueLevelWithAdUI, &ui.TimerCountdown->gameObject()}) {
        EXPECT_FALSE(shown(hidden)) << hidden->Name();
    }
}

TEST_F(LevelUITest, GemsEarnedShowZeroUnlessPositiveAndThenCarryAPlus) {
    ui.Init(UserData{});
    // Anything up to zero reads as a plain 0, so -3 loses its sign, while 1 becomes +1. The cases
    // run in turn on one HUD, so each call also has to replace the text left by the one before.
    const std::pair<int, const char*> cases[] = {{-3, "0"}, {0, "0"}, {1, "+1"}, {12, "+12"}};
    for (const auto& [gems, text] : cases) {
        ui.ShowPostLevelInfo(gems, 1234, false);
        EXPECT_EQ(ui.AddedGemCount->GetText(), text) << gems;
    }
    EXPECT_EQ(ui.TotalCount->GetText(), "1234") << "no grouping of digits";
    EXPECT_TRUE(shown(ui.AddedGemCountHolder));
    EXPECT_TRUE(shown(ui.TotalCountHolder));
    EXPECT_TRUE(shown(ui.NextButton));
    EXPECT_FALSE(shown(ui.CloseButton));
    EXPECT_FALSE(shown(ui.UnlockedLocationHolder)) << "only ever hidden";
}

TEST_F(LevelUITest, APowerUpButtonIsEnabledOnlyWithAStockAndWhileTheLevelSaysItCanAct) {
    // Neither Init nor SetPowerUpReady has been called yet: a new HUD takes its power-ups as
    // ready, and here the stock alone decides.
    ui.UpdateSlowSpeedCount(0);
    EXPECT_FALSE(ui.ButtonOf(ShopItemType::SLOW_SPEED)->IsInteractable());
    ui.UpdateSlowSpeedCount(2);
    EXPECT_TRUE(ui.ButtonOf(ShopItemType::SLOW_SPEED)->IsInteractable());
    // A stock below zero is not zero: the level refuses such a press itself.
    ui.UpdatePrecisionCount(-1);
    EXPECT_TRUE(ui.ButtonOf(ShopItemType::PRECISION)->IsInteractable());
    EXPECT_EQ(ui.CountOf(ShopItemType::PRECISION)->GetText(), "-1");

    // Not ready: disabled whatever the stock, also when the stock changes meanwhile.
    ui.UpdateIncreaseSizeCount(3);
    ui.SetPowerUpReady(ShopItemType::SLOW_SPEED, false);
    ui.SetPowerUpReady(ShopItemType::PRECISION, false);
    EXPECT_FALSE(ui.ButtonOf(ShopItemType::SLOW_SPEED)->IsInteractable());
    EXPECT_TRUE(ui.ButtonOf(ShopItemType::INCREASE_SIZE)->IsInteractable());
    EXPECT_FALSE(ui.ButtonOf(ShopItemType::PRECISION)->IsInteractable());
    ui.UpdateSlowSpeedCount(5);
    EXPECT_FALSE(ui.ButtonOf(ShopItemType::SLOW_SPEED)->IsInteractable());
    // Becoming ready again goes by the latest stock, which is 5 for slow speed although it was set
    // while the button was disabled. Precision still has -1, which is not zero, so its button
    // comes back too.
    ui.SetPowerUpReady(ShopItemType::SLOW_SPEED, true);
    ui.SetPowerUpReady(ShopItemType::PRECISION, true);
    EXPECT_TRUE(ui.ButtonOf(ShopItemType::SLOW_SPEED)->IsInteractable());
    EXPECT_TRUE(ui.ButtonOf(ShopItemType::PRECISION)->IsInteractable());
}

TEST_F(LevelUITest, TheHighScoreLabelShowsItsArgumentUnchanged) {
    ui.UpdateHighScore("\u202217");
    EXPECT_EQ(ui.HighScore->GetText(), "\u202217");
}

TEST_F(LevelUITest, RestartBringsPlayBackButLeavesTheUnlockedLocationPanel) {
    // The results come first because they hide the power-up buttons and show the panels that
    // Restart has to undo; on a fresh HUD the checks after Restart would prove little.
    ui.ShowPostLevelInfo(5, 10, false);
    for (const Button* powerUp : ui.PowerUpButtons) {
        EXPECT_FALSE(shown(&powerUp->gameObject())) << "the results show the tower instead";
    }
    ui.ShowContinueLevelWithAdUI();
    // Switched on by hand, so that a Restart which hid this panel along with the others would be
    // caught.
    ui.UnlockedLocationUI->SetActive(true);
    ui.Restart();
    for (const Button* powerUp : ui.PowerUpButtons) {
        EXPECT_TRUE(shown(&powerUp->gameObject()));
    }
    EXPECT_TRUE(shown(ui.CloseButton));
    EXPECT_FALSE(shown(ui.NextButton));
    EXPECT_FALSE(shown(ui.AddedGemCountHolder));
    EXPECT_FALSE(shown(ui.TotalCountHolder));
    EXPECT_FALSE(shown(ui.ContinueLevelWithAdUI));
    EXPECT_TRUE(shown(ui.UnlockedLocationUI));
}

// The ring belongs to the button it sits on: only that power-up shows and counts on it, and
// the seconds take the place of that button's icon.
TEST_F(LevelUITest, OnlyThePowerUpWhoseButtonHoldsTheRingCountsDownOnIt) {
    Button* owner = ui.ButtonOf(ShopItemType::SLOW_SPEED);
    GameObject& icon = owner->gameObject().CreateChild("Icon");
    // Takes the place of the fixture's label, which hangs under the root. As a child of the slow
    // speed button the ring belongs to that power-up, and the icon beside it is what the seconds
    // replace.
    ui.TimerCountdown = &owner->gameObject().CreateChild("Ring").AddComponent<Text>();
    ui.Init(UserData{});
    ASSERT_FALSE(shown(&ui.TimerCountdown->gameObject()));
    for (const PowerUp& other : POWER_UPS) {
        if (other.Type == ShopItemType::SLOW_SPEED) continue;
        // The other types go through the same two calls. The text still being empty afterwards
        // shows that their seconds were dropped, not merely written to a hidden label.
        ui.SetPowerUpActing(other.Type, true);
        ui.UpdatePowerUpCountdown(other.Type, 4);
        EXPECT_FALSE(shown(&ui.TimerCountdown->gameObject())) << other.Id;
        EXPECT_EQ(ui.TimerCountdown->GetText(), "") << other.Id;
    }
    ui.SetPowerUpActing(ShopItemType::SLOW_SPEED, true);
    ui.UpdatePowerUpCountdown(ShopItemType::SLOW_SPEED, 5);
    EXPECT_TRUE(shown(&ui.TimerCountdown->gameObject()));
    EXPECT_EQ(ui.TimerCountdown->GetText(), "5");
    EXPECT_FALSE(shown(&icon));
    ui.SetPowerUpActing(ShopItemType::SLOW_SPEED, false);
    EXPECT_FALSE(shown(&ui.TimerCountdown->gameObject()));
    EXPECT_TRUE(shown(&icon));
}

TEST_F(LevelUITest, TheCountdownLabelIsShownOnlyWhileActive) {
    // The label is the fixture's own here, a child of the root and of no button, and slow speed
    // still shows and hides it.
    ui.SetSlowSpeedActive(true);
    ui.UpdateTimerCountdown(3);
    EXPECT_TRUE(shown(&ui.TimerCountdown->gameObject()));
    EXPECT_EQ(ui.TimerCountdown->GetText(), "3");
    ui.SetSlowSpeedActive(false);
    EXPECT_FALSE(shown(&ui.TimerCountdown->gameObject()));
}

// Panels across the centre line bound the free area above and below; panels beside it narrow
// it evenly, so the tower stays centred.
TEST_F(LevelUITest, TheTowerAreaIsWhatTheShownPanelsLeaveFreeAroundTheCentreLine) {
    GameObject& canvas = CreateObject("Canvas");
    canvas.AddComponent<Canvas>();
    canvas.AddComponent<RectTransform>().Stretch();
    auto panel = [&](const std::string& name, Vector2 centre, Vector2 size) {
        GameObject& object = canvas.CreateChild(name);
        // The anchor is the middle of the canvas, so a centre is an offset from (540, 960) with y
        // pointing up. Next, for example, lies at 960 - 760 = 200, and half its height of 168
        // either way gives 116 to 284.
        object.AddComponent<RectTransform>().Place({0.5f, 0.5f}, centre, size);
        return &object;
    };
    // On the 1080 x 1920 canvas of a 540 x 960 screen, from its centre.
    ui.AddedGemCountHolder = panel("Results", {-235, 358}, {440, 150});   // spans y 1243..1393
    ui.NextButton = panel("Next", {0, -760}, {460, 168});                 // spans y 116..284
    ui.ContinueLevelWithAdUI = panel("Beside", {-450, -460}, {160, 300}); // x 10..170
    // Lies over the very middle, so it would spoil every expected edge below if inactive panels
    // were counted.
    ui.TotalCountHolder = panel("Hidden", {0, 0}, {1000, 1000});
    ui.TotalCountHolder->SetActive(false);
    // No frame is ticked in this test, so the layout is run by hand, after the panels are placed
    // and before the area is read.
    UiLayout::LayoutCanvas(canvas);

    const Rect area = ui.TowerArea();
    constexpr float PAD = 24;
    // The panel beside the tower ends at x 170, which leaves 540 - 170 - 24 = 346 units on its
    // side. The other side is cut to the same, so the area starts at about 0.18 and is about 0.64
    // of the screen wide.
    const float halfWidth = 540 - 170 - PAD;
    EXPECT_NEAR(area.x, 0.5f - halfWidth / 1080, 1e-4f);
    EXPECT_NEAR(area.width, 2 * halfWidth / 1080, 1e-4f);
    EXPECT_NEAR(area.y, (284 + PAD) / 1920, 1e-4f);
    // The results panel's lower edge is 960 + 358 - 75 = 1243. Its right edge, 540 - 235 + 220 =
    // 525, stops 15 short of the centre line, which is less than the padding of 24; it still has
    // to bound the area from above and not narrow it.
    EXPECT_NEAR(area.yMax(), (1243 - PAD) / 1920, 1e-4f);

    // No second layout is needed: each call of TowerArea looks at which panels are shown at that
    // moment.
    ui.ContinueLevelWithAdUI->SetActive(false);
    ui.NextButton->SetActive(false);
    EXPECT_NEAR(ui.TowerArea().width, 1 - 2 * PAD / 1080, 1e-4f) << "nothing beside it: the whole width";
    EXPECT_NEAR(ui.TowerArea().y, PAD / 1920, 1e-4f);
}

struct ClickCounter {
    int clicks = 0;
    void OnLevelClicked() { ++clicks; }
};

TEST(LevelClickArea, EachClickIsAnnouncedOnTheBus) {
    // Declared before the engine and so destroyed after it, since the bus is given this object's
    // address.
    ClickCounter counter;
    Engine engine;
    LevelEvents& bus = LevelEvents::Of(engine);
    bus.OnLevelClicked.Subscribe(&counter, &ClickCounter::OnLevelClicked);
    // The scene's setup is empty because the test only needs a loaded scene to create the click
    // area in.
    engine.RegisterScene("ClickAreaMain", [](Scene&) {});
    Scene& scene = engine.LoadMainScene("ClickAreaMain");
    auto& area = scene.CreateObject("TapArea").AddComponent<LevelClickArea>();
    area.OnClick();
    area.OnClick();
    bus.OnLevelClicked.Unsubscribe(&counter, &ClickCounter::OnLevelClicked);
    EXPECT_EQ(counter.clicks, 2);
}

} // namespace
} // namespace vorlix::test

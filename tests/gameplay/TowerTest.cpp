/*
 * Checks on a real engine that a level click lowers a tower by its step, and that destroying a
 * tower's object takes its handler off the level-click bus.
 */
#include "gameplay/tower/Tower.hpp"
#include "core/events/LevelEvents.hpp"
#include "support/EngineFixture.hpp"

using namespace vorlix;
using namespace vorlix::test;

namespace {
class TowerTest : public EngineFixture {};
} // namespace

TEST_F(TowerTest, OnLevelClickedLowersTheTowerOneStep) {
    GameObject& object = CreateObject("tower");
    object.transform().SetPosition({5, 40, -3});
    object.AddComponent<Tower>().OnLevelClicked();
    EXPECT_EQ(object.transform().Position(), Vector3(5, 40 - Tower::Y_ADJUSTMENT, -3));
}

TEST_F(TowerTest, ADestroyedTowerLeavesTheBusWhetherOrNotItWasAttached) {
    auto& bus = LevelEvents::Of(*engine).OnLevelClicked;
    const size_t before = bus.Count();
    GameObject& attached = CreateObject("attached");
    Tower& tower = attached.AddComponent<Tower>();
    // Adding the component subscribes nothing: the count of before + 1 asserted below comes from
    // this call alone, and the loose tower adds none.
    bus.Subscribe(&tower, &Tower::OnLevelClicked);
    GameObject& loose = CreateObject("loose");
    loose.AddComponent<Tower>();
    ASSERT_EQ(bus.Count(), before + 1);

    engine->Destroy(&attached);
    engine->Destroy(&loose);
    Step();
    EXPECT_EQ(bus.Count(), before);
    LevelEvents::Of(*engine).TriggerLevelClicked(); // reaches no destroyed tower
}

/*
 * Checks that subscriptions end with their owner, whichever side goes first. Subscriptions gathers
 * entries made on events and takes them off when it is cleared or destroyed, so a screen that adds
 * its handlers there needs no code to remove them. The tests delete the subscriber between raises,
 * delete it in the middle of one, clear a list that shares an event with an equal plain entry, and
 * delete the event before the subscription.
 */
#include "core/events/Subscriptions.hpp"
#include "core/events/AnimationEvents.hpp"
#include "core/events/LevelEvents.hpp"
#include "core/scenes/VorlixScene.hpp"
#include "support/EngineFixture.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace vorlix {
namespace {

using test::EngineFixture;

// A screen as the game writes one: subscribes in addListeners and never unsubscribes by hand.
class ListeningScreen : public VorlixScene {
public:
    // Points at a counter owned by the test, which must be set before the first event is raised
    // and can still be read once the screen is gone.
    int* calls = nullptr;
    // Opens the protected addListeners to the test, which chooses when the screen subscribes.
    void Listen() { addListeners(); }
    void OnBlockFell() { ++*calls; }
    void OnAnimationCompleted(const std::string&) { ++*calls; }

protected:
    void addListeners() override {
        VorlixScene::addListeners();
        listeners.Add(LevelEvents::Of(*eventCenter).OnBlockFell, this, &ListeningScreen::OnBlockFell);
        listeners.Add(AnimationEvents::Of(*eventCenter).OnAnimationCompleted, this,
                      &ListeningScreen::OnAnimationCompleted);
    }
};

class SubscriptionsTest : public EngineFixture {
protected:
    LevelEvents& level = LevelEvents::Of(*engine);
    AnimationEvents& animation = AnimationEvents::Of(*engine);
};

TEST_F(SubscriptionsTest, ADestroyedScreenLeavesTheBusAndIsNeverCalledAgain) {
    // Counts are compared with these starting values, so subscribers that were there already do
    // not matter.
    const std::size_t fellBefore = level.OnBlockFell.Count();
    const std::size_t endedBefore = animation.OnAnimationCompleted.Count();
    int calls = 0;
    GameObject& object = CreateObject("ListeningScene");
    ListeningScreen& screen = object.AddComponent<ListeningScreen>();
    screen.calls = &calls;
    Step();
    screen.Listen();
    ASSERT_EQ(level.OnBlockFell.Count(), fellBefore + 1);
    level.TriggerBlockFell();
    animation.TriggerAnimationCompleted("Shown");
    // One call from each of the two events; the same two raises after the destruction must leave
    // it at 2.
    ASSERT_EQ(calls, 2);

    engine->Destroy(&object);
    Step();
    EXPECT_EQ(level.OnBlockFell.Count(), fellBefore);
    EXPECT_EQ(animation.OnAnimationCompleted.Count(), endedBefore);
    level.TriggerBlockFell();
    animation.TriggerAnimationCompleted("Shown");
    EXPECT_EQ(calls, 2);
}

// A scene object or component that subscribed, deleted while a raise that already holds the
// list is under way: the rest of that raise passes it by.
struct Victim : Object {
    explicit Victim(int& counter) : calls(&counter) {}
    void OnLevelClicked() { ++*calls; }
    // The count lives outside the victim, so it can be checked after the victim has been deleted.
    int* calls;
    Subscriptions listeners;
};
// Holds the address of the test's own pointer, so the reset both deletes the victim in the middle
// of the raise and leaves a null that the test can check.
struct Killer {
    std::unique_ptr<Victim>* victim;
    void OnLevelClicked() { victim->reset(); }
};

TEST_F(SubscriptionsTest, ASubscriberDeletedByAnEarlierHandlerOfTheSameRaiseIsNotCalled) {
    for (const bool throughHandle : {true, false}) {
        SCOPED_TRACE(throughHandle ? "kept in Subscriptions" : "plain Subscribe");
        int calls = 0;
        auto victim = std::make_unique<Victim>(calls);
        Killer killer{&victim};
        // Must be subscribed before the victim: handlers run in the order they were added, and the
        // other way round the victim would be called while still alive.
        level.OnLevelClicked.Subscribe(&killer, &Killer::OnLevelClicked);
        if (throughHandle) {
            victim->listeners.Add(level.OnLevelClicked, victim.get(), &Victim::OnLevelClicked);
        } else {
            level.OnLevelClicked.Subscribe(victim.get(), &Victim::OnLevelClicked);
        }
        level.TriggerLevelClicked();
        EXPECT_EQ(victim, nullptr);
        EXPECT_EQ(calls, 0);
        level.OnLevelClicked.Unsubscribe(&killer, &Killer::OnLevelClicked);
        // With the killer taken off by hand, zero means that the victim's entry went with it, also
        // in the round where it was subscribed without a handle. The next round thus starts from
        // an empty list.
        EXPECT_EQ(level.OnLevelClicked.Count(), 0u);
    }
}

struct Counter {
    int calls = 0;
    void OnValue(int) { ++calls; }
};

TEST_F(SubscriptionsTest, ClearingTakesOffItsOwnEntryAndLeavesAnEqualPlainOne) {
    Event<int> event;
    Counter counter;
    Subscriptions listeners;
    listeners.Add(event, &counter, &Counter::OnValue);
    // Same object and method as the entry above, so the event now holds two equal entries. Clear
    // must go by its own entry and not by equality, bringing the count from 2 to 1.
    event.Subscribe(&counter, &Counter::OnValue);
    listeners.Clear();
    ASSERT_EQ(event.Count(), 1u);
    // This finds its entry by object and method, so the count reaches 0 only if the plain entry is
    // the one that stayed.
    event.Unsubscribe(&counter, &Counter::OnValue);
    EXPECT_EQ(event.Count(), 0u) << "the plain subscription was the one left";
}

TEST_F(SubscriptionsTest, ASubscriptionReleasedAfterItsEventIsGoneDoesNothing) {
    auto event = std::make_unique<Event<int>>();
    Counter counter;
    Subscription subscription = event->Connect(&counter, &Counter::OnValue);
    ASSERT_TRUE(subscription.Holds());
    // The event goes first here, so the handle outlives what it refers to, and Reset must notice
    // this without touching the deleted event.
    event.reset();
    subscription.Reset();
    EXPECT_FALSE(subscription.Holds());
}

} // namespace
} // namespace vorlix

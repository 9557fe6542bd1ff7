/*
 * Checks how an engine's event bus behaves when handlers are subscribed, removed and called, also
 * when a handler does one of these in the middle of a raise. Handlers append to one string vector
 * owned by the fixture, so a test proves call order and arguments by comparing that log with the
 * lines it expects. The bus outlives the recorders, which are local to a test, so the tests take
 * their subscriptions back before they end. One test changes a list from two threads, and another
 * goes through the bus's whole list of events. The final test needs no bus and checks the names
 * and equality of scene types.
 */
#include "core/events/EventCenter.hpp"
#include "engine/scene/Engine.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace vorlix {
namespace {

// A subscriber that writes "<name>:<what>" for every call into a shared log.
class Recorder {
public:
    // The log is held by reference, so several recorders append to the same vector and their
    // relative order can be read from it. That vector has to outlive them.
    Recorder(std::string recorderName, std::vector<std::string>& sharedLog)
        : name(std::move(recorderName)), log(sharedLog) {}

    // The name alone is the whole entry for events without arguments, with no colon after it.
    void OnEvent() { log.push_back(name); }
    void OnOther() { log.push_back(name + ":other"); }
    void OnBool(bool value) { log.push_back(name + ":" + (value ? "true" : "false")); }
    void OnString(std::string value) { log.push_back(name + ":" + value); } // by value on purpose
    // std::to_string writes a double with six decimals, so a recorder named "UserEarnedReward"
    // given "gems" and 200.5 logs "UserEarnedReward:gems,200.500000".
    void OnStringDouble(const std::string& type, double amount) {
        log.push_back(name + ":" + type + "," + std::to_string(amount));
    }
    void OnInt(int value) { log.push_back(name + ":" + std::to_string(value)); }
    void OnIntInt(int a, int b) { log.push_back(name + ":" + std::to_string(a) + "," + std::to_string(b)); }
    void OnPowerUpInt(ShopItemType type, int value) {
        log.push_back(name + ":" + std::string(ToString(type)) + "," + std::to_string(value));
    }
    void OnSceneBool(SceneType type, bool faded) {
        log.push_back(name + ":" + std::string(ToString(type)) + "," + (faded ? "true" : "false"));
    }
    void OnShop(ShopItemType type, int quantity, int price) {
        log.push_back(name + ":" + std::string(ToString(type)) + "," + std::to_string(quantity) + "," +
                      std::to_string(price));
    }
    void OnAd(AdType type) { log.push_back(name + ":" + std::string(ToString(type))); }

    std::string name;
    // A reference member rules out assignment but leaves the class copy- and move-constructible,
    // which is what a std::vector<Recorder> needs for emplace_back.
    std::vector<std::string>& log;
};

// Each test has a fresh engine, and so a fresh bus.
class EventCenterTest : public ::testing::Test {
protected:
    Engine engine;
    // Must stay below engine: members are initialised in declaration order, and this reference is
    // taken from the engine built just above.
    EventCenter& bus = EventCenter::Of(engine);
    // Raises are synchronous, so a test can read the log as soon as a trigger returns.
    std::vector<std::string> log;
};

// Compares addresses, not values. The fixture keeps one reference for the whole test, and a second
// object would part subscribers from the triggers meant for them.
TEST_F(EventCenterTest, InstanceIsTheSameObjectEveryTime) {
    EXPECT_EQ(&EventCenter::Of(engine), &EventCenter::Of(engine));
}

// Subscribes in the order b, a, c, so that neither the order of the names nor that of the
// declarations could give the expected log by chance.
TEST_F(EventCenterTest, HandlersRunInSubscriptionOrderWithTheRaisedArguments) {
    Recorder a("a", log), b("b", log), c("c", log);
    bus.OnAddToTotalCount.Subscribe(&b, &Recorder::OnIntInt);
    bus.OnAddToTotalCount.Subscribe(&a, &Recorder::OnIntInt);
    bus.OnAddToTotalCount.Subscribe(&c, &Recorder::OnIntInt);

    bus.TriggerAddToTotalCount(25, 3);

    EXPECT_EQ(log, (std::vector<std::string>{"b:25,3", "a:25,3", "c:25,3"}));
    bus.OnAddToTotalCount.Unsubscribe(&a, &Recorder::OnIntInt);
    bus.OnAddToTotalCount.Unsubscribe(&b, &Recorder::OnIntInt);
    bus.OnAddToTotalCount.Unsubscribe(&c, &Recorder::OnIntInt);
    // The three entries share one member function, so reaching zero also shows that the object's
    // address tells them apart.
    EXPECT_EQ(bus.OnAddToTotalCount.Count(), 0u);
}

TEST_F(EventCenterTest, RaisingWithoutSubscribersDoesNothing) {
    // Asserted first because the raise below only tests the empty case if the fresh bus really has
    // no handler here.
    ASSERT_EQ(bus.OnAdError.Count(), 0u);
    bus.TriggerAdError();
    EXPECT_EQ(bus.OnAdError.Count(), 0u);
}

// Like the splash screen: its handler removes itself while the raise is running.
class SelfRemover {
public:
    SelfRemover(EventCenter& eventCenter, std::vector<std::string>& sharedLog) : bus(eventCenter), log(sharedLog) {}
    void OnFadeToBackCompleted() {
        log.push_back("remover");
        // The object and member function must be the same pair that was given to Subscribe, or no
        // entry matches and the handler stays.
        bus.OnFadeToBlackCompleted.Unsubscribe(this, &SelfRemover::OnFadeToBackCompleted);
    }
    EventCenter& bus;
    std::vector<std::string>& log;
};

// The remover comes first on purpose: taking it out of a list that is being walked by index would
// move the second handler into its place and skip it. The first raise logs "remover" and "after",
// the second just "after".
TEST_F(EventCenterTest, HandlerThatUnsubscribesItselfDuringARaiseIsNotCalledAgainWhileTheOthersStillRun) {
    SelfRemover remover(bus, log);
    Recorder after("after", log);
    bus.OnFadeToBlackCompleted.Subscribe(&remover, &SelfRemover::OnFadeToBackCompleted);
    bus.OnFadeToBlackCompleted.Subscribe(&after, &Recorder::OnEvent);

    bus.TriggerFadeToBlackCompleted();
    bus.TriggerFadeToBlackCompleted();

    EXPECT_EQ(log, (std::vector<std::string>{"remover", "after", "after"}));
    bus.OnFadeToBlackCompleted.Unsubscribe(&after, &Recorder::OnEvent);
    EXPECT_EQ(bus.OnFadeToBlackCompleted.Count(), 0u);
}

// The bus does not merge equal subscriptions: two give two calls, and each needs its own
// Unsubscribe. The entry count goes 2, 1, 0.
TEST_F(EventCenterTest, DoubleSubscriptionIsCalledTwiceAndOneUnsubscribeRemovesOnlyOne) {
    Recorder a("a", log);
    bus.OnBlockFell.Subscribe(&a, &Recorder::OnEvent);
    bus.OnBlockFell.Subscribe(&a, &Recorder::OnEvent);
    bus.TriggerBlockFell();
    EXPECT_EQ(log.size(), 2u);

    bus.OnBlockFell.Unsubscribe(&a, &Recorder::OnEvent);
    log.clear();
    bus.TriggerBlockFell();
    EXPECT_EQ(log, (std::vector<std::string>{"a"}));

    bus.OnBlockFell.Unsubscribe(&a, &Recorder::OnEvent);
    EXPECT_EQ(bus.OnBlockFell.Count(), 0u);
}

// The order of what is left shows which entry went. From a, b, a, dropping the last gives a, b,
// whereas dropping the first would give b, a.
TEST_F(EventCenterTest, UnsubscribeRemovesTheMostRecentlyAddedEqualEntry) {
    Recorder a("a", log), b("b", log);
    bus.OnLevelClicked.Subscribe(&a, &Recorder::OnEvent);
    bus.OnLevelClicked.Subscribe(&b, &Recorder::OnEvent);
    bus.OnLevelClicked.Subscribe(&a, &Recorder::OnEvent);

    bus.OnLevelClicked.Unsubscribe(&a, &Recorder::OnEvent);
    bus.TriggerLevelClicked();

    EXPECT_EQ(log, (std::vector<std::string>{"a", "b"}));
    bus.OnLevelClicked.Unsubscribe(&a, &Recorder::OnEvent);
    bus.OnLevelClicked.Unsubscribe(&b, &Recorder::OnEvent);
}

// An entry matches only if both its object and its member function agree. The two failed calls
// each get one half right, and the call on the empty list has nothing to match; none of them may
// change anything.
TEST_F(EventCenterTest, UnsubscribingWhatIsNotThereLeavesTheListUnchanged) {
    Recorder a("a", log), b("b", log);
    bus.OnHideFadeToBlack.Unsubscribe(&a, &Recorder::OnEvent); // empty list
    EXPECT_EQ(bus.OnHideFadeToBlack.Count(), 0u);

    bus.OnHideFadeToBlack.Subscribe(&a, &Recorder::OnEvent);
    // Plain auto keeps a value of its own even if Handlers() returns a reference, so the later
    // check does not compare the list with itself.
    const auto before = bus.OnHideFadeToBlack.Handlers();
    bus.OnHideFadeToBlack.Unsubscribe(&b, &Recorder::OnEvent); // other object, same operation
    bus.OnHideFadeToBlack.Unsubscribe(&a, &Recorder::OnOther); // same object, other operation
    EXPECT_EQ(bus.OnHideFadeToBlack.Handlers(), before) << "an unsuccessful unsubscribe must not replace the list";

    bus.TriggerHideFadeToBlack();
    EXPECT_EQ(log, (std::vector<std::string>{"a"}));
    bus.OnHideFadeToBlack.Unsubscribe(&a, &Recorder::OnEvent);
}

// Subscribes a newcomer while handling the raise.
class Recruiter {
public:
    Recruiter(EventCenter& eventCenter, Recorder& recruit) : bus(eventCenter), newcomer(recruit) {}
    void OnSplashCompleted() {
        ++calls;
        // Adds the newcomer before removing itself, so the count goes 1, 2, 1 during the call.
        // Without the removal, every further raise would add the newcomer once more, since equal
        // subscriptions are kept.
        bus.OnSplashCompleted.Subscribe(&newcomer, &Recorder::OnEvent);
        bus.OnSplashCompleted.Unsubscribe(this, &Recruiter::OnSplashCompleted);
    }
    EventCenter& bus;
    Recorder& newcomer;
    // Counted here instead of logged, so that the log stays empty until the newcomer itself is
    // called.
    int calls = 0;
};

// A raise keeps to the handlers it started with. The first raise calls the recruiter alone,
// although the newcomer is in the list by the time it ends; the second calls the newcomer alone,
// because the recruiter has left.
TEST_F(EventCenterTest, SubscriberAddedDuringARaiseIsFirstCalledOnTheNextRaise) {
    Recorder newcomer("newcomer", log);
    Recruiter recruiter(bus, newcomer);
    bus.OnSplashCompleted.Subscribe(&recruiter, &Recruiter::OnSplashCompleted);

    bus.TriggerSplashCompleted();
    EXPECT_TRUE(log.empty());
    bus.TriggerSplashCompleted();
    EXPECT_EQ(log, (std::vector<std::string>{"newcomer"}));
    EXPECT_EQ(recruiter.calls, 1);
    bus.OnSplashCompleted.Unsubscribe(&newcomer, &Recorder::OnEvent);
}

// The end of a level: the controller answers one raise with another, which must finish first.
class Controller {
public:
    Controller(EventCenter& eventCenter, std::vector<std::string>& sharedLog) : bus(eventCenter), log(sharedLog) {}
    // The two log lines enclose the inner raise, so whatever its handlers write must appear
    // between them. The arguments are unnamed because only the call matters here.
    void OnAddToTotalCount(int, int) {
        log.push_back("controller saves");
        bus.TriggerPostLevelUpdateCompleted();
        log.push_back("controller returns");
    }
    EventCenter& bus;
    std::vector<std::string>& log;
};

// The later subscriber sits behind the controller in the outer event's list, and the level listens
// to the inner event. If the inner raise were queued, "level shows results" would come after
// "controller returns"; if it cut the outer one short, "later subscriber:12,1" would be missing.
TEST_F(EventCenterTest, RaisesNestAndTheInnerRaiseFinishesBeforeTheOuterGoesOn) {
    Controller controller(bus, log);
    Recorder level("level shows results", log), later("later subscriber", log);
    bus.OnAddToTotalCount.Subscribe(&controller, &Controller::OnAddToTotalCount);
    bus.OnAddToTotalCount.Subscribe(&later, &Recorder::OnIntInt);
    bus.OnPostLevelUpdateCompleted.Subscribe(&level, &Recorder::OnEvent);

    bus.TriggerAddToTotalCount(12, 1);

    EXPECT_EQ(log, (std::vector<std::string>{"controller saves", "level shows results", "controller returns",
                                             "later subscriber:12,1"}));
    bus.OnAddToTotalCount.Unsubscribe(&controller, &Controller::OnAddToTotalCount);
    bus.OnAddToTotalCount.Unsubscribe(&later, &Recorder::OnIntInt);
    bus.OnPostLevelUpdateCompleted.Unsubscribe(&level, &Recorder::OnEvent);
}

struct BaseScreen {
    virtual ~BaseScreen() = default;
    void OnEvent() { ++calls; }
    int calls = 0;
};
// Adds nothing of its own, so &DerivedScreen::OnEvent names the function inherited from BaseScreen
// and even has the type of a BaseScreen member pointer.
struct DerivedScreen : BaseScreen {};

// Subscribes with a derived object pointer and a base member, then unsubscribes with the two the
// other way round. A zero count shows that the bus compares the actual object and function, not
// the types used to name them.
TEST_F(EventCenterTest, AHandlerNamedThroughABaseTypeIsTheSameHandler) {
    DerivedScreen screen;
    bus.OnReturnToPreviousScene.Subscribe(&screen, &BaseScreen::OnEvent);
    bus.OnReturnToPreviousScene.Unsubscribe(static_cast<BaseScreen*>(&screen), &DerivedScreen::OnEvent);
    EXPECT_EQ(bus.OnReturnToPreviousScene.Count(), 0u);
}

TEST_F(EventCenterTest, SubscriptionsFromTwoThreadsAtOnceAreAllKept) {
    constexpr int PER_THREAD = 2000;
    // Both vectors are filled before a thread starts and keep their size afterwards, because the
    // bus is handed the addresses of their elements.
    std::vector<Recorder> first, second;
    first.reserve(PER_THREAD);
    second.reserve(PER_THREAD);
    for (int i = 0; i < PER_THREAD; ++i) {
        // All recorders share the fixture's log, which is no race here: nothing is raised in this
        // test, so no handler writes to it.
        first.emplace_back("1", log);
        second.emplace_back("2", log);
    }
    // Takes no lock of its own, so keeping concurrent changes to the one list apart is left
    // entirely to the bus.
    auto subscribeAll = [this](std::vector<Recorder>& recorders) {
        for (auto& recorder : recorders) bus.OnRewardedAdAvailable.Subscribe(&recorder, &Recorder::OnBool);
    };
    // std::thread copies its arguments, and such a copy would not bind to the non-const reference
    // parameter. std::ref passes the original vector, whose elements stay alive until the end of
    // the test.
    std::thread one(subscribeAll, std::ref(first));
    std::thread two(subscribeAll, std::ref(second));
    one.join();
    two.join();
    // Read after both joins, when all the additions are finished and visible to this thread. The
    // count must be 4000; an addition overwritten by the other thread would make it smaller.
    EXPECT_EQ(bus.OnRewardedAdAvailable.Count(), 2u * PER_THREAD);

    // Each recorder was subscribed once, so one removal apiece must empty the list whatever way
    // the two threads interleave.
    auto unsubscribeAll = [this](std::vector<Recorder>& recorders) {
        for (auto& recorder : recorders) bus.OnRewardedAdAvailable.Unsubscribe(&recorder, &Recorder::OnBool);
    };
    std::thread three(unsubscribeAll, std::ref(first));
    std::thread four(unsubscribeAll, std::ref(second));
    three.join();
    four.join();
    EXPECT_EQ(bus.OnRewardedAdAvailable.Count(), 0u);
}

// Every trigger reaches its own event's list, with its arguments, and no other list. The events
// come from the bus's own list, so one added there and not here fails the test.
TEST_F(EventCenterTest, EveryEventOfTheListIsRaisedByItsOwnTriggerAlone) {
    // Held through unique_ptr so that recorders keep their addresses when this vector grows; the
    // bus and r both hold raw pointers to them.
    std::vector<std::unique_ptr<Recorder>> recorders;
    auto make = [&](const char* name) -> Recorder* {
        recorders.push_back(std::make_unique<Recorder>(name, log));
        return recorders.back().get();
    };
// Keeps the first of an entry's four parts and turns it into a string followed by a comma, so an
// entry named BlockFell becomes "BlockFell", in the braces below. A comma after the last element
// is allowed there.
#define VORLIX_EVENT_NAME(name, kind, parameters, arguments) #name,
    const std::vector<std::string> listed{VORLIX_EVENT_LIST(VORLIX_EVENT_NAME)};
#undef VORLIX_EVENT_NAME
    std::vector<Recorder*> r(listed.size());
    size_t i = 0;
    // The value of the assignment is the new pointer, so one line stores the recorder in its slot
    // and subscribes it. These lines must follow the order of the event list, because slots and
    // listed names are compared by position further down.
    bus.OnChangeScene.Subscribe(r[i++] = make("ChangeScene"), &Recorder::OnSceneBool);
    bus.OnReturnToPreviousScene.Subscribe(r[i++] = make("ReturnToPreviousScene"), &Recorder::OnEvent);
    bus.OnSplashCompleted.Subscribe(r[i++] = make("SplashCompleted"), &Recorder::OnEvent);
    bus.OnFadeToBlackStart.Subscribe(r[i++] = make("FadeToBlackStart"), &Recorder::OnBool);
    bus.OnFadeToBlackCompleted.Subscribe(r[i++] = make("FadeToBlackCompleted"), &Recorder::OnEvent);
    bus.OnHideFadeToBlack.Subscribe(r[i++] = make("HideFadeToBlack"), &Recorder::OnEvent);
    bus.OnAnimationCompleted.Subscribe(r[i++] = make("AnimationCompleted"), &Recorder::OnString);
    bus.OnLevelClicked.Subscribe(r[i++] = make("LevelClicked"), &Recorder::OnEvent);
    bus.OnBlockFell.Subscribe(r[i++] = make("BlockFell"), &Recorder::OnEvent);
    bus.OnChangeCurrentLocation.Subscribe(r[i++] = make("ChangeCurrentLocation"), &Recorder::OnInt);
    bus.OnNewHighScore.Subscribe(r[i++] = make("NewHighScore"), &Recorder::OnInt);
    bus.OnAddToTotalCount.Subscribe(r[i++] = make("AddToTotalCount"), &Recorder::OnIntInt);
    bus.OnAdjustGemCount.Subscribe(r[i++] = make("AdjustGemCount"), &Recorder::OnInt);
    bus.OnPostLevelUpdateCompleted.Subscribe(r[i++] = make("PostLevelUpdateCompleted"), &Recorder::OnEvent);
    bus.OnUpdatePowerUpCount.Subscribe(r[i++] = make("UpdatePowerUpCount"), &Recorder::OnPowerUpInt);
    bus.OnShopTransaction.Subscribe(r[i++] = make("ShopTransaction"), &Recorder::OnShop);
    bus.OnToggleIsAudioOn.Subscribe(r[i++] = make("ToggleIsAudioOn"), &Recorder::OnEvent);
    bus.OnOpenLink.Subscribe(r[i++] = make("OpenLink"), &Recorder::OnString);
    bus.OnRewardedAdAvailable.Subscribe(r[i++] = make("RewardedAdAvailable"), &Recorder::OnBool);
    bus.OnLoadAd.Subscribe(r[i++] = make("LoadAd"), &Recorder::OnAd);
    bus.OnAdLoaded.Subscribe(r[i++] = make("AdLoaded"), &Recorder::OnAd);
    bus.OnAdLoadFailed.Subscribe(r[i++] = make("AdLoadFailed"), &Recorder::OnAd);
    bus.OnAdFailedToShow.Subscribe(r[i++] = make("AdFailedToShow"), &Recorder::OnAd);
    bus.OnAdOpening.Subscribe(r[i++] = make("AdOpening"), &Recorder::OnAd);
    bus.OnUserEarnedReward.Subscribe(r[i++] = make("UserEarnedReward"), &Recorder::OnStringDouble);
    bus.OnAdClosed.Subscribe(r[i++] = make("AdClosed"), &Recorder::OnAd);
    bus.OnAdLeavingApplication.Subscribe(r[i++] = make("AdLeavingApplication"), &Recorder::OnAd);
    bus.OnAdOpened.Subscribe(r[i++] = make("AdOpened"), &Recorder::OnEvent);
    bus.OnInterstitialCompleted.Subscribe(r[i++] = make("InterstitialCompleted"), &Recorder::OnEvent);
    bus.OnRewardedAdCompleted.Subscribe(r[i++] = make("RewardedAdCompleted"), &Recorder::OnBool);
    bus.OnAdError.Subscribe(r[i++] = make("AdError"), &Recorder::OnEvent);
    // Asserted, not just expected: with an event missing above, the last slots of r would still be
    // null and the loop below would read a name through them.
    ASSERT_EQ(i, listed.size()) << "every event of the list has a recorder here";
    for (size_t k = 0; k < listed.size(); ++k) EXPECT_EQ(r[k]->name, listed[k]) << "in the list's order";

    // One raise per event, with arguments where it takes some. The order differs from that of the
    // subscriptions at one point: ChangeCurrentLocation is raised before LevelClicked, and the
    // expected log follows the raises.
    bus.TriggerChangeScene(SceneType::RewardedGems, false);
    bus.TriggerReturnToPreviousScene();
    bus.TriggerSplashCompleted();
    bus.TriggerFadeToBlackStart(true);
    bus.TriggerFadeToBlackCompleted();
    bus.TriggerHideFadeToBlack();
    bus.TriggerAnimationCompleted("intro-ended");
    bus.TriggerChangeCurrentLocation(4);
    bus.TriggerLevelClicked();
    bus.TriggerBlockFell();
    bus.TriggerNewHighScore(42);
    bus.TriggerAddToTotalCount(25, 3);
    // The negative amounts here and on the next line show that the sign reaches the handler
    // unchanged.
    bus.TriggerAdjustGemCount(-150);
    bus.TriggerUpdatePowerUpCount(ShopItemType::INCREASE_SIZE, -1);
    bus.TriggerPostLevelUpdateCompleted();
    bus.TriggerShopTransaction(ShopItemType::PRECISION, 5, 120);
    bus.TriggerToggleIsAudioOn();
    bus.TriggerOpenLink("rate");
    bus.TriggerRewardedAdAvailable(true);
    bus.TriggerLoadAd(AdType::INTERSTITIAL);
    bus.TriggerAdLoaded(AdType::VORLIX_GEMS);
    bus.TriggerAdLoadFailed(AdType::CONTINUE_LEVEL);
    bus.TriggerAdFailedToShow(AdType::INTERSTITIAL);
    bus.TriggerAdOpening(AdType::VORLIX_GEMS);
    bus.TriggerUserEarnedReward("gems", 200.5);
    bus.TriggerAdClosed(AdType::CONTINUE_LEVEL);
    bus.TriggerAdLeavingApplication(AdType::VORLIX_GEMS);
    bus.TriggerAdOpened();
    bus.TriggerInterstitialCompleted();
    bus.TriggerRewardedAdCompleted(false);
    bus.TriggerAdError();

    // Each line begins with the name of the recorder subscribed to the raised event, so a trigger
    // wired to another event's list would show up under the wrong name.
    const std::vector<std::string> expected{"ChangeScene:RewardedGems,false",
                                            "ReturnToPreviousScene",
                                            "SplashCompleted",
                                            "FadeToBlackStart:true",
                                            "FadeToBlackCompleted",
                                            "HideFadeToBlack",
                                            "AnimationCompleted:intro-ended",
                                            "ChangeCurrentLocation:4",
                                            "LevelClicked",
                                            "BlockFell",
                                            "NewHighScore:42",
                                            "AddToTotalCount:25,3",
                                            "AdjustGemCount:-150",
                                            "UpdatePowerUpCount:INCREASE_SIZE,-1",
                                            "PostLevelUpdateCompleted",
                                            "ShopTransaction:PRECISION,5,120",
                                            "ToggleIsAudioOn",
                                            "OpenLink:rate",
                                            "RewardedAdAvailable:true",
                                            "LoadAd:INTERSTITIAL",
                                            "AdLoaded:VORLIX_GEMS",
                                            "AdLoadFailed:CONTINUE_LEVEL",
                                            "AdFailedToShow:INTERSTITIAL",
                                            "AdOpening:VORLIX_GEMS",
                                            "UserEarnedReward:gems,200.500000",
                                            "AdClosed:CONTINUE_LEVEL",
                                            "AdLeavingApplication:VORLIX_GEMS",
                                            "AdOpened",
                                            "InterstitialCompleted",
                                            "RewardedAdCompleted:false",
                                            "AdError"};
    // Comparing whole vectors also catches an extra line, so a trigger that reached a second list
    // would fail here as well.
    EXPECT_EQ(log, expected);

    // Starts again at slot 0 and has to repeat the order and the handlers used for subscribing. A
    // wrong pairing would match no entry and leave the bus with a recorder that is destroyed when
    // the test ends.
    i = 0;
    bus.OnChangeScene.Unsubscribe(r[i++], &Recorder::OnSceneBool);
    bus.OnReturnToPreviousScene.Unsubscribe(r[i++], &Recorder::OnEvent);
    bus.OnSplashCompleted.Unsubscribe(r[i++], &Recorder::OnEvent);
    bus.OnFadeToBlackStart.Unsubscribe(r[i++], &Recorder::OnBool);
    bus.OnFadeToBlackCompleted.Unsubscribe(r[i++], &Recorder::OnEvent);
    bus.OnHideFadeToBlack.Unsubscribe(r[i++], &Recorder::OnEvent);
    bus.OnAnimationCompleted.Unsubscribe(r[i++], &Recorder::OnString);
    bus.OnLevelClicked.Unsubscribe(r[i++], &Recorder::OnEvent);
    bus.OnBlockFell.Unsubscribe(r[i++], &Recorder::OnEvent);
    bus.OnChangeCurrentLocation.Unsubscribe(r[i++], &Recorder::OnInt);
    bus.OnNewHighScore.Unsubscribe(r[i++], &Recorder::OnInt);
    bus.OnAddToTotalCount.Unsubscribe(r[i++], &Recorder::OnIntInt);
    bus.OnAdjustGemCount.Unsubscribe(r[i++], &Recorder::OnInt);
    bus.OnPostLevelUpdateCompleted.Unsubscribe(r[i++], &Recorder::OnEvent);
    bus.OnUpdatePowerUpCount.Unsubscribe(r[i++], &Recorder::OnPowerUpInt);
    bus.OnShopTransaction.Unsubscribe(r[i++], &Recorder::OnShop);
    bus.OnToggleIsAudioOn.Unsubscribe(r[i++], &Recorder::OnEvent);
    bus.OnOpenLink.Unsubscribe(r[i++], &Recorder::OnString);
    bus.OnRewardedAdAvailable.Unsubscribe(r[i++], &Recorder::OnBool);
    bus.OnLoadAd.Unsubscribe(r[i++], &Recorder::OnAd);
    bus.OnAdLoaded.Unsubscribe(r[i++], &Recorder::OnAd);
    bus.OnAdLoadFailed.Unsubscribe(r[i++], &Recorder::OnAd);
    bus.OnAdFailedToShow.Unsubscribe(r[i++], &Recorder::OnAd);
    bus.OnAdOpening.Unsubscribe(r[i++], &Recorder::OnAd);
    bus.OnUserEarnedReward.Unsubscribe(r[i++], &Recorder::OnStringDouble);
    bus.OnAdClosed.Unsubscribe(r[i++], &Recorder::OnAd);
    bus.OnAdLeavingApplication.Unsubscribe(r[i++], &Recorder::OnAd);
    bus.OnAdOpened.Unsubscribe(r[i++], &Recorder::OnEvent);
    bus.OnInterstitialCompleted.Unsubscribe(r[i++], &Recorder::OnEvent);
    bus.OnRewardedAdCompleted.Unsubscribe(r[i++], &Recorder::OnBool);
    bus.OnAdError.Unsubscribe(r[i++], &Recorder::OnEvent);
    // Emptied so that a line can only come from the two raises below, one without arguments and
    // one with a string.
    log.clear();
    bus.TriggerBlockFell();
    bus.TriggerOpenLink("website");
    EXPECT_TRUE(log.empty());
}

TEST(SceneType, TheGameScreensHaveDistinctNamesAndAScreenNamedElsewhereIsTheSameByName) {
    const std::vector<std::string_view> names = {"Splash",   "Title", "Map",          "Level",  "Shop",
                                                 "Settings", "Info",  "Interstitial", "Reward", "RewardedGems"};
    // The loop uses one index for both lists, so their sizes must agree before it runs.
    ASSERT_EQ(GAME_SCREENS.size(), names.size());
    for (std::size_t i = 0; i < names.size(); ++i) {
        EXPECT_EQ(ToString(GAME_SCREENS[i]), names[i]);
        // Comparing with earlier entries only covers each pair once, 45 pairs for ten screens.
        for (std::size_t j = 0; j < i; ++j) EXPECT_NE(GAME_SCREENS[i], GAME_SCREENS[j]) << names[i];
    }
    EXPECT_EQ(ToString(SceneType::None), "None");
    // A scene type that has not been given a name equals None.
    EXPECT_EQ(SceneType(), SceneType::None);
    // A layer names its own screen; equal names are one screen, whoever spelled them.
    constexpr SceneType credits{"Credits"};
    // Two values built separately from the same text are equal, so a layer can add a screen
    // without touching the list of game screens.
    EXPECT_EQ(credits, SceneType("Credits"));
    EXPECT_NE(credits, SceneType::Info);
    EXPECT_EQ(SceneType("Title"), SceneType::Title);
}

} // namespace
} // namespace vorlix

/*
 * Drives a real engine frame by frame and checks when component callbacks run, when objects appear
 * and vanish, and how transforms follow their parents. Recording components write each callback as
 * "object:Callback" into a log shared by the test, and the order of its entries is what the
 * lifecycle tests compare. Step advances whole frames, with the frame length as its optional
 * second argument. That length matters: FixedUpdate runs only when enough time has gathered, so
 * two frames of 0.01 s make one physics step. Destruction is deferred to the end of a frame, which
 * is why a Step stands between Destroy and the checks on its effects.
 */
#include "support/EngineFixture.hpp"

#include <gmock/gmock.h>

using namespace vorlix;
using namespace vorlix::test;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {
class EngineLifecycle : public EngineFixture {
protected:
    // The log belongs to this class and so dies before the base fixture's members. The engine is
    // torn down here first, because components still alive then may write their last callbacks
    // into the log.
    ~EngineLifecycle() override { engine.reset(); }
    std::vector<std::string> log;
};

/// Creates a companion object the first time it updates.
class Spawner : public Component {
public:
    // Keeps only a pointer, so the vector must outlive every update of this component.
    explicit Spawner(std::vector<std::string>& l) : log(&l) {}

protected:
    void Update() override {
        // Without this guard each later frame would add another object, and the exact log of the
        // second frame would no longer match.
        if (spawned) return;
        spawned = true;
        GameObject& child = gameObject().GetScene().CreateObject("spawned");
        // The new object is active, so its Awake and OnEnable are logged inside this very call, in
        // the middle of the spawner's Update.
        child.AddComponent<RecordingComponent>(*log);
    }

private:
    std::vector<std::string>* log;
    bool spawned = false;
};
} // namespace

TEST_F(EngineLifecycle, CallbacksRunInTheDocumentedOrderWithinFrames) {
    GameObject& a = CreateObject("a");
    a.AddComponent<RecordingComponent>(log);
    EXPECT_THAT(log, ElementsAre("a:Awake", "a:OnEnable"));
    log.clear();

    // 0.02 s is just enough for one physics step, so FixedUpdate shows up exactly once, after
    // Start and before Update.
    Step(1, 0.02f);
    EXPECT_THAT(log, ElementsAre("a:Start", "a:FixedUpdate", "a:Update", "a:LateUpdate"));
    log.clear();

    engine->Destroy(&a);
    EXPECT_THAT(log, IsEmpty()) << "destruction waits for the end of the frame";
    // The doomed object still gets a full frame of updates, and only then OnDisable and OnDestroy.
    // Start is absent because it ran in the first frame.
    Step(1, 0.02f);
    EXPECT_THAT(log, ElementsAre("a:FixedUpdate", "a:Update", "a:LateUpdate", "a:OnDisable", "a:OnDestroy"));
}

TEST_F(EngineLifecycle, ObjectCreatedDuringAFrameStartsInTheNextFrame) {
    CreateObject("spawner").AddComponent<Spawner>(log);
    // Awake and OnEnable come at once, but Start and the updates wait: the frame in progress does
    // not pick up the newcomer.
    Step(1, 0.01f);
    EXPECT_THAT(log, ElementsAre("spawned:Awake", "spawned:OnEnable"));
    log.clear();
    // The 0.01 s left from the first frame and this 0.01 s add up to one physics step, hence the
    // FixedUpdate in the list.
    Step(1, 0.01f);
    EXPECT_THAT(log, ElementsAre("spawned:Start", "spawned:FixedUpdate", "spawned:Update", "spawned:LateUpdate"));
}

TEST_F(EngineLifecycle, InactiveObjectsWaitForActivationBeforeAwakeAndStart) {
    GameObject& parent = CreateObject("parent");
    parent.SetActive(false);
    GameObject& child = parent.CreateChild("child");
    // The child is active itself but its parent is not, so adding the component must not call
    // Awake. Both conditions are told apart below by ActiveSelf and ActiveInHierarchy.
    child.AddComponent<RecordingComponent>(log);
    Step(2);
    EXPECT_THAT(log, IsEmpty());
    EXPECT_FALSE(child.ActiveInHierarchy());
    EXPECT_TRUE(child.ActiveSelf());

    parent.SetActive(true);
    EXPECT_TRUE(child.ActiveInHierarchy());
    EXPECT_THAT(log, ElementsAre("child:Awake", "child:OnEnable"));
    log.clear();
    Step(1, 0.01f);
    EXPECT_THAT(log, ElementsAre("child:Start", "child:Update", "child:LateUpdate"));
    log.clear();
    // The component is disabled within this call, before the frame begins, so the frame adds no
    // Update after OnDisable.
    parent.SetActive(false);
    Step(1, 0.01f);
    EXPECT_THAT(log, ElementsAre("child:OnDisable"));
}

TEST_F(EngineLifecycle, TemplatesAwakeOnlyOnceTheWholeBuildExists) {
    // The builder logs between its own steps, so an Awake that came too early would land between
    // "built first" and "built second". Once the builder returns, the root wakes before its child.
    engine->RegisterTemplate("test/pair", [this](GameObject& root) {
        root.AddComponent<RecordingComponent>(log);
        log.push_back("built first");
        root.CreateChild("second").AddComponent<RecordingComponent>(log);
        log.push_back("built second");
    });
    GameObject* made = engine->Instantiate("test/pair", &CreateObject("holder"));
    ASSERT_NE(made, nullptr);
    // The new object is named after the last part of the template's path: "test/pair" gives
    // "pair".
    EXPECT_EQ(made->Name(), "pair");
    EXPECT_THAT(log, ElementsAre("built first", "built second", "pair:Awake", "pair:OnEnable", "second:Awake",
                                 "second:OnEnable"));
    // An unknown template yields null rather than an empty object.
    EXPECT_EQ(engine->Instantiate("test/missing", made), nullptr);
}

TEST_F(EngineLifecycle, ReferencesTellWhenTheirTargetIsGone) {
    GameObject& a = CreateObject("a");
    GameObject& child = a.CreateChild("child");
    auto& component = child.AddComponent<RecordingComponent>(log);
    Ref<GameObject> objectRef(&a);
    Ref<GameObject> childRef(&child);
    // Only the root is destroyed below, so the references to the child and its component show that
    // the end of one object reaches everything under it.
    Ref<RecordingComponent> componentRef(&component);

    engine->Destroy(&a);
    EXPECT_TRUE(objectRef) << "still there until the end of the frame";
    EXPECT_TRUE(a.IsDestroyRequested());
    EXPECT_EQ(engine->Find("a"), nullptr) << "a doomed object is not found any more";
    Step();
    EXPECT_FALSE(objectRef);
    EXPECT_FALSE(childRef);
    EXPECT_FALSE(componentRef);
    EXPECT_EQ(componentRef.Get(), nullptr);
}

TEST_F(EngineLifecycle, DestroyingTwiceOrAChildOfADoomedParentIsHarmless) {
    GameObject& a = CreateObject("a");
    GameObject& child = a.CreateChild("child");
    child.AddComponent<RecordingComponent>(log);
    // The child is queued by itself, then again through its parent, and the parent twice. The
    // count of one shows that OnDestroy is not repeated for any of these overlaps.
    engine->Destroy(&child);
    engine->Destroy(&a);
    engine->Destroy(&a);
    Step(1, 0.01f);
    EXPECT_EQ(std::count(log.begin(), log.end(), "child:OnDestroy"), 1);
}

TEST_F(EngineLifecycle, FindsObjectsByNameAndByPath) {
    GameObject& level = CreateObject("LevelScene");
    GameObject& d3 = level.CreateChild("3d");
    GameObject& tower = d3.CreateChild("tower");
    GameObject& hidden = CreateObject("hidden");
    hidden.SetActive(false);

    // The path starts below the object it is asked of, so "LevelScene" is not part of it.
    EXPECT_EQ(level.Find("3d/tower"), &tower);
    EXPECT_EQ(level.Find("3d/nothing"), nullptr);
    // An empty path finds nothing; it does not stand for the object itself.
    EXPECT_EQ(level.Find(""), nullptr);
    EXPECT_EQ(engine->Find("tower"), &tower);
    EXPECT_EQ(engine->Find("hidden"), nullptr) << "only active objects are found by name";
    // The second argument lets inactive objects be found too.
    EXPECT_EQ(MainScene().FindObject("hidden", true), &hidden);
}

TEST_F(EngineLifecycle, WorldPositionFollowsParentsAndCanBeSet) {
    GameObject& parent = CreateObject("parent");
    parent.transform().SetLocalPosition({10, 0, 0});
    parent.transform().SetLocalScale({2, 2, 2});
    parent.transform().SetLocalEulerAngles({0, 90, 0});
    GameObject& child = parent.CreateChild("child");
    child.transform().SetLocalPosition({1, 0, 0});

    // Scale applies first, then rotation, then translation: (1, 0, 0) doubles to (2, 0, 0), a
    // quarter turn about y makes it (0, 0, -2), and the parent's position gives (10, 0, -2).
    const Vector3 world = child.transform().Position();
    EXPECT_NEAR(world.x, 10, 1e-4);
    EXPECT_NEAR(world.z, -2, 1e-4);

    child.transform().SetPosition({0, 5, 0});
    const Vector3 back = child.transform().Position();
    EXPECT_NEAR(back.x, 0, 1e-4);
    EXPECT_NEAR(back.y, 5, 1e-4);
    EXPECT_NEAR(back.z, 0, 1e-4);
    // The world height of 5 is divided by the parent's scale of 2, so the stored local height is
    // 2.5.
    EXPECT_NEAR(child.transform().LocalPosition().y, 2.5f, 1e-4);

    const Vector3 euler = parent.transform().LocalEulerAngles();
    EXPECT_NEAR(euler.y, 90, 1e-4);
}

TEST_F(EngineLifecycle, ReparentingKeepsTheWorldPlacement) {
    GameObject& a = CreateObject("a");
    a.transform().SetLocalPosition({0, 100, 0});
    GameObject& b = CreateObject("b");
    b.transform().SetLocalPosition({5, 0, 0});
    // By default the world placement is kept and the local one recomputed: 0 - 100 gives a local y
    // of -100.
    b.SetParent(&a);
    EXPECT_EQ(b.Parent(), &a);
    EXPECT_NEAR(b.transform().Position().x, 5, 1e-4);
    EXPECT_NEAR(b.transform().LocalPosition().y, -100, 1e-4);
    EXPECT_EQ(a.Find("b"), &b);
}

// The kept world matrix must never be stale: every way a transform moves in the world changes
// its version, and setting what it already is does not.
TEST_F(EngineLifecycle, TheWorldVersionChangesWithEveryMoveOfTheTransformOrItsAncestorsOnly) {
    GameObject& a = CreateObject("a");
    GameObject& b = a.CreateChild("b");
    GameObject& c = b.CreateChild("c");
    GameObject& other = CreateObject("other");
    c.transform().SetLocalPosition({1, 0, 0});
    Transform& t = c.transform();
    // Read after the child's own position is set, so that this first move is not counted as a
    // change.
    std::uint64_t seen = t.WorldVersion();
    // Tells whether the version changed since the last call and takes the new one as the baseline.
    // Each call therefore uses up the changes before it, and a check left out would leak its
    // change into the next.
    const auto moved = [&] {
        const std::uint64_t now = t.WorldVersion();
        const bool changed = now != seen;
        seen = now;
        return changed;
    };
    a.transform().SetLocalPosition({0, 10, 0});
    EXPECT_TRUE(moved());
    EXPECT_NEAR(t.Position().y, 10, 1e-5);
    a.transform().SetLocalPosition({0, 10, 0});
    b.transform().SetLocalScale({1, 1, 1});
    EXPECT_FALSE(moved()) << "the same values again";
    // The child's offset (1, 0, 0) turns to (0, 0, -1) under its parent, though its own local
    // values stay untouched.
    b.transform().SetLocalEulerAngles({0, 90, 0});
    EXPECT_TRUE(moved());
    EXPECT_NEAR(t.Position().z, -1, 1e-5);
    b.transform().SetLocalScale({3, 3, 3});
    a.transform().SetLocalPosition({0, 20, 0}); // two changes before anyone looks
    EXPECT_TRUE(moved());
    // Both pending changes must have arrived: the grandparent's y of 20, and the offset of 1
    // scaled by 3 to z = -3.
    EXPECT_NEAR(t.Position().y, 20, 1e-5);
    EXPECT_NEAR(t.Position().z, -3, 1e-5);
    other.transform().SetLocalPosition({5, 5, 5});
    EXPECT_FALSE(moved()) << "an unrelated object";
    other.transform().SetLocalPosition({0, -100, 0});
    // With false the local values are kept instead, so the whole branch jumps to its new parent's
    // height of -100.
    b.SetParent(&other, false);
    EXPECT_TRUE(moved()) << "a new parent";
    EXPECT_NEAR(t.Position().y, -100, 1e-4);
    c.transform().SetPosition({7, 7, 7});
    EXPECT_TRUE(moved());
    // The matrix is indexed by column first, so [3][0] is the x of the translation.
    EXPECT_NEAR(t.LocalToWorldMatrix()[3][0], 7, 1e-4);
}

namespace {
/// Counts its Update calls; can pause them.
class Ticker : public Component {
public:
    explicit Ticker(std::vector<std::string>& out, std::string tickerName) : log(&out), name(std::move(tickerName)) {}
    void Pause(bool paused) { SetUpdating(!paused); }

protected:
    void Update() override { log->push_back(name); }

private:
    std::vector<std::string>* log;
    std::string name;
};
} // namespace

// Components that leave the per-frame lists (paused, disabled, inactive, never started) must come
// back when ready, in creation order, and start once.
TEST_F(EngineLifecycle, PausedDisabledAndInactiveComponentsComeBackInCreationOrder) {
    // This vector is gone before the fixture tears down the engine. That works because a Ticker
    // touches it only in Update, so a Ticker must not log from its teardown callbacks.
    std::vector<std::string> ticks;
    Ticker& a = CreateObject("a").AddComponent<Ticker>(ticks, "a");
    GameObject& bObject = CreateObject("b");
    Ticker& b = bObject.AddComponent<Ticker>(ticks, "b");
    Ticker& c = CreateObject("c").AddComponent<Ticker>(ticks, "c");
    c.SetEnabled(false); // never started while disabled
    const auto frame = [&] {
        ticks.clear();
        Step();
        return ticks;
    };
    using Ticks = std::vector<std::string>;
    EXPECT_EQ(frame(), (Ticks{"a", "b"}));
    a.Pause(true);
    bObject.SetActive(false);
    // Nothing ticks now, for three different reasons: one is paused, one inactive and one still
    // disabled.
    EXPECT_EQ(frame(), (Ticks{}));
    EXPECT_EQ(frame(), (Ticks{}));
    // They return in the order c, b, a, the reverse of their creation, so the expected a, b, c
    // cannot come from merely appending to a list.
    c.SetEnabled(true);
    bObject.SetActive(true);
    a.Pause(false);
    EXPECT_EQ(frame(), (Ticks{"a", "b", "c"})) << "c starts at this frame's start, then updates in its place";
    a.Pause(true);
    a.Pause(false); // within one frame: it never left
    b.SetEnabled(false);
    b.SetEnabled(true);
    EXPECT_EQ(frame(), (Ticks{"a", "b", "c"}));
}

TEST_F(EngineLifecycle, LongFramesRunAtMostEightPhysicsSteps) {
    CreateObject("a").AddComponent<RecordingComponent>(log);
    // Uses up Start and leaves 0.01 s waiting, less than one physics step.
    Step(1, 0.01f);
    log.clear();
    // Five seconds would hold some 250 steps of 0.02 s, but only eight run.
    Step(1, 5.0f);
    EXPECT_EQ(std::count(log.begin(), log.end(), "a:FixedUpdate"), 8);
    log.clear();
    // Just under one step, so even a leftover of 0.001 s from the long frame would set off a
    // FixedUpdate here.
    Step(1, 0.019f);
    EXPECT_EQ(std::count(log.begin(), log.end(), "a:FixedUpdate"), 0) << "the dropped time is not replayed";
}

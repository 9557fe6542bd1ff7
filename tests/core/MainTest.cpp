/*
 * Runs the real Main, splash and packaged content in an engine whose other screens are stubs, and
 * checks start-up, navigation, saving and the reactions to events. The fixture builds an engine
 * over a temporary data folder, loads the main scene and steps time in fixed frames. Tests raise
 * events on the engine's buses or call Main, let a few frames pass where a screen change needs
 * them, and then look at Main, at the saved file or at the screen log. The stubs write to that
 * shared log, so the order in which screens begin and end can be compared. A platform or
 * configuration override has to be in place before the main scene is loaded, because start-up
 * reads it.
 */
#include "core/main/Main.hpp"
#include "content/Content.hpp"
#include "core/audio/AudioManager.hpp"
#include "core/data/DataIOController.hpp"
#include "core/data/GameData.hpp"
#include "core/events/NavigationEvents.hpp"
#include "core/events/ProgressEvents.hpp"
#include "core/events/SettingsEvents.hpp"
#include "core/events/ShopEvents.hpp"
#include "core/scenes/ScreenRegistry.hpp"
#include "core/scenes/VorlixScene.hpp"
#include "core/theme/BackgroundUI.hpp"
#include "core/theme/ColorUtils.hpp"
#include "core/theme/SubSceneUI.hpp"
#include "engine/resources/Resources.hpp"
#include "engine/scene/Engine.hpp"
#include "engine/testing/FakeClock.hpp"
#include "engine/testing/LogCapture.hpp"
#include "engine/testing/ResourceRootOverride.hpp"
#include "engine/ui/Graphic.hpp"
#include "platform/system/AppEnvironment.hpp"
#include "platform/system/Debug.hpp"
#include "platform/system/SettingsStore.hpp"
#include "platform/system/UrlOpener.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace vorlix {
namespace {

namespace fs = std::filesystem;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

// One list for the whole process, since the stubs are created deep inside scene loading and have
// no fixture to report to. It outlives a test, so the fixture clears it.
std::vector<std::string>& screenLog() {
    static std::vector<std::string> lines;
    return lines;
}

// A screen that records its initialisation and its end, so the order of a change can be read.
class StubScreen : public VorlixScene {
public:
    explicit StubScreen(std::string screenName) : name(std::move(screenName)) {}
    // The line is logged last, so an Init entry means that the base class and the listeners were
    // set up as well.
    void Init() override {
        VorlixScene::Init();
        addListeners();
        screenLog().push_back(name + ":Init");
    }
    // Makes the inherited pointer readable, so a test can compare it with the GameData that Main
    // owns.
    GameData* Data() const { return data; }

protected:
    // The base class calls this hook when the screen ends, which makes it a suitable place to
    // record the end.
    void removeListeners() override { screenLog().push_back(name + ":End"); }

private:
    std::string name;
};

void registerStubScreen(Engine& engine, SceneType type) {
    const std::string name(ToString(type));
    // The name is captured by value because the setup function runs later, when the scene is
    // loaded, and possibly more than once. The root object it receives is called after the type,
    // for example "TitleScene".
    ScreenRegistry::Register<StubScreen>(engine, type,
                                         [name](Scene&, GameObject& root) { root.AddComponent<StubScreen>(name); });
}

// A screen whose root also carries the recolouring, with one heading in it.
void registerThemedStubScreen(Engine& engine, SceneType type) {
    const std::string name(ToString(type));
    ScreenRegistry::Register<StubScreen>(engine, type, [name](Scene&, GameObject& root) {
        root.AddComponent<StubScreen>(name);
        Text& heading = root.CreateChild("Heading").AddComponent<Text>();
        // A clear heading cannot pass for a recoloured one, so the later colour check really
        // depends on the recolouring.
        heading.SetColor(Color::Clear());
        root.AddComponent<SubSceneUI>().HeaderTexts = {&heading};
    });
}

// Gives each run its own folder, or an empty path if none could be made. mkdtemp overwrites the
// six X characters in place, so it needs the writable buffer of a non-const string.
fs::path makeTempFolder(const char* tag) {
    std::string pattern = (fs::temp_directory_path() / (std::string("vorlix-") + tag + "-XXXXXX")).string();
    if (!::mkdtemp(pattern.data())) return {};
    return pattern;
}

// A screen that no layer of the game has: named here, as a new screen is named by its own folder.
constexpr SceneType CREDITS{"Credits"};

// The real main scene and splash over a fresh data folder; the screens after the splash are
// stubs that record their life.
class MainTest : public ::testing::Test {
protected:
    MainTest() {
        screenLog().clear();
        folder = makeTempFolder("main");
    }
    ~MainTest() override {
        // The engine goes first, while its data folder and the list that its URL launcher writes
        // to still exist. Left to member order, that list would be destroyed before the engine.
        engine.reset();
        fs::remove_all(folder);
    }

    void startEngine() {
        makeEngine();
        loadGame();
    }
    // A new engine (a new run of the app) with the content registered, before the game starts.
    void makeEngine() {
        engine = std::make_unique<Engine>();
        AppEnvironment& environment = AppEnvironment::Of(*engine);
        // Path and platform are set before the main scene is loaded, because Main works out its
        // data file and reads the platform while starting.
        environment.SetPersistentDataPath(folder.string());
        environment.SetIsIOS(isIOS);
        // Addresses are collected instead of opened, and the launcher reports success so that the
        // caller carries on as usual.
        UrlOpener::Of(*engine).SetLauncher([this](const std::string& url) {
            opened.push_back(url);
            return true;
        });
        content::RegisterContent(*engine);
        // The stubs come after the real content so that they take the place of screens registered
        // there under the same names.
        for (SceneType type : {SceneType::Title, SceneType::Map, SceneType::Shop, SceneType::Info, CREDITS})
            registerStubScreen(*engine, type);
        registerThemedStubScreen(*engine, SceneType::Settings);
    }
    void loadGame() {
        engine->LoadMainScene(content::MAIN_SCENE);
        // The first frame lets start-up run. After it the splash is the current scene, or Main
        // holds its fatal error.
        engine->Tick(DT);
    }
    // Start-up, splash and the change to the title.
    void startAndShowTitle() {
        startEngine();
        // The splash takes about 2.4 seconds, so 3.5 leaves room for the change to the title. A
        // failed ASSERT in this helper leaves the helper alone, and the calling test still goes
        // on.
        engine->RunFor(3.5, DT);
        ASSERT_EQ(main()->CurrentScene(), SceneType::Title);
        ASSERT_NE(engine->GetLoadedScene("Title"), nullptr);
        // Drops the title's own Init entry, so the expectations of a test begin with its first
        // action.
        screenLog().clear();
    }
    // Four frames are enough for one change, from unloading the shown screen to initialising the
    // next.
    void settle() { engine->Step(4, DT); }

    Main* main() const { return Main::In(*engine); }
    UserData& user() const { return main()->Data().User(); }
    // Reads the file through a controller of its own, so the result shows what was saved and not
    // what Main holds in memory. The callback fills a local variable that is returned right after,
    // so this relies on Load calling back before it returns.
    UserData stored() const {
        UserData result;
        DataIOController().Load(main()->DataUrl(), [&](std::shared_ptr<UserData> data, bool) { result = *data; });
        return result;
    }
    std::vector<std::string> loadedSubScenes() const {
        std::vector<std::string> names;
        for (const auto& scene : engine->LoadedScenes()) {
            // The main scene stays loaded throughout and is left out, as are scenes still on their
            // way in. What remains should be the one shown screen.
            if (scene.get() != engine->MainScene() && scene->IsLoaded()) names.push_back(scene->Name());
        }
        return names;
    }

    // Fifty frames to the second, so the 3.5 seconds of startAndShowTitle are 175 frames.
    static constexpr float DT = 0.02f;
    fs::path folder;
    bool isIOS = false; ///< the next startEngine runs as the iOS build
    std::unique_ptr<Engine> engine;
    std::vector<std::string> opened;
};

TEST_F(MainTest, FirstRunWithoutUserDataShowsTheSplashThenTheTitleWithANewRecord) {
    LogCapture log;
    startEngine();
    ASSERT_NE(main(), nullptr);
    EXPECT_FALSE(main()->HasFatalError());
    EXPECT_EQ(main()->CurrentScene(), SceneType::Splash);
    EXPECT_THAT(loadedSubScenes(), ElementsAre("Splash"));
    EXPECT_TRUE(log.Contains("Main/init: isIOS = False"));
    EXPECT_TRUE(log.Contains("dataUrl = " + folder.string() + "/user-data"));
    EXPECT_EQ(main()->DataUrl(), folder.string() + "/user-data");

    // With no file to load, the record equals a default one. The checks after it pin the defaults
    // that a new player depends on.
    EXPECT_EQ(user(), UserData{});
    EXPECT_EQ(user().SlowSpeedCount, 3);
    EXPECT_EQ(user().IncreaseSizeCount, 3);
    EXPECT_EQ(user().PrecisionCount, 3);
    EXPECT_TRUE(user().IsAudioOn);
    // The count begins at the full interval and not at 0.
    EXPECT_EQ(main()->LevelsSinceInterstitial(), Main::INTERSTITIAL_INTERVAL);
    EXPECT_TRUE(main()->IsJustStarted());
    EXPECT_FALSE(fs::exists(main()->DataUrl())) << "nothing is saved at start-up";

    // Brackets the splash's length: 2.2 seconds is still inside it, and 3.2 in total is past it.
    engine->RunFor(2.2, DT);
    EXPECT_EQ(main()->CurrentScene(), SceneType::Splash) << "the splash lasts about 2.4 s";
    engine->RunFor(1.0, DT);
    EXPECT_EQ(main()->CurrentScene(), SceneType::Title);
    EXPECT_EQ(main()->PreviousScene(), SceneType::None) << "the splash is not gone back to";
    EXPECT_THAT(loadedSubScenes(), ElementsAre("Title"));
    EXPECT_THAT(screenLog(), ElementsAre("Title:Init"));
    auto* title = engine->Find("TitleScene")->GetComponent<StubScreen>();
    // Comparing addresses shows that the screen works on Main's own data and not on a copy.
    EXPECT_EQ(title->Data(), &main()->Data());
}

TEST_F(MainTest, IosPlatformIsReadAtStartUp) {
    isIOS = true;
    LogCapture log;
    startEngine();
    EXPECT_TRUE(main()->IsIOS());
    EXPECT_TRUE(log.Contains("Main/init: isIOS = True"));
}

TEST_F(MainTest, StoredUserDataIsLoadedAtStartUp) {
    UserData saved;
    saved.HighScore = 41;
    saved.GemCount = 7;
    // Written before any engine exists, under the path that Main will derive from its data folder,
    // so start-up finds it as the file of an earlier run.
    ASSERT_TRUE(DataIOController().Save(folder.string() + "/user-data", saved));
    startEngine();
    EXPECT_EQ(user(), saved);
    EXPECT_EQ(main()->HighScore(), 41);
}

TEST_F(MainTest, MalformedConfigurationStopsStartUpWithOneMessageNamingFileAndKey) {
    const fs::path resources = makeTempFolder("resources");
    fs::create_directories(resources / "data");
    // The unnamed stream closes at the end of this statement, so the text is on disk before
    // start-up reads it.
    std::ofstream(resources / "data" / "game.json") << R"({"locations": 5})";
    LogCapture log;
    {
        // The override lasts for this block, which covers the whole of start-up, and ends before
        // the folder is deleted.
        const ResourceRootOverride resourceRoot(resources);
        startEngine();
    }
    fs::remove_all(resources);

    ASSERT_TRUE(main()->HasFatalError());
    EXPECT_THAT(main()->FatalError(), HasSubstr("game.json"));
    EXPECT_THAT(main()->FatalError(), HasSubstr("locations"));
    EXPECT_TRUE(log.Contains(main()->FatalError()));
    EXPECT_FALSE(main()->HasData());
    // Further frames show that start-up does not resume after the error and that no screen appears
    // later.
    engine->Step(5, DT);
    EXPECT_EQ(main()->CurrentScene(), SceneType::None);
    EXPECT_TRUE(loadedSubScenes().empty());
}

TEST_F(MainTest, ABlockTypeWithoutABlockTemplateStopsStartUpLikeAnyConfigurationFault) {
    // The real configuration has to be read before the override below, which would send
    // Resources::Root() to the temporary folder.
    std::ifstream real(Resources::Root() / "data" / "game.json");
    nlohmann::json document = nlohmann::json::parse(real);
    // The document stays valid in form and just names an unknown block type, so it passes parsing
    // and must be caught by the check against the block templates. Index 1 reappears in the
    // expected path.
    document["locations"][1]["blockType"] = "marble-that-was-never-made";
    const fs::path resources = makeTempFolder("resources");
    fs::create_directories(resources / "data");
    std::ofstream(resources / "data" / "game.json") << document.dump(2);
    {
        const ResourceRootOverride resourceRoot(resources);
        startEngine();
    }
    fs::remove_all(resources);

    ASSERT_TRUE(main()->HasFatalError());
    EXPECT_EQ(main()->FatalError(),
              "Main/init: cannot start: " + (resources / "data" / "game.json").string() +
                  ": /locations/1/blockType: no block template named \"marble-that-was-never-made\"");
    EXPECT_EQ(main()->CurrentScene(), SceneType::None);
}

// A scene under a screen's name that did not come through the screen registration may have its
// root object under another name, and that screen would never start: the run stops at start-up.
TEST_F(MainTest, AScreenRegisteredUnderAMismatchedNameStopsStartUpWithOneMessage) {
    const auto plainMap = [](Engine& e) {
        // The root is called "MapScreen", while a screen's root is looked up as "MapScene". This
        // is the mismatch that start-up must detect.
        e.RegisterScene("Map", [](Scene& scene) { scene.CreateObject("MapScreen").AddComponent<StubScreen>("Map"); });
    };
    struct Case {
        const char* how;
        std::function<void(Engine&)> registerMap;
    };
    const Case cases[] = {
        {"with the engine alone", plainMap},
        {"with the engine over a screen registration",
         [&](Engine& e) {
             registerStubScreen(e, SceneType::Map);
             plainMap(e);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        makeEngine();
        // Has to happen between makeEngine and loadGame: it replaces the stub registered by the
        // first and is examined during the second.
        c.registerMap(*engine);
        LogCapture log;
        loadGame();
        ASSERT_TRUE(main()->HasFatalError());
        EXPECT_EQ(main()->FatalError(),
                  "Main/init: cannot start: the scene 'Map' is a screen's but was not registered as one, so its root "
                  "object need not be MapScene: register it with ScreenRegistry::Register<TheScreen>(engine, "
                  "SceneType::Map, setup)");
        // The same fault must not be reported again on its way up through start-up.
        EXPECT_EQ(std::count_if(log.Lines().begin(), log.Lines().end(),
                                [](const std::string& line) { return line.find("cannot start") != std::string::npos; }),
                  1);
        engine->Step(5, DT);
        EXPECT_EQ(main()->CurrentScene(), SceneType::None);
        EXPECT_TRUE(loadedSubScenes().empty());
    }
}

TEST_F(MainTest, TwoChangesInARowUnloadTheShownScreenBeforeLoadingTheNext) {
    startAndShowTitle();
    NavigationEvents::Of(*engine).TriggerChangeScene(SceneType::Map, false);
    settle();
    EXPECT_EQ(main()->PreviousScene(), SceneType::Title);
    NavigationEvents::Of(*engine).TriggerChangeScene(SceneType::Title, false);
    settle();
    // The shown screen ends before the next one is initialised, so two screens never listen to the
    // buses at once.
    EXPECT_THAT(screenLog(), ElementsAre("Title:End", "Map:Init", "Map:End", "Title:Init"));
    EXPECT_EQ(main()->CurrentScene(), SceneType::Title);
    EXPECT_EQ(main()->PreviousScene(), SceneType::None) << "going to the title returned to it";
    EXPECT_THAT(loadedSubScenes(), ElementsAre("Title"));
}

TEST_F(MainTest, ChangeToTheShownScreenReloadsItAndInitialisesTheNewOne) {
    startAndShowTitle();
    // Taken before the change so that it refers to the old root. Finding a "TitleScene" afterwards
    // would not prove a reload, as the name is the same, but this reference being dead does.
    const Ref<GameObject> before = engine->Find("TitleScene");
    NavigationEvents::Of(*engine).TriggerChangeScene(SceneType::Title, false);
    settle();
    EXPECT_THAT(screenLog(), ElementsAre("Title:End", "Title:Init"));
    EXPECT_FALSE(before.IsAlive());
    EXPECT_NE(engine->Find("TitleScene"), nullptr);
    EXPECT_THAT(loadedSubScenes(), ElementsAre("Title"));
}

// Each sequence starts on the title; "back" is the bus's return, "=X" replaces the shown screen
// with X, any other step asks for that screen.
TEST_F(MainTest, NavigationReturnsWhereThePlayerCameFromAtAnyDepth) {
    struct Case {
        const char* what;
        std::vector<std::string> steps;
        std::vector<std::string> stack; // from the first screen to the shown one
    };
    // The expected stack follows from two rules. Asking for a screen already on the stack drops
    // those above it, so Title, Settings, Info, Credits and then Settings leaves Title, Settings.
    // Replacing swaps the top entry, so Title, Shop becomes Title, Map, and going back leads to
    // the title.
    const Case cases[] = {
        {"back twice from a screen opened two deep", {"Info", "Credits", "back", "back"}, {"Title"}},
        {"back from the information opened by the settings", {"Settings", "Info", "back"}, {"Title", "Settings"}},
        {"back from the information opened by the title", {"Info", "back"}, {"Title"}},
        {"back after going deeper and back again",
         {"Settings", "Info", "Credits", "back", "back"},
         {"Title", "Settings"}},
        {"a screen passed through is returned to", {"Settings", "Info", "Credits", "Settings"}, {"Title", "Settings"}},
        {"the title from any depth is the first screen again", {"Settings", "Info", "Credits", "Title"}, {"Title"}},
        {"to and fro stays two deep", {"Map", "Title", "Map", "Title", "Map"}, {"Title", "Map"}},
        {"back skips a replaced screen", {"Shop", "=Map", "back"}, {"Title"}},
        {"back on the first screen keeps it", {"back", "back"}, {"Title"}},
    };
    const auto screenNamed = [](const std::string& name) {
        for (SceneType type :
             {SceneType::Title, SceneType::Map, SceneType::Shop, SceneType::Settings, SceneType::Info, CREDITS})
            if (ToString(type) == name) return type;
        // Records a misspelt step as a failure without stopping, and None keeps the lambda's
        // return type.
        ADD_FAILURE() << "no screen " << name;
        return SceneType::None;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case gets a new engine with the title as its only entry, and an empty log.
        startAndShowTitle();
        for (const std::string& step : c.steps) {
            if (step == "back") {
                NavigationEvents::Of(*engine).TriggerReturnToPreviousScene();
            } else if (step[0] == '=') {
                main()->ReplaceScene(screenNamed(step.substr(1)));
            } else {
                NavigationEvents::Of(*engine).TriggerChangeScene(screenNamed(step), false);
            }
            settle();
        }
        std::vector<std::string> stack;
        for (SceneType type : main()->Screens().Screens()) stack.emplace_back(ToString(type));
        EXPECT_EQ(stack, c.stack);
        const std::string shown = c.stack.back();
        EXPECT_EQ(ToString(main()->CurrentScene()), shown);
        EXPECT_THAT(loadedSubScenes(), ElementsAre(shown));
        // Two returns on the first screen are the single case that changes nothing. It is
        // recognised by its exact steps, so another case without a move would have to be added to
        // this condition.
        const bool moved = c.steps != std::vector<std::string>{"back", "back"};
        if (moved) {
            ASSERT_FALSE(screenLog().empty());
            EXPECT_EQ(screenLog().back(), shown + ":Init");
        } else {
            EXPECT_TRUE(screenLog().empty()) << "nothing to go back to: the title stays, not reloaded";
        }
    }
}

// Asks for a screen from a frame routine, as a screen's timer would: after `frames` frames, in
// that frame's routine step (after the scene controller's own routines).
class LateRequester : public Component {
public:
    void RequestAfter(int frames, SceneType target) { StartRoutine(request(frames, target)); }

private:
    // Both parameters are taken by value, because the coroutine goes on in later frames, long
    // after RequestAfter has returned.
    Routine request(int frames, SceneType target) {
        for (int i = 0; i < frames; ++i) co_await NextFrame{};
        NavigationEvents::Of(GetEngine()).TriggerChangeScene(target, false);
    }
};

// A second change that comes while the first is still unloading or loading, at every frame of
// that change: the game ends on the latest target, with only it loaded and initialised.
TEST_F(MainTest, ChangeRequestedDuringAChangeCompletesWithTheLatestTarget) {
    // A change is finished within four frames, so delays of 0 to 4 place the second request at its
    // start, in its middle and just after it.
    for (int framesBetween = 0; framesBetween <= 4; ++framesBetween) {
        SCOPED_TRACE("frames between the requests: " + std::to_string(framesBetween));
        engine.reset();
        startAndShowTitle();
        // The requester lives in the main scene, which stays loaded. On a screen it would be
        // destroyed by the very change it is meant to interrupt.
        auto& requester = engine->MainScene()->CreateObject("Requester").AddComponent<LateRequester>();
        NavigationEvents::Of(*engine).TriggerChangeScene(SceneType::Map, false);
        requester.RequestAfter(framesBetween, SceneType::Shop);
        // Ten frames cover the longest delay of 4 and a full change after it.
        engine->Step(10, DT);
        EXPECT_EQ(main()->CurrentScene(), SceneType::Shop);
        EXPECT_THAT(loadedSubScenes(), ElementsAre("Shop"));
        // Whether the map was initialised on the way depends on the delay and is left open. The
        // shop must be initialised exactly once and last.
        EXPECT_EQ(std::count(screenLog().begin(), screenLog().end(), "Shop:Init"), 1);
        EXPECT_EQ(screenLog().back(), "Shop:Init");
    }
}

TEST_F(MainTest, TwoRequestsForTheSameScreenShowItOnce) {
    startAndShowTitle();
    NavigationEvents::Of(*engine).TriggerChangeScene(SceneType::Map, false);
    settle();
    screenLog().clear();
    // As the advert screen can: two events on one frame, both asking for the title.
    NavigationEvents::Of(*engine).TriggerChangeScene(SceneType::Title, false);
    NavigationEvents::Of(*engine).TriggerChangeScene(SceneType::Title, false);
    settle();
    // The second request is absorbed by the change already under way. A request for a screen that
    // is already shown, with no change pending, would reload it.
    EXPECT_THAT(screenLog(), ElementsAre("Map:End", "Title:Init"));
    EXPECT_THAT(loadedSubScenes(), ElementsAre("Title"));
}

TEST_F(MainTest, ScreenIsRecolouredOnInitWhenItHasASubSceneUI) {
    startAndShowTitle();
    NavigationEvents::Of(*engine).TriggerChangeScene(SceneType::Settings, false);
    settle();
    GameObject* root = engine->Find("SettingsScene");
    ASSERT_NE(root, nullptr);
    Color expected;
    // The expected colour comes from the current location of the loaded configuration, so the test
    // holds when the content is recoloured.
    ASSERT_TRUE(ColorUtils::TryParseHtmlString(main()->Data().CurrentLocationInfo().headerTextColor, expected));
    EXPECT_EQ(root->Find("Heading")->GetComponent<Text>()->GetColor(), expected);
}

TEST_F(MainTest, StockRunningOutAsksForTheShopPromptUntilItIsSeen) {
    startAndShowTitle();
    ShopEvents& bus = ShopEvents::Of(*engine);
    // With one item left, the next use brings the stock to exactly 0, the point at which the
    // prompt is asked for.
    user().SlowSpeedCount = 1;
    bus.TriggerUpdatePowerUpCount(ShopItemType::SLOW_SPEED, -1);
    EXPECT_TRUE(main()->IsShopPromptNeeded());
    EXPECT_EQ(stored().SlowSpeedCount, 0);

    main()->SetIsShopPromptSeen(true);
    EXPECT_FALSE(main()->IsShopPromptNeeded());
    EXPECT_TRUE(stored().IsShopPromptSeen);

    bus.TriggerUpdatePowerUpCount(ShopItemType::SLOW_SPEED, -1); // below zero still counts as run out
    EXPECT_TRUE(main()->IsShopPromptNeeded());
    // The stock stood at -1 after the last use, so 5 more make 4, which is what the file must
    // hold.
    bus.TriggerUpdatePowerUpCount(ShopItemType::SLOW_SPEED, 5);
    EXPECT_TRUE(main()->IsShopPromptNeeded()) << "buying more does not clear the prompt";
    EXPECT_EQ(stored().SlowSpeedCount, 4);
}

TEST_F(MainTest, AStockAtThe32BitLimitStaysThereAndIsSavedSo) {
    startAndShowTitle();
    constexpr std::int32_t MAX = std::numeric_limits<std::int32_t>::max();
    // Set directly in the record to avoid thousands of events. From the maximum, any addition that
    // was not limited would overflow.
    user().SlowSpeedCount = MAX;
    user().IncreaseSizeCount = MAX;
    user().PrecisionCount = MAX;
    ShopEvents& bus = ShopEvents::Of(*engine);
    bus.TriggerUpdatePowerUpCount(ShopItemType::SLOW_SPEED, 3);
    bus.TriggerUpdatePowerUpCount(ShopItemType::INCREASE_SIZE, 3);
    bus.TriggerUpdatePowerUpCount(ShopItemType::PRECISION, 3);
    const UserData saved = stored();
    EXPECT_EQ(saved.SlowSpeedCount, MAX);
    EXPECT_EQ(saved.IncreaseSizeCount, MAX);
    EXPECT_EQ(saved.PrecisionCount, MAX);
}

TEST_F(MainTest, EachStockHandlerTestsOnlyItsOwnStock) {
    startAndShowTitle();
    ShopEvents& bus = ShopEvents::Of(*engine);
    LogCapture log;
    // A new record has 3 of each, so both of these stop at 1 and must not raise the prompt.
    bus.TriggerUpdatePowerUpCount(ShopItemType::PRECISION, -2);
    bus.TriggerUpdatePowerUpCount(ShopItemType::INCREASE_SIZE, -2);
    EXPECT_FALSE(main()->IsShopPromptNeeded()) << "stocks of 1 left";
    bus.TriggerUpdatePowerUpCount(ShopItemType::INCREASE_SIZE, -1);
    EXPECT_TRUE(main()->IsShopPromptNeeded());
    EXPECT_TRUE(log.Contains("Main, setting isShopPromptNeeded to true"));
    // Clears the prompt raised by the other stock, so that the next check can succeed through the
    // precision stock alone.
    main()->SetIsShopPromptSeen(true);
    bus.TriggerUpdatePowerUpCount(ShopItemType::PRECISION, -1);
    EXPECT_TRUE(main()->IsShopPromptNeeded());
    EXPECT_EQ(stored().PrecisionCount, 0);
    EXPECT_EQ(stored().IncreaseSizeCount, 0);
}

TEST_F(MainTest, ProgressHandlersChangeTheRecordAndSaveIt) {
    startAndShowTitle();
    ProgressEvents& bus = ProgressEvents::Of(*engine);
    const GameData& data = main()->Data();

    bus.TriggerNewHighScore(12);
    EXPECT_EQ(stored().HighScore, 12);
    // The rates are taken from the loaded data and not written as numbers, so changing them in the
    // configuration does not break the test.
    EXPECT_EQ(stored().GemCount, data.GemsPerNewHighScore());

    bus.TriggerAdjustGemCount(-1);
    EXPECT_EQ(stored().GemCount, data.GemsPerNewHighScore() - 1);

    main()->SetIsBasicInstructionsSeen(true);
    main()->SetIsPowerUpInstructionsSeen(true);
    main()->SetIsRateCTASeen(true);
    main()->SetIsMapPromptSeen(true);
    // Read once after all four setters, so the file must carry every flag together: a later save
    // may not lose an earlier one.
    const UserData flags = stored();
    EXPECT_TRUE(flags.IsBasicInstructionsSeen && flags.IsPowerUpInstructionsSeen && flags.IsRateCTASeen &&
                flags.IsMapPromptSeen);
    EXPECT_TRUE(main()->IsMapPromptSeen());
}

// The level reads the saved result inside its own raise of OnAddToTotalCount.
struct PostLevelProbe {
    Main* main = nullptr;
    int calls = 0;
    // A total that no save here produces, so a callback that never read the file is told apart
    // from one that read 0.
    int storedTotal = -1;
    // Runs while the event is still being raised, so the file is read at the moment of the answer.
    // A save made after the answer would come too late for it.
    void OnPostLevelUpdateCompleted() {
        ++calls;
        DataIOController().Load(main->DataUrl(),
                                [&](std::shared_ptr<UserData> d, bool) { storedTotal = d->TotalCount; });
    }
};

TEST_F(MainTest, EndOfLevelSavesBeforeAnsweringWithPostLevelUpdate) {
    startAndShowTitle();
    ProgressEvents& bus = ProgressEvents::Of(*engine);
    PostLevelProbe probe{main()};
    bus.OnPostLevelUpdateCompleted.Subscribe(&probe, &PostLevelProbe::OnPostLevelUpdateCompleted);
    bus.TriggerAddToTotalCount(25, 3);
    // The bus belongs to the engine and outlives this local probe, so it must not keep a pointer
    // to it.
    bus.OnPostLevelUpdateCompleted.Unsubscribe(&probe, &PostLevelProbe::OnPostLevelUpdateCompleted);
    EXPECT_EQ(probe.calls, 1);
    EXPECT_EQ(probe.storedTotal, 25);
    const GameData& data = main()->Data();
    // 25 blocks hold two whole tens and 3 were matched. The new record started with no gems, so
    // the credit is the whole count.
    EXPECT_EQ(user().GemCount, 2 * data.GemsPer10Blocks() + 3 * data.GemsPerMatch());
}

TEST_F(MainTest, RunTimeFlagsAreNeverSaved) {
    startAndShowTitle();
    main()->SetIsJustStarted(false);
    main()->SetIsNewLocation(true);
    main()->SetLevelsSinceInterstitial(0);
    // The data folder is new and start-up saves nothing, so a file here could only come from one
    // of the three setters.
    EXPECT_FALSE(fs::exists(main()->DataUrl()));
}

TEST_F(MainTest, AudioToggledTwiceReturnsToTheStartAndSavesEachTime) {
    startAndShowTitle();
    AudioManager* audio = engine->Find("Main")->GetComponent<AudioManager>();
    ASSERT_TRUE(audio->IsOn());
    SettingsEvents::Of(*engine).TriggerToggleIsAudioOn();
    EXPECT_FALSE(user().IsAudioOn);
    EXPECT_FALSE(stored().IsAudioOn);
    // A toggle has to reach the record, the file and the playing audio, and each of the three is
    // checked on its own.
    EXPECT_FALSE(audio->IsOn());
    SettingsEvents::Of(*engine).TriggerToggleIsAudioOn();
    EXPECT_TRUE(user().IsAudioOn);
    EXPECT_TRUE(stored().IsAudioOn);
    EXPECT_TRUE(audio->IsOn());
}

TEST_F(MainTest, LinkKeysOpenTheirAddressAndAKeyWithoutOneOpensNothingAndIsLogged) {
    startAndShowTitle();
    LogCapture log;
    SettingsEvents::Of(*engine).TriggerOpenLink("website");
    EXPECT_THAT(opened, ElementsAre(main()->Data().Links().website));
    // Keys match by exact case, so "Rate" yields no address. The opener then logs this and leaves
    // the launcher alone, which is why the count stays at one.
    SettingsEvents::Of(*engine).TriggerOpenLink("Rate");
    EXPECT_EQ(opened.size(), 1u);
    EXPECT_TRUE(log.Contains("UrlOpener: no link to open"));
}

TEST_F(MainTest, GemRewardComesBackAfterMoreThan1200WholeSeconds) {
    startAndShowTitle();
    FakeClock clock(DateTime::FromCalendar(2024, 5, 1, 10, 0, 0, DateTimeKind::Local));
    // The engine takes its time from the fake clock from here on, so it must be connected before a
    // timestamp is written or compared.
    clock.Drive(*engine);
    EXPECT_TRUE(main()->GetIsGemsRewardAvailable()) << "nothing stored";
    main()->SetGemsRewardViewed();
    EXPECT_TRUE(SettingsStore::Of(*engine).HasKey(Main::TIME_LAST_GEMS_REWARDED));
    EXPECT_FALSE(main()->GetIsGemsRewardAvailable()) << "right after viewing";
    // Exactly 1200 seconds is not yet enough, as more than 1200 whole seconds are needed. The
    // advances add up: 1200, then 1200.9, which still counts as 1200, and then 1201.
    clock.Advance(1200);
    EXPECT_FALSE(main()->GetIsGemsRewardAvailable());
    clock.Advance(0.9);
    EXPECT_FALSE(main()->GetIsGemsRewardAvailable()) << "1200.9 s truncate to 1200";
    clock.Advance(0.1);
    EXPECT_TRUE(main()->GetIsGemsRewardAvailable());
}

TEST_F(MainTest, GemRewardStoredInTheFutureIsNotAvailable) {
    startAndShowTitle();
    FakeClock clock(DateTime::FromCalendar(2024, 5, 1, 10, 0, 0, DateTimeKind::Local));
    clock.Drive(*engine);
    // A time ahead of now, as after the device clock was set back. The elapsed time is -5000
    // seconds, which is not above 1200, so the reward is held back.
    main()->writeTimestamp(std::string(Main::TIME_LAST_GEMS_REWARDED), clock.Now().AddSeconds(5000));
    EXPECT_FALSE(main()->GetIsGemsRewardAvailable());
}

TEST_F(MainTest, ChangingLocationSavesItAndRepaintsTheBackdropBehindTheScreen) {
    startAndShowTitle();
    const auto& locations = main()->Data().Locations();
    const auto noSun = std::find_if(locations.begin(), locations.end(),
                                    [](const LocationInfo& l) { return l.sun.empty(); });
    ASSERT_NE(noSun, locations.end()) << "the configuration has a location without a sun";
    // The test starts at location 0, so that one needs a sun for its disappearance to show.
    ASSERT_FALSE(locations[0].sun.empty());
    const Image* sun = engine->Find("Main")->GetComponent<BackgroundUI>()->Sun;
    EXPECT_TRUE(sun->gameObject().ActiveSelf());

    // The event carries an index, which is the distance of the found location from the start of
    // the list.
    ProgressEvents::Of(*engine).TriggerChangeCurrentLocation(static_cast<int>(noSun - locations.begin()));
    EXPECT_EQ(stored().CurrentLocation, noSun - locations.begin());
    EXPECT_FALSE(sun->gameObject().ActiveSelf());
    ProgressEvents::Of(*engine).TriggerChangeCurrentLocation(0);
    EXPECT_TRUE(sun->gameObject().ActiveSelf());
    EXPECT_EQ(stored().CurrentLocation, 0);
}

TEST_F(MainTest, DestroyedMainLeavesTheBusAndIsNoLongerTheInstance) {
    // The counts are taken before Main exists, so the test measures what Main adds and does not
    // assume that it is the only subscriber.
    makeEngine();
    const std::size_t changeHandlers = NavigationEvents::Of(*engine).OnChangeScene.Count();
    const std::size_t locationHandlers = ProgressEvents::Of(*engine).OnChangeCurrentLocation.Count();
    loadGame();
    EXPECT_EQ(NavigationEvents::Of(*engine).OnChangeScene.Count(), changeHandlers + 1);
    EXPECT_EQ(ProgressEvents::Of(*engine).OnChangeCurrentLocation.Count(), locationHandlers + 1);
    EXPECT_NE(Main::In(*engine), nullptr);
    engine->Destroy(engine->Find("Main"));
    // The tick lets the destruction run its course before the handlers are counted. A handler left
    // behind would be called on an object that is gone.
    engine->Tick(DT);
    EXPECT_EQ(NavigationEvents::Of(*engine).OnChangeScene.Count(), changeHandlers);
    EXPECT_EQ(ProgressEvents::Of(*engine).OnChangeCurrentLocation.Count(), locationHandlers);
    EXPECT_EQ(Main::In(*engine), nullptr);
    // Main::In looks in the given engine, so the loss of the old Main must not hide the new one.
    startEngine();
    EXPECT_EQ(Main::In(*engine), engine->Find("Main")->GetComponent<Main>()) << "found again in the new engine";
}

} // namespace
} // namespace vorlix

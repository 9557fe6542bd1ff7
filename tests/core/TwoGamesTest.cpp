/*
 * Runs two complete games in one process to prove that their state hangs on the Engine and not on
 * globals. Each gets its own temporary data folder and platform flag, and both are ticked in turn
 * up to the title. Events are then sent to the first game only, and memory, save files and loaded
 * scenes of both are compared. Finally the first is destroyed while the second keeps running.
 */
#include "content/Content.hpp"
#include "core/data/DataIOController.hpp"
#include "core/data/GameData.hpp"
#include "core/events/NavigationEvents.hpp"
#include "core/events/ProgressEvents.hpp"
#include "core/main/Main.hpp"
#include "engine/scene/Engine.hpp"
#include "platform/system/AppEnvironment.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

namespace vorlix {
namespace {

namespace fs = std::filesystem;

constexpr float DT = 0.02f;

// Returns an empty path when the folder cannot be made.
fs::path makeTempFolder(const char* tag) {
    std::string pattern = (fs::temp_directory_path() / (std::string("vorlix-") + tag + "-XXXXXX")).string();
    if (!::mkdtemp(pattern.data())) return {};
    return pattern;
}

// The whole game, as the program starts it, on its own data folder.
std::unique_ptr<Engine> startGame(const fs::path& folder, bool isIOS) {
    auto engine = std::make_unique<Engine>();
    // Data folder and platform are set before content is registered and the main scene loads, so
    // the game starts with them already in place.
    AppEnvironment& environment = AppEnvironment::Of(*engine);
    environment.SetPersistentDataPath(folder.string());
    environment.SetIsIOS(isIOS);
    content::RegisterContent(*engine);
    engine->LoadMainScene(content::MAIN_SCENE);
    return engine;
}

std::int32_t savedGems(const fs::path& folder) {
    // Stays -1 if the callback is not run. The lambda writes to this local by reference, so the
    // load has to call back before it returns.
    std::int32_t gems = -1;
    DataIOController().Load((folder / "user-data").string(),
                            [&gems](std::shared_ptr<UserData> user, bool) { gems = user->GemCount; });
    return gems;
}

// Two games in one process, stepped in turn, share nothing: not the controller, the bus, the
// data folder, the build they run as, nor the screen they show.
TEST(TwoGames, RunSideBySideInOneProcessAndShareNothing) {
    const fs::path folderA = makeTempFolder("game-a"), folderB = makeTempFolder("game-b");
    std::unique_ptr<Engine> a = startGame(folderA, false);
    std::unique_ptr<Engine> b = startGame(folderB, true);
    // 175 frames of 0.02 s are 3.5 s of game time.
    for (int frame = 0; frame < 175; ++frame) { // past the splash, onto the title
        a->Tick(DT);
        b->Tick(DT);
    }
    Main* mainA = Main::In(*a);
    Main* mainB = Main::In(*b);
    ASSERT_TRUE(mainA && mainB);
    ASSERT_NE(mainA, mainB);
    EXPECT_EQ(mainA->CurrentScene(), SceneType::Title);
    EXPECT_EQ(mainB->CurrentScene(), SceneType::Title);
    EXPECT_TRUE(AppEnvironment::Of(*a).GetCapabilities().AdvertsAvailable);
    EXPECT_FALSE(AppEnvironment::Of(*b).GetCapabilities().AdvertsAvailable);

    // Game B's count, read before any event, serves as the baseline for both games.
    const std::int32_t gemsB = mainB->Data().User().GemCount;
    ProgressEvents::Of(*a).TriggerAdjustGemCount(50);
    NavigationEvents::Of(*a).TriggerChangeScene(SceneType::Shop, false);
    a->Step(10, DT);
    b->Step(10, DT);
    EXPECT_EQ(mainA->Data().User().GemCount, gemsB + 50) << "both started from a fresh record";
    EXPECT_EQ(mainB->Data().User().GemCount, gemsB);
    EXPECT_EQ(savedGems(folderA), gemsB + 50);
    // Only inequality is asked here, because nothing in this test makes game B save its count.
    EXPECT_NE(savedGems(folderB), gemsB + 50);
    EXPECT_EQ(mainA->CurrentScene(), SceneType::Shop);
    EXPECT_NE(a->GetLoadedScene("Shop"), nullptr);
    EXPECT_EQ(mainB->CurrentScene(), SceneType::Title);
    EXPECT_EQ(b->GetLoadedScene("Shop"), nullptr);

    // One game ends; the other plays on.
    a.reset();
    // Stepping B after A is destroyed would expose anything B still shared with it.
    b->Step(10, DT);
    EXPECT_EQ(Main::In(*b), mainB);
    EXPECT_EQ(mainB->CurrentScene(), SceneType::Title);

    // The second game ends before the folders are removed, so no running game loses its data
    // folder.
    b.reset();
    fs::remove_all(folderA);
    fs::remove_all(folderB);
}

} // namespace
} // namespace vorlix

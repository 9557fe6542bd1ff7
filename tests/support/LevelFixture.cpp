/*
 * Boots a headless engine to the title screen, drives it into a level, and gives tests the current
 * screen, the live user data and the saved copy. StartGame must run first, since everything else
 * reads the engine it creates.
 */
#include "level/LevelFixture.hpp"

#include "core/events/AdEvents.hpp"
#include "core/events/NavigationEvents.hpp"
#include "core/events/ProgressEvents.hpp"
#include "core/main/GameContext.hpp"

namespace vorlix::test {

// A null provider means a scripted one is made here. Each call replaces the engine.
void LevelFixture::StartGame(bool isIOS, std::unique_ptr<AdsProvider> provider) {
    engine = std::make_unique<Engine>();
    AppEnvironment& environment = AppEnvironment::Of(*engine);
    environment.SetPersistentDataPath(folder.string());
    environment.SetIsIOS(isIOS);
    content::RegisterContent(*engine);
    if (!provider) {
        auto scripted = std::make_unique<ScriptedAdsProvider>();
        // Ownership moves to the SDK below, so this plain pointer is how tests still reach the
        // scripted provider. It is null when the caller brought its own.
        ads = scripted.get();
        provider = std::move(scripted);
    } else {
        ads = nullptr;
    }
    AdsSdk::Of(*engine).SetProvider(std::move(provider));
    // The recorder stays subscribed until the bus goes with its engine.
    ProgressEvents& progress = ProgressEvents::Of(*engine);
    progress.OnAddToTotalCount.Subscribe(&recorder, &TotalsRecorder::OnAddToTotalCount);
    progress.OnNewHighScore.Subscribe(&recorder, &TotalsRecorder::OnNewHighScore);
    progress.OnChangeCurrentLocation.Subscribe(&recorder, &TotalsRecorder::OnChangeCurrentLocation);
    AdEvents::Of(*engine).OnAdError.Subscribe(&recorder, &TotalsRecorder::OnAdError);
    Presentation::InstallHeadless(*engine);
    PhysicsWorld::Install(*engine);
    engine->LoadMainScene(content::MAIN_SCENE);
    // The context's current scene and the loaded scene are separate conditions, and both must
    // hold.
    StepUntil([this] { return Screen() == SceneType::Title && engine->GetLoadedScene("Title"); }, 10);
    ASSERT_EQ(Screen(), SceneType::Title);
}

void LevelFixture::EnterLevel() {
    NavigationEvents::Of(*engine).TriggerChangeScene(SceneType::Level, false);
    // Ready once the game controller has initialised it: the foundation stands.
    StepUntil(
        [this] {
            // The level may not be loaded yet on early steps, so null counts as not ready.
            GameObject* tower = Level() ? Level()->Find(BlockManager::TOWER_TRANSFORM_PATH) : nullptr;
            return tower && tower->ChildCount() > 0;
        },
        5);
    // Stops here on null, because the next check dereferences the level.
    ASSERT_NE(Level(), nullptr) << "the level did not load";
    ASSERT_GT(Level()->Find(BlockManager::TOWER_TRANSFORM_PATH)->ChildCount(), 0u) << "the level did not start";
}

SceneType LevelFixture::Screen() const { return GameContext::In(*engine)->CurrentScene(); }
UserData& LevelFixture::User() const { return GameContext::In(*engine)->Data().User(); }

UserData LevelFixture::Stored() const {
    UserData result;
    // The callback fills a local, so this relies on Load calling it before returning.
    DataIOController().Load(GameContext::In(*engine)->DataUrl(),
                            [&](std::shared_ptr<UserData> data, bool) { result = *data; });
    return result;
}

} // namespace vorlix::test

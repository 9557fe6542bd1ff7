/*
 * Starts a fresh engine, runs it through the splash to the title, and then lets tests switch
 * screens and compare live user data with the stored record. StartGame must come first, as the
 * accessors go through the context of its engine.
 */
#include "screens/ScreenFixture.hpp"

#include "core/events/NavigationEvents.hpp"
#include "core/main/GameContext.hpp"

namespace vorlix::test {

void ScreenFixture::StartGame(double afterTitle) {
    // Destroys the old engine before building the next. Assignment alone would construct the new
    // one while the old still lived.
    engine.reset();
    engine = std::make_unique<Engine>();
    AppEnvironment& environment = AppEnvironment::Of(*engine);
    environment.SetPersistentDataPath(folder.string());
    environment.SetIsIOS(isIOS);
    environment.SetHasStore(hasStore);
    SetUpRun(*engine);
    // Records each URL and reports success instead of opening anything.
    UrlOpener::Of(*engine).SetLauncher([this](const std::string& url) {
        opened.push_back(url);
        return true;
    });
    content::RegisterContent(*engine);
    engine->LoadMainScene(content::MAIN_SCENE);
    engine->Tick(DT);
    // Ticks at most 400 more frames. The context is tested for null first, as it may not exist
    // yet.
    for (int frame = 0; frame < 400 && (!main() || main()->CurrentScene() != SceneType::Title || !Find("TitleScene"));
         ++frame) {
        engine->Tick(DT);
    }
    ASSERT_NE(Find("TitleScene"), nullptr) << "the title follows the splash";
    engine->RunFor(afterTitle, DT);
}

void ScreenFixture::Go(SceneType scene) {
    NavigationEvents::Of(*engine).TriggerChangeScene(scene, false);
    Settle();
}

GameContext* ScreenFixture::main() const { return GameContext::In(*engine); }
GameData& ScreenFixture::data() const { return main()->Data(); }
UserData& ScreenFixture::user() const { return data().User(); }

UserData ScreenFixture::stored() const {
    UserData result;
    DataIOController().Load(main()->DataUrl(), [&](std::shared_ptr<UserData> data, bool) { result = *data; });
    return result;
}

SceneType ScreenFixture::CurrentScreen() const { return main()->CurrentScene(); }

} // namespace vorlix::test

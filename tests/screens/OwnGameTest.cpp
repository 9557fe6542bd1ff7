/*
 * Runs two complete games in one process and checks that a handler called on a screen of the older
 * one changes that game alone. Each case brings the first game to a screen, starts a second one,
 * calls the handler outside any frame and then steps both. The current scenes and the user data of
 * the two games are compared afterwards.
 */
#include "content/Content.hpp"
#include "core/data/GameData.hpp"
#include "core/data/UserData.hpp"
#include "core/events/NavigationEvents.hpp"
#include "core/main/Main.hpp"
#include "engine/scene/Engine.hpp"
#include "platform/system/AppEnvironment.hpp"
#include "screens/info/InfoScene.hpp"
#include "screens/settings/SettingsScene.hpp"
#include "screens/title/TitleScene.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace vorlix {
namespace {

namespace fs = std::filesystem;

constexpr float DT = 0.02f;

// One running game with its own engine and its own temporary data folder, so that two of them
// share no saved data.
struct Game {
    fs::path folder;
    std::unique_ptr<Engine> engine;

    Game() {
        std::string pattern = (fs::temp_directory_path() / "vorlix-own-game-XXXXXX").string();
        // mkdtemp replaces the X's in place, so it needs the string's writable buffer, and the
        // pattern holds the real path only on success.
        if (::mkdtemp(pattern.data())) folder = pattern;
        engine = std::make_unique<Engine>();
        // The data path is set before the main scene loads, so that the game starts on its own
        // folder.
        AppEnvironment::Of(*engine).SetPersistentDataPath(folder.string());
        content::RegisterContent(*engine);
        engine->LoadMainScene(content::MAIN_SCENE);
    }
    ~Game() {
        // The engine goes first, so nothing of the game is still running when its folder is
        // removed. The error code keeps a failed removal from throwing in the destructor.
        engine.reset();
        std::error_code ignored;
        fs::remove_all(folder, ignored);
    }
    Main& main() const { return *Main::In(*engine); }
    template <class Screen>
    Screen& screen(SceneType type) const {
        GameObject* root = engine->Find(std::string(ToString(type)) + "Scene");
        EXPECT_NE(root, nullptr) << ToString(type);
        return *root->GetComponent<Screen>();
    }
};

// A screen's handler called between frames, when the newest game of the process is another one,
// still reaches its own controller and bus: each game's screens act on their own game.
TEST(OwnGame, AScreenCalledBetweenFramesActsOnItsOwnGameOnly) {
    struct Case {
        const char* what;
        std::vector<SceneType> way; // opened in turn from the title before the call
        std::function<void(const Game&)> act;
        SceneType shown;
        // Tells whether the user data shows the handler's effect; null where a case has no such
        // effect to check.
        std::function<bool(const UserData&)> changed;
    };
    const Case cases[] = {
        {"the title's map button",
         {},
         [](const Game& g) { g.screen<TitleScene>(SceneType::Title).MapClicked(); },
         SceneType::Map,
         [](const UserData& u) { return u.IsMapPromptSeen; }},
        {"the title's shop button",
         {},
         [](const Game& g) { g.screen<TitleScene>(SceneType::Title).ShopClicked(); },
         SceneType::Shop,
         [](const UserData& u) { return u.IsShopPromptSeen; }},
        {"the settings' audio button",
         {SceneType::Settings},
         [](const Game& g) { g.screen<SettingsScene>(SceneType::Settings).ToggleAudioClicked(); },
         SceneType::Settings,
         [](const UserData& u) { return !u.IsAudioOn; }},
        {"the information's close button",
         {SceneType::Settings, SceneType::Info},
         [](const Game& g) { g.screen<InfoScene>(SceneType::Info).CloseClicked(); },
         SceneType::Settings,
         nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Game mine;
        // 175 frames of 0.02 s make 3.5 s.
        for (int frame = 0; frame < 175; ++frame) mine.engine->Tick(DT); // past the splash
        for (SceneType screen : c.way) {
            NavigationEvents::Of(*mine.engine).TriggerChangeScene(screen, false);
            mine.engine->Step(4, DT);
        }
        // Built after the first game has reached its screen, because a lookup of the newest game
        // would now find the wrong one.
        Game other; // the newest game from here on
        for (int frame = 0; frame < 175; ++frame) other.engine->Tick(DT);
        ASSERT_EQ(other.main().CurrentScene(), SceneType::Title);

        c.act(mine);
        mine.engine->Step(4, DT);
        // The other game is stepped too, so that a scene change sent to it by mistake would
        // complete and be noticed.
        other.engine->Step(4, DT);
        EXPECT_EQ(mine.main().CurrentScene(), c.shown);
        EXPECT_EQ(other.main().CurrentScene(), SceneType::Title);
        EXPECT_EQ(other.main().Screens().Screens().size(), 1u) << "nothing was opened in the other game";
        if (c.changed) {
            EXPECT_TRUE(c.changed(mine.main().Data().User()));
            // Both games start from empty folders, so the same predicate must still be false here.
            EXPECT_FALSE(c.changed(other.main().Data().User()));
        }
    }
}

} // namespace
} // namespace vorlix

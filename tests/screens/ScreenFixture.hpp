#pragma once

#include "content/Content.hpp"
#include "core/data/DataIOController.hpp"
#include "core/data/GameData.hpp"
#include "core/events/Event.hpp"
#include "core/types/SceneType.hpp"
#include "engine/scene/Engine.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Graphic.hpp"
#include "platform/system/AppEnvironment.hpp"
#include "platform/system/UrlOpener.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace vorlix {
class GameContext;
} // namespace vorlix

namespace vorlix::test {

/// The real main scene, splash and menu screens over a fresh data folder, stepped headless.
/// Screens are reached as a player reaches them: through their buttons, found by name.
class ScreenFixture : public ::testing::Test {
protected:
    static constexpr float DT = 0.02f;

    ScreenFixture() {
        std::string pattern = (std::filesystem::temp_directory_path() / "vorlix-screens-XXXXXX").string();
        if (::mkdtemp(pattern.data())) folder = pattern;
    }

    ~ScreenFixture() override {
        engine.reset();
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }

    /// Writes the user-data file a returning player would have.
    void StoreUserData(const UserData& record) const {
        ASSERT_TRUE(DataIOController().Save(folder.string() + "/user-data", record));
    }

    /// Starts the game (a new run of the app) and waits for the splash to end, `afterTitle`
    /// seconds into the first title.
    void StartGame(double afterTitle = 0.1);

    /// What a test adds to each run's engine before the game starts in it.
    virtual void SetUpRun(Engine&) {}

    /// Lets scene changes requested now complete.
    void Settle() { engine->Step(5, DT); }

    /// Presses the button named `name` as a player would (only a shown, interactable one),
    /// without stepping: what the press changed is still in place.
    void Press(const std::string& name) {
        GameObject* object = Find(name);
        ASSERT_NE(object, nullptr) << name << " is not shown";
        auto* button = object->GetComponent<Button>();
        ASSERT_NE(button, nullptr) << name << " is no button";
        ASSERT_TRUE(button->IsPressable()) << name << " cannot be pressed";
        button->Click();
    }
    void Click(const std::string& name) {
        Press(name);
        Settle();
    }

    /// Goes to a screen the way its buttons would, and waits for it.
    void Go(SceneType scene);

    /// The first shown (active) object of that name in the loaded scenes.
    GameObject* Find(const std::string& name) const { return engine->Find(name); }
    bool Shown(const std::string& name) const { return Find(name) != nullptr; }
    template <class T>
    T* Get(const std::string& name) const {
        GameObject* object = Find(name);
        return object ? object->GetComponent<T>() : nullptr;
    }
    std::string TextOf(const std::string& name) const {
        auto* text = Get<Text>(name);
        return text ? text->GetText() : "<no text " + name + ">";
    }

    GameContext* main() const;
    /// The configuration and live user data of the running game.
    GameData& data() const;
    UserData& user() const;
    /// The user data as the file on disk holds it.
    UserData stored() const;
    SceneType CurrentScreen() const;

    std::filesystem::path folder;
    /// How the next StartGame's run is set up: as the iOS build, with an app store.
    bool isIOS = false;
    bool hasStore = false;
    std::unique_ptr<Engine> engine;
    std::vector<std::string> opened;
};

/// A handler object for one event of the bus that counts raises; unsubscribes when it goes.
template <class... Args>
class EventProbe {
public:
    using Check = std::function<void(Args...)>;
    EventProbe(Event<Args...>& event, Check onRaise = {}) : target(&event), check(std::move(onRaise)) {
        target->Subscribe(this, &EventProbe::Raised);
    }
    ~EventProbe() { target->Unsubscribe(this, &EventProbe::Raised); }
    EventProbe(const EventProbe&) = delete;
    EventProbe& operator=(const EventProbe&) = delete;

    void Raised(Args... args) {
        ++count;
        if (check) check(args...);
    }
    int count = 0;

private:
    Event<Args...>* target;
    Check check;
};

} // namespace vorlix::test

/*
 * Drives SceneController through loads and unloads of one sub-scene and counts its completion
 * callbacks. The fixture registers a builder that creates a single object, so finding that object
 * proves the scene was built. The tests vary the engine's load mode and step frames by hand to pin
 * down when a callback arrives and when none does.
 */
#include "core/main/SceneController.hpp"
#include "support/EngineFixture.hpp"

#include <gtest/gtest.h>

namespace vorlix {
namespace {

class SceneControllerTest : public test::EngineFixture {
protected:
    SceneControllerTest() {
        engine->RegisterScene("Map", [](Scene& scene) { scene.CreateObject("MapScene"); });
    }
    SceneController& controller = CreateObject("Main").AddComponent<SceneController>();
    int calls = 0;
    SceneController::Callback count() {
        return [this](bool isComplete) {
            EXPECT_TRUE(isComplete);
            ++calls;
        };
    }
};

TEST_F(SceneControllerTest, LoadThatFinishesWithinTheRequestCallsBackBeforeReturning) {
    engine->SetLoadMode(SceneLoadMode::Immediate);
    controller.LoadSubScene(SceneType::Map, count());
    EXPECT_EQ(calls, 1);
    EXPECT_NE(engine->Find("MapScene"), nullptr);
    controller.UnloadSubScene(SceneType::Map, count());
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(engine->GetLoadedScene("Map"), nullptr);
}

TEST_F(SceneControllerTest, LoadAtTheEndOfTheFrameCallsBackOnceOnALaterFrame) {
    controller.LoadSubScene(SceneType::Map, count());
    EXPECT_EQ(calls, 0);
    // One frame is enough for the scene to be loaded, but the callback is checked only three
    // frames later, so its exact frame stays open.
    Step(1);
    EXPECT_NE(engine->GetLoadedScene("Map"), nullptr);
    Step(3);
    EXPECT_EQ(calls, 1);
    controller.UnloadSubScene(SceneType::Map, count());
    Step(3);
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(engine->GetLoadedScene("Map"), nullptr);
}

TEST_F(SceneControllerTest, UnloadOfASceneNotLoadedAndLoadOfAnUnknownOneNeverCallBack) {
    controller.UnloadSubScene(SceneType::Map, count());
    controller.LoadSubScene(SceneType::Reward, count());
    Step(5);
    EXPECT_EQ(calls, 0);
}

} // namespace
} // namespace vorlix

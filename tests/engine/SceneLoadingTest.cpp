/*
 * Checks scene loading and unloading through the operation objects the engine returns, in both
 * load modes. The fixture registers a small scene whose one object logs its life-cycle calls; the
 * tests request a load or unload, step the engine where needed and compare the operation, the
 * object lookup and the log. A refused request gives a null operation.
 */
#include "support/EngineFixture.hpp"

#include <gmock/gmock.h>

using namespace vorlix;
using namespace vorlix::test;
using ::testing::ElementsAre;

namespace {
class SceneLoading : public EngineFixture {
protected:
    SceneLoading() {
        engine->RegisterScene("Sub", [this](Scene& scene) {
            scene.CreateObject("SubScene").AddComponent<RecordingComponent>(log);
        });
    }
    // The engine belongs to the base class and would outlive the log, yet tearing it down can
    // still write OnDestroy lines there. It has to go first.
    ~SceneLoading() override { engine.reset(); }
    std::vector<std::string> log;
};
} // namespace

TEST_F(SceneLoading, NextFrameLoadCompletesOnALaterPoll) {
    auto op = engine->LoadSceneAsync("Sub");
    ASSERT_TRUE(op);
    EXPECT_FALSE(op->IsDone());
    EXPECT_EQ(engine->Find("SubScene"), nullptr);
    Step(1);
    EXPECT_TRUE(op->IsDone());
    EXPECT_NE(engine->Find("SubScene"), nullptr);
    EXPECT_NE(engine->GetLoadedScene("Sub"), nullptr);

    auto unload = engine->UnloadSceneAsync("Sub");
    ASSERT_TRUE(unload);
    EXPECT_FALSE(unload->IsDone());
    EXPECT_EQ(engine->Find("SubScene"), nullptr) << "an unloading scene is not searched";
    EXPECT_EQ(engine->UnloadSceneAsync("Sub"), nullptr) << "a second unload comes to nothing";
    Step(1);
    EXPECT_TRUE(unload->IsDone());
    EXPECT_EQ(log.back(), "SubScene:OnDestroy");
}

TEST_F(SceneLoading, ImmediateModeFinishesInsideTheRequest) {
    engine->SetLoadMode(SceneLoadMode::Immediate);
    auto op = engine->LoadSceneAsync("Sub");
    ASSERT_TRUE(op);
    EXPECT_TRUE(op->IsDone());
    EXPECT_THAT(log, ElementsAre("SubScene:Awake", "SubScene:OnEnable"));
    auto unload = engine->UnloadSceneAsync("Sub");
    EXPECT_TRUE(unload->IsDone());
    EXPECT_EQ(engine->Find("SubScene"), nullptr);
    Step(1);
    EXPECT_EQ(log.back(), "SubScene:OnDestroy") << "objects still go at the end of the frame";
}

TEST_F(SceneLoading, UnknownScenesAndTheMainSceneAreRefused) {
    EXPECT_EQ(engine->LoadSceneAsync("Nowhere"), nullptr);
    EXPECT_EQ(engine->UnloadSceneAsync("Nowhere"), nullptr);
    EXPECT_EQ(engine->UnloadSceneAsync("TestMain"), nullptr);
}

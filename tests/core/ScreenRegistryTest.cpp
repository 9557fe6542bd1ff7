/*
 * Checks how ScreenRegistry ties a screen type and its setup to a sub-scene. Loading a registered
 * screen hands the setup a root object named after the scene type, and a setup that leaves the
 * screen component off is logged at that moment. Mismatches looks over the registered scenes
 * instead and returns an empty text when it has nothing to report.
 */
#include "core/scenes/ScreenRegistry.hpp"

#include "engine/testing/LogCapture.hpp"
#include "support/EngineFixture.hpp"

#include <gtest/gtest.h>

namespace vorlix {
namespace {

// Empty on purpose of the tests: they ask only whether a component of the registered type is on
// the root.
class ShopStub : public VorlixScene {};

class ScreenRegistryTest : public test::EngineFixture {
protected:
    // With immediate loading the setup has run by the time LoadSceneAsync returns, so the tests
    // look for the root or the log line without stepping a frame.
    ScreenRegistryTest() { engine->SetLoadMode(SceneLoadMode::Immediate); }
};

TEST_F(ScreenRegistryTest, TheSubSceneAndItsRootAreNamedAfterTheTypeAndTheSetupFillsThatRoot) {
    GameObject* filled = nullptr;
    ScreenRegistry::Register<ShopStub>(*engine, SceneType::Shop, [&filled](Scene&, GameObject& root) {
        root.AddComponent<ShopStub>();
        // Keeps the address the setup was given, to show below that it is the very object found
        // under the name ShopScene.
        filled = &root;
    });
    EXPECT_EQ(ScreenRegistry::Mismatches(*engine), "");
    ASSERT_NE(engine->LoadSceneAsync("Shop"), nullptr);
    GameObject* root = engine->Find("ShopScene");
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root, filled);
    EXPECT_NE(root->GetComponent<ShopStub>(), nullptr);
}

TEST_F(ScreenRegistryTest, ASetupThatPutsNoScreenOnTheRootSaysSoWhenBuilt) {
    ScreenRegistry::Register<ShopStub>(*engine, SceneType::Shop,
                                       [](Scene&, GameObject& root) { root.CreateChild("Canvas"); });
    // Must exist before the load, because the message is logged while the scene is being built.
    LogCapture log;
    engine->LoadSceneAsync("Shop");
    EXPECT_TRUE(
        log.Contains("the setup of the Shop screen put no screen component of the registered kind on ShopScene"));
}

TEST_F(ScreenRegistryTest, ScenesNotNamedAfterAScreenAreNoneOfItsConcern) {
    engine->RegisterScene("Titles", [](Scene&) {});
    engine->RegisterScene("None", [](Scene&) {});
    EXPECT_EQ(ScreenRegistry::Mismatches(*engine), "") << "the fixture's own main scene, a near name and None";
}

// A layer's own screen is a screen like the game's: its name, once registered as a screen, may
// not be taken over by a plain scene.
TEST_F(ScreenRegistryTest, ALayersOwnScreenTakenOverByAPlainSceneIsReported) {
    constexpr SceneType credits{"Credits"};
    ScreenRegistry::Register<ShopStub>(*engine, credits,
                                       [](Scene&, GameObject& root) { root.AddComponent<ShopStub>(); });
    // Empty before the plain registration, so the report further down is due to that registration
    // and not to the new screen name.
    EXPECT_EQ(ScreenRegistry::Mismatches(*engine), "");
    engine->RegisterScene("Credits", [](Scene&) {});
    EXPECT_EQ(ScreenRegistry::Mismatches(*engine),
              "the scene 'Credits' is a screen's but was not registered as one, so its root object need not be "
              "CreditsScene: register it with ScreenRegistry::Register<TheScreen>(engine, SceneType::Credits, setup)");
}

} // namespace
} // namespace vorlix

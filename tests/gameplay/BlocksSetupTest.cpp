/*
 * Checks the block and foundation templates against the block types named in the game data. The
 * fixture registers the templates, then each test loads the configuration, builds a template path
 * from each type and instantiates it in the main scene. No frame is stepped, so the checks see the
 * objects exactly as the templates leave them.
 */
#include "content/BlocksSetup.hpp"
#include "content/Setups.hpp"
#include "core/data/GameJSON.hpp"
#include "core/timer/Timer.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "engine/render/MeshRenderer.hpp"
#include "gameplay/blocks/Block.hpp"
#include "gameplay/blocks/PlaneMotion.hpp"
#include "gameplay/motion/LerpUtils.hpp"
#include "support/EngineFixture.hpp"

#include <set>
#include <string>
#include <variant>

using namespace vorlix;
using namespace vorlix::test;

namespace {

class BlocksSetupTest : public EngineFixture {
protected:
    BlocksSetupTest() { content::RegisterBlocks(*engine); }

    // Returns one entry per location in file order and keeps duplicates. A failed load gives an
    // empty list and marks the test as failed.
    static std::vector<std::string> ConfiguredBlockTypes() {
        const GameJSONResult result = LoadGameJSON("data/game");
        // ADD_FAILURE lets the function carry on and return; the fatal FAIL can only be used in
        // functions returning void.
        if (!result) ADD_FAILURE() << result.Error();
        std::vector<std::string> types;
        if (result) {
            const GameJSON* json = &*result;
            for (const auto& location : json->locations) types.push_back(location.blockType);
        }
        return types;
    }
};

} // namespace

TEST_F(BlocksSetupTest, EveryConfiguredBlockTypeHasABlockThatSlidesHeldAndFallsFree) {
    const auto types = ConfiguredBlockTypes();
    // Without this an empty list would skip the loop and compare 0 with 0 at the end.
    ASSERT_FALSE(types.empty());
    std::set<std::string> seen;
    for (const std::string& type : types) {
        // Adds the type to every failure message raised in this pass of the loop.
        SCOPED_TRACE(type);
        const std::string path = std::string(Block::TEMPLATE_PATH_PREFIX) + type;
        ASSERT_TRUE(engine->HasTemplate(path));
        GameObject* root = engine->Instantiate(path, MainScene());
        ASSERT_NE(root, nullptr);
        auto* block = root->GetComponent<Block>();
        ASSERT_NE(block, nullptr);
        EXPECT_NE(root->GetComponent<PlaneMotion>(), nullptr);
        EXPECT_NE(root->GetComponent<Timer>(), nullptr);
        EXPECT_NE(root->GetComponent<LerpUtils>(), nullptr);
        const auto* rb = root->GetComponent<Rigidbody>();
        ASSERT_NE(rb, nullptr);
        // The body is dynamic but held by its constraints, with gravity off; Fall later lifts the
        // constraints and switches gravity on.
        EXPECT_FALSE(rb->IsKinematic);
        EXPECT_FALSE(rb->UseGravity);
        EXPECT_EQ(rb->Constraints, static_cast<std::uint32_t>(FreezeAll)) << "held until it falls";
        const auto* collider = root->GetComponent<BoxCollider>();
        ASSERT_NE(collider, nullptr);
        EXPECT_EQ(collider->Size, Vector3(200, 21, 200));

        ASSERT_NE(block->Model, nullptr);
        EXPECT_EQ(block->Model->Parent(), root);
        EXPECT_EQ(block->Model->Name(), "Model");
        const auto* mesh = block->Model->GetComponent<MeshRenderer>();
        ASSERT_NE(mesh, nullptr);
        EXPECT_EQ(mesh->GetLocalBounds().size, Vector3(200, 21, 200)) << "200 wide on x and z, one step high";
        EXPECT_EQ(block->ModelScale(), Vector3(1, 1, 1));
        const Color c = mesh->material.color;
        seen.insert(std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b));
    }
    // The set drops repeated colours, so the counts match only if all differ: three types sharing
    // two colours would give 2 against 3. Two locations with the same type would fail here too.
    EXPECT_EQ(seen.size(), types.size()) << "each location has its own block colour";
}

TEST_F(BlocksSetupTest, EveryFoundationIsATallerPlinthTopFlushWithABlock) {
    for (const std::string& type : ConfiguredBlockTypes()) {
        SCOPED_TRACE(type);
        const std::string path = std::string(Block::TEMPLATE_PATH_PREFIX) + type + "-foundation";
        ASSERT_TRUE(engine->HasTemplate(path));
        GameObject* root = engine->Instantiate(path, MainScene());
        ASSERT_NE(root, nullptr);
        // TowerFixture finds the foundation among the tower's children by this name.
        EXPECT_EQ(root->Name(), type + "-foundation");
        const auto* rb = root->GetComponent<Rigidbody>();
        ASSERT_NE(rb, nullptr);
        EXPECT_TRUE(rb->IsKinematic) << "it never moves under physics";
        const auto* collider = root->GetComponent<BoxCollider>();
        ASSERT_NE(collider, nullptr);
        const GameObject* model = root->Find("Model");
        ASSERT_NE(model, nullptr);
        const auto* mesh = model->GetComponent<MeshRenderer>();
        ASSERT_NE(mesh, nullptr);
        const Bounds bounds = mesh->GetLocalBounds();
        EXPECT_GT(bounds.size.y, content::BLOCK_HEIGHT);
        // A block's origin is at its centre, so its top is half of BLOCK_HEIGHT up. Having the
        // same top but more height, the foundation can only extend further down.
        EXPECT_FLOAT_EQ(bounds.Max().y, content::BLOCK_HEIGHT * 0.5f) << "its top is a block's top";
        EXPECT_EQ(bounds.size.x, 200.0f);
        // The collider's centre must sit below the origin to match. With a block height of 21, a
        // box 121 tall would need its centre at -50, as -50 + 60.5 = 10.5.
        EXPECT_FLOAT_EQ(collider->Center.Get().y + collider->Size.Get().y * 0.5f, content::BLOCK_HEIGHT * 0.5f);
        // Equal heights and equal tops together make the collider and the mesh cover the same
        // vertical range.
        EXPECT_EQ(collider->Size, bounds.size);
    }
}

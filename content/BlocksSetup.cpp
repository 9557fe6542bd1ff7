#include "content/BlocksSetup.hpp"

#include "content/Setups.hpp"
#include "core/timer/Timer.hpp"
#include "gameplay/blocks/Block.hpp"
#include "gameplay/blocks/BlockShade.hpp"
#include "gameplay/blocks/PlaneMotion.hpp"
#include "gameplay/motion/LerpUtils.hpp"
#include "platform/physics/Rigidbody.hpp"
#include "platform/render/MeshRenderer.hpp"
#include "platform/scene/Engine.hpp"

#include <string>

namespace vorlix::content {

namespace {

// Saturated, well-lit block colours, each chosen to stand out against its location's sky.
struct BlockLook {
    std::string_view type;
    Color color;
    float emission;
};

constexpr Color rgb(int hex) {
    return Color{static_cast<float>((hex >> 16) & 0xFF) / 255.0f, static_cast<float>((hex >> 8) & 0xFF) / 255.0f,
                 static_cast<float>(hex & 0xFF) / 255.0f, 1.0f};
}

constexpr BlockLook LOOKS[] = {
    {"stone", rgb(0xD9A066), 0.0f},     // warm stone against a pale blue meadow sky
    {"sandstone", rgb(0xC8612F), 0.0f}, // deep sandstone red against apricot and pale yellow
    {"wood", rgb(0x23A38F), 0.0f},      // harbour-painted teal against dusk violet and peach
    {"moss", rgb(0x79B530), 0.0f},      // moss-green stone against misty teal
    {"ice", rgb(0x3DB8F5), 0.15f},      // glacier blue against cold blue and white
    {"coral", rgb(0xFF6B57), 0.0f},     // coral against deep turquoise water
    {"glass", rgb(0x6FE3FF), 0.35f},    // glowing glass against a navy night
};

// The foundation is the same material a shade darker.
constexpr float FOUNDATION_SHADE = 0.78f;
// Landed blocks rest on their neighbours; pieces slide off edges rather than sticking to them.
constexpr float BLOCK_FRICTION = 0.5f;
constexpr float BLOCK_RESTITUTION = 0.05f;
constexpr float BLOCK_MASS = 1.0f;

Color darker(Color c, float factor) { return Color{c.r * factor, c.g * factor, c.b * factor, c.a}; }

void buildBlock(GameObject& root, const BlockLook& look) {
    auto& block = root.AddComponent<Block>();
    root.AddComponent<PlaneMotion>();
    root.AddComponent<Timer>();
    root.AddComponent<LerpUtils>();
    auto& body = root.AddComponent<Rigidbody>();
    body.Mass = BLOCK_MASS;
    body.IsKinematic = false;
    body.UseGravity = false;
    body.Constraints = FreezeAll; // held on its track until it falls
    body.DetectionMode = CollisionDetectionMode::Continuous;
    auto& collider = root.AddComponent<BoxCollider>();
    collider.Size = Vector3(BLOCK_WIDTH, BLOCK_HEIGHT, BLOCK_WIDTH);
    collider.Friction = BLOCK_FRICTION;
    collider.Restitution = BLOCK_RESTITUTION;
    auto& shade = root.AddComponent<BlockShade>();
    shade.BaseColor = look.color;

    GameObject& model = root.CreateChild("Model");
    auto& mesh = model.AddComponent<MeshRenderer>();
    mesh.Size = Vector3(BLOCK_WIDTH, BLOCK_HEIGHT, BLOCK_WIDTH);
    mesh.material.color = look.color;
    mesh.material.emission = look.emission;
    block.Model = &model;
}

void buildFoundation(GameObject& root, const BlockLook& look) {
    // Its top face is where a block's top face would be; the rest reaches down.
    const Vector3 size(BLOCK_WIDTH, FOUNDATION_HEIGHT, BLOCK_WIDTH);
    const Vector3 centre(0, -(FOUNDATION_HEIGHT - BLOCK_HEIGHT) * 0.5f, 0);
    auto& body = root.AddComponent<Rigidbody>();
    body.IsKinematic = true;
    body.UseGravity = false;
    body.Constraints = FreezeAll;
    auto& collider = root.AddComponent<BoxCollider>();
    collider.Size = size;
    collider.Center = centre;
    collider.Friction = BLOCK_FRICTION;
    collider.Restitution = BLOCK_RESTITUTION;

    GameObject& model = root.CreateChild("Model");
    auto& mesh = model.AddComponent<MeshRenderer>();
    mesh.Size = size;
    mesh.Center = centre;
    mesh.material.color = darker(look.color, FOUNDATION_SHADE);
    mesh.material.emission = look.emission;
}

} // namespace

void RegisterBlocks() {
    for (const BlockLook& look : LOOKS) {
        const std::string path = std::string(Block::TEMPLATE_PATH_PREFIX) + std::string(look.type);
        Engine::RegisterTemplate(path, [look](GameObject& root) { buildBlock(root, look); });
        Engine::RegisterTemplate(path + "-foundation", [look](GameObject& root) { buildFoundation(root, look); });
    }
}

} // namespace vorlix::content

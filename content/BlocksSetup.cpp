#include "content/BlocksSetup.hpp"

#include "content/Setups.hpp"
#include "core/timer/Timer.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "engine/pictures/Picture.hpp"
#include "engine/render/MeshRenderer.hpp"
#include "engine/scene/Engine.hpp"
#include "gameplay/blocks/Block.hpp"
#include "gameplay/blocks/BlockShade.hpp"
#include "gameplay/blocks/PlaneMotion.hpp"
#include "gameplay/motion/LerpUtils.hpp"

#include <string>

namespace vorlix::content {

namespace {

// Saturated block colours, each chosen to stand out against its location's sky, and the
// material each one is made of: a grain of our own generator ("3d/blocks/<type>-surface")
// laid over every face, ice and glass see-through with bright edges.
struct BlockLook {
    std::string_view type;
    Color color;
    Material::Surface surface;
    float emission;
};

constexpr Color rgba(int hex, float alpha = 1.0f) {
    return Color{static_cast<float>((hex >> 16) & 0xFF) / 255.0f, static_cast<float>((hex >> 8) & 0xFF) / 255.0f,
                 static_cast<float>(hex & 0xFF) / 255.0f, alpha};
}

constexpr BlockLook LOOKS[] = {
    {"stone", rgba(0xE8B27A), Material::Surface::Lit, 0.0f},     // warm stone against a pale blue meadow sky
    {"sandstone", rgba(0xD86E3A), Material::Surface::Lit, 0.0f}, // red sandstone against apricot and pale yellow
    {"wood", rgba(0x2CB8A0), Material::Surface::Lit, 0.0f},      // harbour-painted teal against dusk violet and peach
    {"moss", rgba(0x8CC63C), Material::Surface::Lit, 0.0f},      // moss-green stone against misty teal
    {"ice", rgba(0x8AD8FF, 0.86f), Material::Surface::Glass, 0.0f},   // glacier ice against cold blue and white
    {"coral", rgba(0xFF7C64), Material::Surface::Lit, 0.0f},          // coral against deep turquoise water
    {"glass", rgba(0x8FEBFF, 0.62f), Material::Surface::Glass, 0.0f}, // clear glass against a navy night
};

// One repeat of a material's grain spans a full block's width.
constexpr float GRAIN_PER_UNIT = 1.0f / BLOCK_WIDTH;
// The foundation is the same material a shade darker, on a broader foot darker still.
constexpr float FOUNDATION_SHADE = 0.86f;
constexpr float FOOT_SHADE = 0.74f;
constexpr float FOOT_OVERHANG = 14.0f;
constexpr float FOOT_HEIGHT = 16.0f;
// Landed blocks rest on their neighbours; pieces slide off edges rather than sticking to them.
constexpr float BLOCK_FRICTION = 0.5f;
constexpr float BLOCK_RESTITUTION = 0.05f;
constexpr float BLOCK_MASS = 1.0f;

Color darker(Color c, float factor) { return Color{c.r * factor, c.g * factor, c.b * factor, c.a}; }

Material materialOf(Engine& engine, const BlockLook& look) {
    Material material;
    material.color = look.color;
    material.emission = look.emission;
    material.surface = look.surface;
    material.texture = Picture::Load(engine,
                                     std::string(Block::TEMPLATE_PATH_PREFIX) + std::string(look.type) + "-surface");
    material.worldMapped = true;
    material.textureScale = {GRAIN_PER_UNIT, GRAIN_PER_UNIT};
    return material;
}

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
    mesh.material = materialOf(root.GetEngine(), look);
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
    mesh.material = materialOf(root.GetEngine(), look);
    mesh.material.color = darker(look.color, FOUNDATION_SHADE);

    // A broader step under it, darker still: the plinth stands on a foot of its own, a
    // finished base rather than a column cut off in the air.
    GameObject& foot = root.CreateChild("Foot");
    auto& footMesh = foot.AddComponent<MeshRenderer>();
    footMesh.Size = Vector3(BLOCK_WIDTH + 2 * FOOT_OVERHANG, FOOT_HEIGHT, BLOCK_WIDTH + 2 * FOOT_OVERHANG);
    footMesh.Center = Vector3(0, BLOCK_HEIGHT * 0.5f - FOUNDATION_HEIGHT - FOOT_HEIGHT * 0.5f, 0);
    footMesh.material = materialOf(root.GetEngine(), look);
    footMesh.material.color = darker(look.color, FOOT_SHADE);
}

} // namespace

void RegisterBlocks(Engine& engine) {
    for (const BlockLook& look : LOOKS) {
        engine.RegisterTemplate(BlockTemplatePath::Block(look.type),
                                [look](GameObject& root) { buildBlock(root, look); });
        engine.RegisterTemplate(BlockTemplatePath::Foundation(look.type),
                                [look](GameObject& root) { buildFoundation(root, look); });
    }
}

} // namespace vorlix::content

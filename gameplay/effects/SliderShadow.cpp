/*
 * Keeps one flat dark box on the tower's top face, under the sliding block. Awake makes it once,
 * hidden, and LateUpdate moves, resizes, shows or hides that same box from the bounds of the
 * slider and the top block. World has to be set before Awake, the one place the box is made;
 * without it the queries answer false and zero vectors.
 */
#include "gameplay/effects/SliderShadow.hpp"

#include "engine/render/MeshRenderer.hpp"
#include "gameplay/blocks/Block.hpp"
#include "gameplay/tower/BlockManager.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

namespace vorlix {

namespace {
// Just above the top face: never fighting with it, never seen from below.
constexpr float LIFT = 0.4f;
constexpr float THICKNESS = 0.5f;

// The world bounds of an object's model (the mesh in it or below it).
bool boundsOf(const GameObject& object, Bounds& out) {
    std::vector<MeshRenderer*> meshes;
    object.GetComponentsInChildren(meshes);
    if (meshes.empty()) return false;
    out = meshes.front()->GetBounds();
    return true;
}
} // namespace

void SliderShadow::Awake() {
    blockManager = GetComponent<BlockManager>();
    if (!World) return;
    shadow = &World->CreateChild("SliderShadow");
    mesh = &shadow->AddComponent<MeshRenderer>();
    mesh->material.surface = Material::Surface::Shadow;
    mesh->material.color = {0.02f, 0.02f, 0.06f, DARKNESS};
    shadow->SetActive(false);
}

bool SliderShadow::IsShown() const { return shadow && shadow->ActiveSelf(); }

Vector3 SliderShadow::Centre() const { return shadow ? shadow->transform().Position() : Vector3(0, 0, 0); }

Vector3 SliderShadow::Size() const { return mesh ? mesh->Size : Vector3(0, 0, 0); }

void SliderShadow::LateUpdate() {
    if (!shadow || !blockManager) return;
    const Block* slider = blockManager->SlidingBlock();
    const GameObject* top = blockManager->TopBlock();
    Bounds caster, surface;
    if (!slider || !top || !boundsOf(slider->gameObject(), caster) || !boundsOf(*top, surface)) {
        shadow->SetActive(false);
        return;
    }
    Vector2 along(LightDirection.x, LightDirection.z);
    const float length = std::hypot(along.x, along.y);
    // The push is equally long however steep the light is; light falling straight down has no
    // horizontal direction, so the check keeps it from dividing by zero.
    along = length > 1e-4f ? along / length * LIGHT_SHIFT : Vector2(0, 0);
    // The caster's footprint, grown by the softness and pushed by the light, kept to the top.
    const float x0 = std::max(caster.Min().x - SOFTNESS + along.x, surface.Min().x);
    const float x1 = std::min(caster.Max().x + SOFTNESS + along.x, surface.Max().x);
    const float z0 = std::max(caster.Min().z - SOFTNESS + along.y, surface.Min().z);
    const float z1 = std::min(caster.Max().z + SOFTNESS + along.y, surface.Max().z);
    // A slider from x 50 to 150 over a top from 0 to 100, with no push, gives 26 to 100, so 74
    // wide. One from 130 to 230 gives 106 to 100: a negative width means no overlap and hides the
    // box too.
    if (x1 - x0 < 1 || z1 - z0 < 1) {
        shadow->SetActive(false);
        return;
    }
    shadow->SetActive(true);
    shadow->transform().SetPosition({(x0 + x1) * 0.5f, surface.Max().y + LIFT, (z0 + z1) * 0.5f});
    mesh->Size = {x1 - x0, THICKNESS, z1 - z0};
}

} // namespace vorlix

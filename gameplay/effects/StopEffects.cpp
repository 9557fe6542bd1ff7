/*
 * Plays short effects for each judged stop out of fixed pools of boxes. OnStop picks the effect by
 * the kind of outcome and starts it by filling idle slots; Update then ages, moves and fades
 * whatever is running. An age below zero marks a slot as idle, and this is the one sign by which
 * slots are taken and given back. Rings and glows store offsets from the landed block and read its
 * position again each frame, so they move with it and end early if it goes away; crumbs fly free
 * once started.
 */
#include "gameplay/effects/StopEffects.hpp"

#include "engine/render/MeshRenderer.hpp"
#include "engine/scene/Engine.hpp"
#include "gameplay/camera/TowerFraming.hpp"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>
#include <tuple>

namespace vorlix {

namespace {
// A ripple's line: thin, a little above the top so it never fights with it; it thickens as
// the run grows.
constexpr float RING_THICKNESS = 5.0f;
constexpr float RING_THICKENING = 1.6f;
constexpr float RING_HEIGHT = 1.5f;
constexpr float RING_LIFT = 0.75f;
constexpr float CRUMB_SIDE = 16.0f;
constexpr float CRUMB_GRAVITY = -900.0f;
// Crumbs are the block's own colour, a little lighter, as dust in the light.
constexpr float CRUMB_LIGHTEN = 0.2f;
// The flash of a matched top starts this strong and lies this far above the face.
constexpr float FLASH_ALPHA = 0.7f;
constexpr float FLASH_HEIGHT = 1.0f;
// The spark line where the blade fell: warm white, thin, along the top edge of the cut face.
constexpr Color SPARK_COLOUR{1.0f, 0.98f, 0.88f, 1};
constexpr float SPARK_THICKNESS = 8.0f;
constexpr float SPARK_HEIGHT = 4.0f;
// Fast at first, then settling: half the time already covers 0.875 of the way.
float easeOut(float u) { return 1 - (1 - u) * (1 - u) * (1 - u); }

// A repeatable spread for the crumbs: the same stop always puffs the same way.
float spread(unsigned seed) {
    // Unsigned arithmetic wraps around, which the mixing relies on; a signed seed would overflow.
    // The result lies between 0 and 1.
    seed = seed * 747796405u + 2891336453u;
    seed = ((seed >> ((seed >> 28u) + 4u)) ^ seed) * 277803737u;
    return static_cast<float>((seed >> 22u) ^ seed) / 4294967295.0f;
}

Color colourOf(const GameObject& block) {
    std::vector<MeshRenderer*> meshes;
    block.GetComponentsInChildren(meshes);
    if (meshes.empty()) return Color::White();
    const MeshRenderer& mesh = *meshes.front();
    // The first entry of the material list wins over the single material; a block without a mesh
    // counts as white.
    return mesh.Materials.empty() ? mesh.material.color : mesh.Materials.front().color;
}
} // namespace

// Integer division adds a ring at every second match: streaks 1 and 2 give one, 3 and 4 give two,
// 5 gives three, and the clamp holds it there. A streak of 0 still gives one.
int StopEffects::RingsFor(int streak) { return std::clamp(1 + (streak - 1) / 2, 1, MAX_RINGS); }

float StopEffects::ReachFor(int streak) {
    // The streak stops counting at CHIME_STEPS, so the spread stops growing there; a streak of 1
    // gives 0.17.
    const int steps = std::clamp(streak, 1, BlockManager::CHIME_STEPS);
    return 0.12f + 0.05f * static_cast<float>(steps);
}

// CHIME_STEPS has to be above 1, since the climb is divided by one less than it.
float StopEffects::StrengthFor(int streak) {
    const int steps = std::clamp(streak, 1, BlockManager::CHIME_STEPS);
    // From about half to full as the run climbs with the chime.
    return 0.55f + 0.45f * static_cast<float>(steps - 1) / static_cast<float>(BlockManager::CHIME_STEPS - 1);
}

void StopEffects::Awake() { build(); }

void StopEffects::build() {
    // The flag is set only once there is a World, so a World that arrives after Awake is still
    // picked up by the build call in OnStop.
    if (built || !World) return;
    built = true;
    GameObject& root = World->CreateChild("Effects");
    // Each renderer gets its own copy of this material, so every ring and glow can fade its alpha
    // without touching the others.
    Material line;
    line.color = Color::White();
    line.emission = 1;
    for (size_t i = 0; i < rings.size(); ++i) {
        Ring& ring = rings[i];
        ring.object = &root.CreateChild("Ripple" + std::to_string(i));
        for (size_t e = 0; e < ring.edges.size(); ++e) {
            GameObject& edge = ring.object->CreateChild("Edge" + std::to_string(e));
            ring.edges[e] = &edge.AddComponent<MeshRenderer>();
            ring.edges[e]->material = line;
        }
        ring.object->SetActive(false);
    }
    for (size_t i = 0; i < crumbs.size(); ++i) {
        Crumb& crumb = crumbs[i];
        crumb.object = &root.CreateChild("Crumb" + std::to_string(i));
        crumb.mesh = &crumb.object->AddComponent<MeshRenderer>();
        crumb.object->SetActive(false);
    }
    for (auto [glow, name, colour] : {std::tuple{&flash, "Flash", Color::White()}, {&spark, "Spark", SPARK_COLOUR}}) {
        glow->object = &root.CreateChild(name);
        glow->mesh = &glow->object->AddComponent<MeshRenderer>();
        glow->mesh->material = line;
        glow->mesh->material.color = colour;
        glow->object->SetActive(false);
    }
}

void StopEffects::OnStop(const BlockManager::StopOutcome& outcome) {
    build();
    switch (outcome.kind) {
    case BlockManager::StopOutcome::Kind::Match:
        flashTop(outcome);
        ripple(outcome);
        break;
    case BlockManager::StopOutcome::Kind::Cut:
        sparkCut(outcome);
        puff(outcome);
        break;
    case BlockManager::StopOutcome::Kind::Miss:
        if (Framing) Framing->Shake(SHAKE_AMPLITUDE, SHAKE_SECONDS);
        break;
    }
}

void StopEffects::ripple(const BlockManager::StopOutcome& outcome) {
    if (!outcome.landed) return;
    const int count = RingsFor(outcome.streak);
    const float reach = ReachFor(outcome.streak);
    const float strength = StrengthFor(outcome.streak);
    // The line gains 1.6 for each match after the first: 5 at a streak of 1, 8.2 at 3.
    const float thickness = RING_THICKNESS +
                            RING_THICKENING *
                                static_cast<float>(std::clamp(outcome.streak, 1, BlockManager::CHIME_STEPS) - 1);
    int begun = 0;
    // The pool holds two full ripples. When earlier rings still run, a new ripple takes just the
    // slots that are free, and may get fewer rings than it asked for. The count begun, not the
    // slot index, sets a ring's place in the ripple.
    for (Ring& ring : rings) {
        if (begun == count) break;
        if (ring.age >= 0) continue;
        ring.block = outcome.landed;
        ring.footprint = outcome.size;
        ring.topOffset = outcome.size.y * 0.5f + RING_LIFT;
        // The later rings reach a little less far, like the ripples after the first.
        ring.reach = reach * (1 - 0.22f * static_cast<float>(begun));
        // The third ring thus has 0.56 of the reach, half the strength and a delay of 0.18
        // seconds.
        ring.strength = strength * (1 - 0.25f * static_cast<float>(begun));
        ring.delay = RING_STAGGER * static_cast<float>(begun);
        ring.thickness = thickness;
        ring.age = 0;
        placeRing(ring, 0);
        // The first ring shows at once; the others hold their slots hidden until Update sees their
        // delay pass.
        ring.object->SetActive(begun == 0);
        ++begun;
    }
}

void StopEffects::flashTop(const BlockManager::StopOutcome& outcome) {
    if (!outcome.landed) return;
    flash.block = outcome.landed;
    // Half the block, half the flash and a gap of 0.25 put the underside of the flash just clear
    // of the face.
    flash.offset = Vector3(0, outcome.size.y * 0.5f + FLASH_HEIGHT * 0.5f + 0.25f, 0);
    flash.size = Vector3(outcome.size.x, FLASH_HEIGHT, outcome.size.z);
    flash.age = 0;
    // The age has to be zero before this call, because a negative one returns early. A step of no
    // time sets place, size and alpha, so the old ones never show when the object is switched on.
    updateGlow(flash, FLASH_SECONDS, 0, false);
    flash.object->SetActive(true);
}

void StopEffects::sparkCut(const BlockManager::StopOutcome& outcome) {
    if (!outcome.landed) return;
    const Vector3 block = outcome.landed->transform().Position();
    const Vector3 away = outcome.piece - block;
    const int axis = std::abs(away.x) >= std::abs(away.z) ? 0 : 2;
    const float sign = away[axis] >= 0 ? 1.0f : -1.0f;
    // The cut face is the inner face of the piece that broke off; the line lies on its top edge.
    Vector3 edge = outcome.piece;
    // Steps back from the piece's centre to the side facing the block: a piece 20 wide centred 60
    // to the right gives 50, and one 60 to the left gives -50.
    edge[axis] -= sign * outcome.pieceSize[axis] * 0.5f;
    edge.y = block.y + outcome.size.y * 0.5f + SPARK_HEIGHT * 0.5f;
    spark.block = outcome.landed;
    spark.offset = edge - block;
    spark.size = Vector3(SPARK_THICKNESS, SPARK_HEIGHT, SPARK_THICKNESS);
    // The axes are 0 for x and 2 for z, so 2 minus one gives the other: the line runs along the
    // cut, as long as the piece is there.
    spark.along = 2 - axis;
    spark.size[spark.along] = outcome.pieceSize[spark.along];
    spark.age = 0;
    updateGlow(spark, SPARK_SECONDS, 0, true);
    spark.object->SetActive(true);
}

void StopEffects::updateGlow(Glow& glow, float seconds, float dt, bool shrinks) {
    if (glow.age < 0) return;
    glow.age += dt;
    const float u = glow.age / seconds;
    GameObject* block = glow.block.Get();
    if (u >= 1 || !block) {
        glow.age = -1;
        glow.object->SetActive(false);
        return;
    }
    glow.object->transform().SetPosition(block->transform().Position() + glow.offset);
    // Shrinks a copy: glow.size has to stay the full size, since each frame works out the length
    // from the start.
    Vector3 size = glow.size;
    // A spark line burns away from both ends towards the middle of the cut.
    if (shrinks) size[glow.along] *= 1 - easeOut(u);
    glow.mesh->Size = size;
    // Halfway through, a quarter of the starting alpha is left: 0.25 for the spark and 0.175 for
    // the flash.
    glow.mesh->material.color.a = (shrinks ? 1.0f : FLASH_ALPHA) * (1 - u) * (1 - u);
}

void StopEffects::puff(const BlockManager::StopOutcome& outcome) {
    if (!outcome.landed) return;
    const Vector3 tower = outcome.landed->transform().Position();
    const Vector3 away = outcome.piece - tower;
    // The piece breaks off along one axis: the crumbs come from its inner face and fly outwards.
    const int axis = std::abs(away.x) >= std::abs(away.z) ? 0 : 2;
    const int across = 2 - axis;
    const float sign = away[axis] >= 0 ? 1.0f : -1.0f;
    Vector3 edge = outcome.piece;
    edge[axis] -= sign * outcome.pieceSize[axis] * 0.5f;
    Color colour = colourOf(*outcome.landed);
    colour = Lerp(colour, Color::White(), CRUMB_LIGHTEN);
    // Counting the puffs gives each its own seeds, while the same sequence of puffs repeats
    // exactly.
    ++puffCount;
    int begun = 0;
    for (Crumb& crumb : crumbs) {
        if (begun == PUFF_CRUMBS) break;
        if (crumb.age >= 0) continue;
        // Each crumb draws from five seeds in a row, so steps of 7 keep crumbs apart. The last of
        // seven ends at 46, well short of the 131 between puffs.
        const unsigned seed = puffCount * 131u + static_cast<unsigned>(begun) * 7u;
        // Spaces the crumbs evenly along the cut: with a piece 100 wide there, the first starts
        // about 38.6 to one side of the middle and the seventh as far to the other.
        const float t = (static_cast<float>(begun) + 0.5f) / PUFF_CRUMBS;
        Vector3 start = edge;
        start[across] += (t - 0.5f) * outcome.pieceSize[across] * 0.9f;
        start.y += (spread(seed) - 0.3f) * outcome.pieceSize.y;
        crumb.velocity = Vector3(0, 140 + 90 * spread(seed + 1), 0);
        crumb.velocity[axis] = sign * (70 + 80 * spread(seed + 2));
        crumb.velocity[across] = (spread(seed + 3) - 0.5f) * 90;
        crumb.side = CRUMB_SIDE * (0.7f + 0.5f * spread(seed + 4));
        crumb.mesh->material.color = colour;
        crumb.mesh->Size = Vector3(crumb.side);
        crumb.object->transform().SetPosition(start);
        crumb.age = 0;
        crumb.object->SetActive(true);
        ++begun;
    }
}

void StopEffects::placeRing(Ring& ring, float u) {
    GameObject* block = ring.block.Get();
    if (!block) return;
    const Vector3 centre = block->transform().Position() + Vector3(0, ring.topOffset, 0);
    ring.object->transform().SetPosition(centre);
    const float grow = 1 + ring.reach * easeOut(u);
    const float x = ring.footprint.x * grow;
    const float z = ring.footprint.z * grow;
    const float alpha = ring.strength * (1 - u) * (1 - u);
    const float t = ring.thickness;
    // The front and back bars run past the corners by half a thickness and the side bars stop
    // short by as much, so they meet without overlapping. At 100 by 100 and 5 thick they are 105
    // and 95 long. Resizing the bars instead of scaling the ring keeps the line's thickness as it
    // spreads.
    const std::array<std::pair<Vector3, Vector3>, 4> edges{{
        {{0, 0, z * 0.5f}, {x + t, RING_HEIGHT, t}},
        {{0, 0, -z * 0.5f}, {x + t, RING_HEIGHT, t}},
        {{x * 0.5f, 0, 0}, {t, RING_HEIGHT, z - t}},
        {{-x * 0.5f, 0, 0}, {t, RING_HEIGHT, z - t}},
    }};
    for (size_t e = 0; e < edges.size(); ++e) {
        MeshRenderer& mesh = *ring.edges[e];
        mesh.transform().SetLocalPosition(edges[e].first);
        mesh.Size = edges[e].second;
        mesh.material.color.a = alpha;
    }
}

void StopEffects::Update() {
    const float dt = GetEngine().DeltaTime();
    updateGlow(flash, FLASH_SECONDS, dt, false);
    updateGlow(spark, SPARK_SECONDS, dt, true);
    for (Ring& ring : rings) {
        if (ring.age < 0) continue;
        ring.age += dt;
        const float u = (ring.age - ring.delay) / RIPPLE_SECONDS;
        // A ring waiting for its delay is also dropped here if its block has gone.
        if (u >= 1 || !ring.block.Get()) {
            ring.age = -1;
            ring.object->SetActive(false);
            continue;
        }
        if (u < 0) continue;
        ring.object->SetActive(true);
        placeRing(ring, u);
    }
    for (Crumb& crumb : crumbs) {
        if (crumb.age < 0) continue;
        crumb.age += dt;
        const float u = crumb.age / PUFF_SECONDS;
        if (u >= 1) {
            crumb.age = -1;
            crumb.object->SetActive(false);
            continue;
        }
        // Speed is updated before the move that uses it. The drag factor stops at zero, so a frame
        // longer than 0.4 seconds halts a crumb instead of throwing it backwards.
        crumb.velocity.y += CRUMB_GRAVITY * dt;
        // Air holds them back: they drift rather than fly.
        crumb.velocity *= std::max(0.0f, 1 - 2.5f * dt);
        Transform& t = crumb.object->transform();
        t.SetPosition(t.Position() + crumb.velocity * dt);
        crumb.mesh->Size = Vector3(crumb.side * (1 - 0.6f * u));
        crumb.mesh->material.color.a = 1 - u * u;
    }
}

// Rings still waiting out their delay count too, as their age starts at zero.
int StopEffects::ActiveRings() const {
    return static_cast<int>(std::count_if(rings.begin(), rings.end(), [](const Ring& r) { return r.age >= 0; }));
}

int StopEffects::ActiveCrumbs() const {
    return static_cast<int>(std::count_if(crumbs.begin(), crumbs.end(), [](const Crumb& c) { return c.age >= 0; }));
}

} // namespace vorlix

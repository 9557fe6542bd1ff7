#pragma once

#include "content/Setups.hpp"
#include "core/events/LevelEvents.hpp"
#include "core/timer/Timer.hpp"
#include "engine/physics/PhysicsWorld.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "gameplay/blocks/Block.hpp"
#include "gameplay/blocks/PlaneMotion.hpp"
#include "gameplay/motion/LerpUtils.hpp"
#include "gameplay/scenery/Floor.hpp"
#include "gameplay/tower/BlockManager.hpp"
#include "gameplay/tower/Tower.hpp"
#include "support/EngineFixture.hpp"

#include <cmath>
#include <string>
#include <vector>

namespace vorlix::test {

/// The level's tower arrangement, headless: an object with BlockManager, Timer and LerpUtils,
/// the tower at "3d/tower" on the world origin, the four track markers 400 units out at height 0,
/// and the "floor" 300 units below, with physics installed and the "stone" templates registered.
/// Sounds and OnBlockFell raises are recorded.
class TowerFixture : public EngineFixture {
protected:
    static constexpr float TRACK_REACH = 400.0f;
    static constexpr float FLOOR_Y = -300.0f;

    TowerFixture() {
        content::RegisterBlocks(*engine);
        physics = &PhysicsWorld::Install(*engine);
        LevelEvents::Of(*engine).OnBlockFell.Subscribe(this, &TowerFixture::OnBlockFell);

        GameObject& level = CreateObject("Level");
        manager = &level.AddComponent<BlockManager>();
        manager->SetSoundSink([this](SoundType type) { sounds.push_back(type); });
        level.AddComponent<Timer>();
        level.AddComponent<LerpUtils>();
        GameObject& world = level.CreateChild("3d");
        towerObject = &world.CreateChild("tower");
        towerObject->AddComponent<Tower>();
        manager->LeftStart = &marker(world, "LeftStart", {-TRACK_REACH, 0, 0});
        manager->LeftEnd = &marker(world, "LeftEnd", {TRACK_REACH, 0, 0});
        manager->RightStart = &marker(world, "RightStart", {0, 0, -TRACK_REACH});
        manager->RightEnd = &marker(world, "RightEnd", {0, 0, TRACK_REACH});

        GameObject& floor = CreateObject("floor");
        floor.transform().SetPosition({0, FLOOR_Y, 0});
        floor.AddComponent<Floor>();
        floor.AddComponent<BoxCollider>().Size = {4000, 20, 4000};
    }

    ~TowerFixture() override {
        LevelEvents::Of(*engine).OnBlockFell.Unsubscribe(this, &TowerFixture::OnBlockFell);
        engine.reset();
    }

    void OnBlockFell() { ++fellCount; }

    /// Init("stone") and the first block, as the level does at its start and first tap.
    void StartLevel() {
        manager->Init("stone");
        manager->AddBlock();
        top = LiveChild("stone-foundation");
    }

    /// The newest child of the tower with this name that is not being destroyed.
    GameObject* LiveChild(const std::string& name) const {
        for (size_t i = towerObject->ChildCount(); i-- > 0;) {
            GameObject* child = towerObject->GetChild(i);
            if (child->Name() == name && !child->IsDestroyRequested()) return child;
        }
        return nullptr;
    }

    /// The block that slides now (the newest block whose slider is on), or null.
    Block* MovingBlock() const {
        for (size_t i = towerObject->ChildCount(); i-- > 0;) {
            GameObject* child = towerObject->GetChild(i);
            auto* motion = child->GetComponent<PlaneMotion>();
            if (!child->IsDestroyRequested() && motion && motion->IsActive()) return child->GetComponent<Block>();
        }
        return nullptr;
    }
    float MovingSpeed() const { return MovingBlock()->GetComponent<PlaneMotion>()->Speed; }

    /// Whether the moving block is on the left (x) track: that track runs along the top's z line,
    /// while a new block of the right track sits 400 units off it.
    bool MovingOnLeft() const { return std::abs(MovingBlock()->transform().Position().z - TopCentre().z) < 1e-3f; }

    /// Centre of the tower's top at height 0: where the last landed block (or the foundation) sits.
    Vector3 TopCentre() const {
        const Vector3 p = top->transform().Position();
        return {p.x, 0, p.z};
    }

    /// Puts the moving block `offset` units off the top's centre along its track and stops it.
    /// Returns the block that was stopped.
    Block* StopAtOffset(float offset) {
        Vector3 p = TopCentre();
        (MovingOnLeft() ? p.x : p.z) += offset;
        return StopAt(p);
    }

    /// Puts the moving block at world position `p` and stops it.
    Block* StopAt(const Vector3& p) {
        Block* block = MovingBlock();
        block->transform().SetPosition(p);
        const int before = manager->Count();
        manager->StopBlock();
        if (manager->Count() > before) top = &block->gameObject();
        return block;
    }

    /// The falling piece cut from the block named `name` (same name, not sliding, falling).
    GameObject* Remainder(const std::string& name) const {
        for (size_t i = 0; i < towerObject->ChildCount(); ++i) {
            GameObject* child = towerObject->GetChild(i);
            auto* rb = child->GetComponent<Rigidbody>();
            if (child->Name() == name && rb && rb->UseGravity && !rb->IsKinematic) return child;
        }
        return nullptr;
    }

    static Vector3 ModelScaleOf(const GameObject& block) { return block.GetComponent<Block>()->ModelScale(); }

    BlockManager* manager = nullptr;
    GameObject* towerObject = nullptr;
    GameObject* top = nullptr;
    PhysicsWorld* physics = nullptr;
    std::vector<SoundType> sounds;
    int fellCount = 0;
    /// For RecordingComponents: outlives the engine.
    std::vector<std::string> log;

    /// Whether `log` has a contact line "<object>:Collision:<other>" for `object`.
    bool LoggedContact(const std::string& object) const {
        const std::string prefix = object + ":Collision:";
        for (const std::string& line : log) {
            if (line.rfind(prefix, 0) == 0) return true;
        }
        return false;
    }

private:
    static Transform& marker(GameObject& parent, const std::string& name, const Vector3& position) {
        GameObject& m = parent.CreateChild(name);
        m.transform().SetPosition(position);
        return m.transform();
    }
};

} // namespace vorlix::test

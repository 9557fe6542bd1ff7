// CPU cost of one frame of a level's tower (routines, physics step, contacts), headless, with
// a tower of N landed blocks, the moving block on its track and 20 cut pieces falling.
//
// Each frame lasts one physics step (0.02 s), so every measured frame steps the world. Only
// the frame itself is timed; topping the falling pieces back up to 20 is not.

#include "content/Setups.hpp"
#include "core/timer/Timer.hpp"
#include "engine/physics/PhysicsWorld.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "engine/scene/Engine.hpp"
#include "gameplay/blocks/Block.hpp"
#include "gameplay/blocks/PlaneMotion.hpp"
#include "gameplay/motion/LerpUtils.hpp"
#include "gameplay/tower/BlockManager.hpp"
#include "gameplay/tower/Tower.hpp"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <random>
#include <string>
#include <vector>

using namespace vorlix;

namespace {

constexpr int FALLING_PIECES = 20;
constexpr float DT = FrameTime::FIXED_DELTA_TIME;
constexpr float TRACK_REACH = 400.0f;

/// Brackets the physics world's step inside a real frame: one instance before it starts the
/// clock, one after it stops it.
class StepClock : public Subsystem {
public:
    StepClock(std::chrono::steady_clock::time_point& startRef, double* elapsedRef)
        : start(&startRef), elapsed(elapsedRef) {}
    void FixedStep(Engine&, float) override {
        if (!elapsed) {
            *start = std::chrono::steady_clock::now();
        } else {
            *elapsed += std::chrono::duration<double>(std::chrono::steady_clock::now() - *start).count();
        }
    }

private:
    std::chrono::steady_clock::time_point* start;
    double* elapsed;
};

class TowerScene {
public:
    explicit TowerScene(int landed, int falling = FALLING_PIECES) : fallingPieces(falling) {
        engine = std::make_unique<Engine>();
        content::RegisterBlocks(*engine);
        engine->RegisterScene("BenchTower", [](Scene&) {});
        engine->LoadMainScene("BenchTower");
        engine->AddSubsystem(std::make_unique<StepClock>(stepStart, nullptr));
        PhysicsWorld::Install(*engine);
        engine->AddSubsystem(std::make_unique<StepClock>(stepStart, &physicsSeconds));

        Scene& scene = *engine->MainScene();
        GameObject& level = scene.CreateObject("Level");
        manager = &level.AddComponent<BlockManager>();
        manager->SetSoundSink([](SoundType) {});
        level.AddComponent<Timer>();
        lerp = &level.AddComponent<LerpUtils>();
        GameObject& world = level.CreateChild("3d");
        tower = &world.CreateChild("tower");
        tower->AddComponent<Tower>();
        manager->LeftStart = &marker(world, {-TRACK_REACH, 0, 0});
        manager->LeftEnd = &marker(world, {TRACK_REACH, 0, 0});
        manager->RightStart = &marker(world, {0, 0, -TRACK_REACH});
        manager->RightEnd = &marker(world, {0, 0, TRACK_REACH});
        GameObject& floor = scene.CreateObject("floor");
        floor.transform().SetPosition({0, -300, 0});
        floor.AddComponent<BoxCollider>().Size = {4000, 20, 4000};

        manager->Init("stone");
        manager->AddBlock();
        manager->LandAtOnce(landed);
        engine->RunFor(0.5, DT);
        for (size_t i = 0; i < tower->ChildCount(); ++i) {
            GameObject* child = tower->GetChild(i);
            if (auto* rb = child->GetComponent<Rigidbody>(); rb && rb->IsKinematic) landedBlocks.push_back(child);
        }
        TopUpPieces();
        engine->RunFor(1.0, DT); // pieces spread over their fall
    }

    ~TowerScene() { engine.reset(); }

    /// Spawns cut pieces above the tower's top until 20 fall; some land on the top (and go
    /// half a second later), the others fall past it to the floor.
    void TopUpPieces() {
        std::erase_if(pieces, [](const Ref<GameObject>& p) { return !p; });
        std::uniform_real_distribution<float> across(-260.0f, 260.0f);
        std::uniform_real_distribution<float> height(40.0f, 400.0f);
        std::uniform_real_distribution<float> width(0.1f, 0.6f);
        while (pieces.size() < static_cast<size_t>(fallingPieces)) {
            GameObject* object = engine->Instantiate("3d/blocks/stone", tower);
            object->SetName("block" + std::to_string(pieces.size()));
            auto* piece = object->GetComponent<Block>();
            piece->SetScale({width(random), 1, 1});
            piece->Move({across(random), height(random), across(random)});
            piece->Fall();
            pieces.emplace_back(object);
        }
    }

    /// Starts the 0.15-second lowering of every landed block, as a landing does.
    void LowerTower() {
        for (GameObject* block : landedBlocks) {
            Vector3 destination = block->transform().Position();
            destination.y -= Tower::Y_ADJUSTMENT;
            lerp->MoveToPosition(block->transform(), destination, BlockManager::LERP_DURATION);
        }
    }

    double TimedFrame() {
        const auto start = std::chrono::steady_clock::now();
        engine->Tick(DT);
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }

    /// A whole frame, timing only its physics step: body sync, Bullet's step, write-back, contacts.
    double TimedPhysicsStep() {
        physicsSeconds = 0;
        engine->Tick(DT);
        return physicsSeconds;
    }

    size_t LandedCount() const { return landedBlocks.size(); }
    size_t BodyCount() const { return engine->GetSubsystem<PhysicsWorld>()->BodyCount(); }

private:
    Block* movingBlock() const {
        for (size_t i = tower->ChildCount(); i-- > 0;) {
            GameObject* child = tower->GetChild(i);
            auto* motion = child->GetComponent<PlaneMotion>();
            if (motion && motion->IsActive()) return child->GetComponent<Block>();
        }
        return nullptr;
    }

    static Transform& marker(GameObject& parent, const Vector3& position) {
        GameObject& m = parent.CreateChild("marker");
        m.transform().SetPosition(position);
        return m.transform();
    }

    std::chrono::steady_clock::time_point stepStart;
    double physicsSeconds = 0;
    std::unique_ptr<Engine> engine;
    BlockManager* manager = nullptr;
    LerpUtils* lerp = nullptr;
    GameObject* tower = nullptr;
    std::vector<GameObject*> landedBlocks;
    std::vector<Ref<GameObject>> pieces;
    std::mt19937 random{7};
    int fallingPieces;
};

/// A steady frame: the tower stands, one block slides, 20 pieces fall.
void BM_TowerFrame(benchmark::State& state) {
    TowerScene scene(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        scene.TopUpPieces();
        state.SetIterationTime(scene.TimedFrame());
    }
    state.counters["landed"] = static_cast<double>(scene.LandedCount());
    state.counters["bodies"] = static_cast<double>(scene.BodyCount());
}

/// A frame during the lowering after a landing: every landed block moves, so every kinematic
/// body follows. One landing in eight frames keeps the whole tower moving all the time.
/// `max_ms` is the slowest frame: every one of them must stay short.
void BM_TowerFrameWhileLowering(benchmark::State& state) {
    TowerScene scene(static_cast<int>(state.range(0)));
    int frame = 0;
    double slowest = 0;
    for (auto _ : state) {
        scene.TopUpPieces();
        if (frame++ % 8 == 0) scene.LowerTower();
        const double seconds = scene.TimedFrame();
        slowest = std::max(slowest, seconds);
        state.SetIterationTime(seconds);
    }
    state.counters["landed"] = static_cast<double>(scene.LandedCount());
    state.counters["max_ms"] = slowest * 1e3;
}

/// The physics share of a steady frame; the second argument is the number of falling pieces.
void BM_PhysicsStep(benchmark::State& state) {
    TowerScene scene(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    for (auto _ : state) {
        scene.TopUpPieces();
        state.SetIterationTime(scene.TimedPhysicsStep());
    }
}

} // namespace

BENCHMARK(BM_PhysicsStep)
    ->Args({10, FALLING_PIECES})
    ->Args({100, FALLING_PIECES})
    ->Args({1000, FALLING_PIECES})
    ->Args({10, 0})
    ->Args({1000, 0})
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TowerFrame)->Arg(10)->Arg(100)->Arg(1000)->Arg(10000)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TowerFrameWhileLowering)->Arg(10)->Arg(100)->Arg(1000)->UseManualTime()->Unit(benchmark::kMicrosecond);

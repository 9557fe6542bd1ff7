/*
 * Compares the meshes the render system puts in its draw list with those a plain test of every
 * active mesh against the view frustum would give. A tower of 600 blocks and a huge ground box are
 * changed step by step, and after each change several cameras look at the scene. Built asks the
 * renderer, Walked does the plain test, and the two must agree exactly. A second test follows one
 * piece as it falls far out of the tower.
 */
#include "engine/backend/Presentation.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/Frustum.hpp"
#include "engine/render/MeshRenderer.hpp"
#include "engine/render/RenderSystem.hpp"
#include "support/EngineFixture.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace vorlix {
namespace {

// With 600 blocks the tower is 12600 units tall, far more than one upright orthographic view takes
// in.
constexpr float BLOCK_HEIGHT = 21;
constexpr int BLOCKS = 600;

using Drawn = std::multiset<std::pair<const GameObject*, int>>;

// A tall tower of blocks under one parent, as the game builds it, looked at by cameras at
// many heights: the renderer's lookup by height must draw exactly what testing every mesh
// against the view would.
class MeshColumnTest : public test::EngineFixture {
protected:
    MeshColumnTest() {
        Presentation::InstallHeadless(*engine);
        render = engine->GetSubsystem<RenderSystem>();
        GameObject& camObject = CreateObject("Camera");
        camera = &camObject.AddComponent<Camera>();
        camera->Orthographic = true;
        camera->OrthographicSize = 300;
        camera->NearClip = 1;
        camera->FarClip = 5000;
        tower = &CreateObject("Tower");
        for (int i = 0; i < BLOCKS; ++i) blocks.push_back(&AddBlock(static_cast<float>(i) * BLOCK_HEIGHT));
        // The ground: far taller than a shelf, seen from every height that reaches it.
        GameObject& ground = CreateObject("Ground");
        ground.transform().SetPosition({0, -2000, 0});
        // Its box reaches from -4000 up to 0, the foot of the tower.
        ground.AddComponent<MeshRenderer>().Size = {4000, 4000, 4000};
    }

    // Returns the root, while the mesh sits on its child. Moving a block therefore moves only an
    // ancestor of the mesh, and the lookup has to notice that as well.
    GameObject& AddBlock(float y) {
        GameObject& root = tower->CreateChild("Block");
        root.transform().SetLocalPosition({0, y, 0});
        // The mesh on a child, as the game's blocks carry it.
        GameObject& model = root.CreateChild("Model");
        MeshRenderer& mesh = model.AddComponent<MeshRenderer>();
        mesh.Size = {200, BLOCK_HEIGHT, 200};
        return root;
    }

    // Sets projection, position and angles together, so nothing carries over from the view before.
    void Look(Vector3 at, bool orthographic = true, Vector3 euler = {0, 0, 0}) {
        camera->Orthographic = orthographic;
        camera->transform().SetPosition(at);
        camera->transform().SetEulerAngles(euler);
    }

    // The result is a multiset: draw order does not matter, but a mesh listed twice, or one of two
    // meshes on the same object left out, makes the comparison fail.
    Drawn Built() {
        DrawList list;
        render->Build(*engine, list);
        Drawn out;
        for (const DrawList::Mesh& m : list.meshes) out.emplace(m.object, m.faceGroup);
        return out;
    }

    // Every active mesh tested against the view: the walk the lookup stands in for.
    Drawn Walked() {
        const Frustum f = Frustum::FromMatrix(camera->ProjectionMatrix() * camera->ViewMatrix());
        Drawn out;
        for (const MeshRenderer* mesh : engine->Active<MeshRenderer>().Items()) {
            if (!f.Intersects(mesh->GetBounds())) continue;
            // A mesh with a material for each face group is drawn once per group, with the group's
            // number; any other is drawn whole and marked -1.
            if (mesh->Materials.size() >= MeshRenderer::FACE_GROUPS) {
                for (int slot = 0; slot < static_cast<int>(MeshRenderer::FACE_GROUPS); ++slot)
                    out.emplace(&mesh->gameObject(), slot);
            } else {
                out.emplace(&mesh->gameObject(), -1);
            }
        }
        return out;
    }

    void ExpectSameFromEveryCamera(const std::string& state) {
        struct View {
            Vector3 at;
            bool orthographic;
            Vector3 euler;
        };
        const std::vector<View> views = {
            {{0, 0, -1000}, true, {0, 0, 0}},                           // the foot
            {{0, 6000, -1000}, true, {0, 0, 0}},                        // mid tower
            {{0, BLOCKS * BLOCK_HEIGHT + 100, -1000}, true, {0, 0, 0}}, // the top
            {{0, 6000.5f, -1000}, true, {30, 45, 0}},                   // tilted down
            {{0, 3000, -1000}, false, {0, 0, 0}},                       // perspective
            {{0, 3000, -1000}, false, {0, 0, 90}},                      // rolled on its side
            {{0, -50000, -1000}, true, {0, 0, 0}},                      // far below it
            {{0, 9000, 2000}, true, {0, 180, 0}},                       // from behind
            {{0, 60000, -1000}, true, {89, 0, 0}},                      // looking down the column
        };
        for (size_t v = 0; v < views.size(); ++v) {
            // The camera must be set before both calls, since each reads it afresh.
            Look(views[v].at, views[v].orthographic, views[v].euler);
            const Drawn walked = Walked();
            EXPECT_EQ(Built(), walked) << state << ", view " << v;
            // Guards against a comparison that passes because both sides are empty or both hold
            // everything. It is limited to the first three views of the untouched tower; the view
            // from far below may well see nothing.
            if (state == "built" && v < 3) {
                // Each of these sees part of the tower, not all of it.
                EXPECT_FALSE(walked.empty()) << state << ", view " << v;
                EXPECT_LT(walked.size(), static_cast<size_t>(BLOCKS)) << state << ", view " << v;
            }
        }
    }

    RenderSystem* render = nullptr;
    Camera* camera = nullptr;
    GameObject* tower = nullptr;
    // The entries of destroyed blocks stay in here as dangling pointers, so later changes must not
    // use their indices.
    std::vector<GameObject*> blocks;
};

TEST_F(MeshColumnTest, FindsByHeightExactlyWhatTheWalkFindsAsTheTowerChanges) {
    // The changes pile up: each works on the scene the ones before it left behind, so their order
    // matters. Apart from the destruction none runs a frame, so Build itself has to pick up what
    // changed.
    const std::vector<std::pair<std::string, std::function<void()>>> changes = {
        {"built", [] {}},
        {"blocks added on top",
         [this] {
             for (int i = 0; i < 30; ++i) blocks.push_back(&AddBlock(static_cast<float>(BLOCKS + i) * BLOCK_HEIGHT));
         }},
        {"blocks destroyed",
         [this] {
             // Takes every seventh block from 100 to 394. The changes after this one use indices
             // below 100 and so never touch a destroyed block.
             for (int i = 100; i < 400; i += 7) engine->Destroy(blocks[static_cast<size_t>(i)]);
             // Destroy only takes effect at the end of a frame.
             Step();
         }},
        {"a block moved up the tower",
         [this] {
             // From y = 210 to 5990, into the reach of the views around 6000.
             blocks[10]->transform().SetLocalPosition({0, 5990, 0});
         }},
        {"a block turned on its side",
         [this] {
             // Its width of 200 now stands upright, so its extent in height grows from 21 to 200
             // while its position stays the same.
             blocks[20]->transform().SetLocalEulerAngles({0, 0, 90});
         }},
        {"a mesh grown taller than a shelf",
         [this] {
             blocks[30]->transform().Find("Model")->gameObject().GetComponent<MeshRenderer>()->Size = {200, 900, 200};
         }},
        {"a mesh's box moved off its object",
         [this] {
             // The object stays at y = 840 but its box is now around 3840, so a lookup that goes
             // by the object's position alone would miss it.
             blocks[40]->transform().Find("Model")->gameObject().GetComponent<MeshRenderer>()->Center = {0, 3000, 0};
         }},
        {"the whole tower lowered",
         [this] {
             // One call on the parent shifts the blocks under it, without touching any of their
             // own transforms.
             tower->transform().SetPosition({0, -4000, 0});
         }},
        {"blocks hidden and shown",
         [this] {
             blocks[50]->SetActive(false);
             // Hidden and shown again between two builds, so it must be drawn as before, and only
             // once. Block 50 stays hidden.
             blocks[60]->SetActive(false);
             blocks[60]->SetActive(true);
         }},
        {"a block moved under another parent",
         [this] {
             GameObject& other = CreateObject("Other");
             other.transform().SetPosition({0, 2500, 0});
             // The local y of 70 * 21 = 1470 is kept, so the block goes from -2530 under the
             // lowered tower to 3970 under the new parent.
             blocks[70]->SetParent(&other, false);
         }},
        {"two meshes on one object, one moved by its object",
         [this] {
             GameObject& model = blocks[80]->transform().Find("Model")->gameObject();
             // Both meshes now share one object and one transform, so the move below has to shift
             // two boxes. In the draw list they give two equal entries.
             model.AddComponent<MeshRenderer>().Size = {50, 50, 50};
             model.transform().SetLocalPosition({0, 1500, 0});
         }},
        {"a mesh with faces of three materials",
         [this] {
             auto* mesh = blocks[90]->transform().Find("Model")->gameObject().GetComponent<MeshRenderer>();
             // From here on this mesh is expected once per face group instead of once as a whole.
             mesh->Materials.resize(MeshRenderer::FACE_GROUPS);
         }},
    };
    for (const auto& [state, change] : changes) {
        change();
        ExpectSameFromEveryCamera(state);
    }
}

TEST_F(MeshColumnTest, APieceFallingOutOfTheColumnLeavesTheViewsItLeaves) {
    // A cut piece falls past the whole tower and on, far below where anything was filed.
    GameObject& piece = AddBlock(BLOCKS * BLOCK_HEIGHT + 50);
    piece.SetName("Piece");
    Look({0, BLOCKS * BLOCK_HEIGHT, -1000});
    // Builds a fresh list on each call and looks for the piece by its parent, because the mesh is
    // on the child.
    const auto drawsPiece = [this, &piece] {
        DrawList list;
        render->Build(*engine, list);
        for (const DrawList::Mesh& m : list.meshes) {
            if (m.object->Parent() == &piece) return true;
        }
        return false;
    };
    EXPECT_TRUE(drawsPiece());
    // About a thousand stops. As 997 is not a multiple of the block height, the piece keeps
    // arriving at different offsets within a block.
    for (float y = BLOCKS * BLOCK_HEIGHT; y > -1e6f; y -= 997) {
        piece.transform().SetLocalPosition({0, y, 0});
        // The camera goes along, so the piece stays in the middle of the view and must be drawn at
        // every stop.
        Look({0, y, -1000});
        EXPECT_TRUE(drawsPiece()) << "followed to " << y;
        EXPECT_EQ(Built(), Walked()) << "followed to " << y;
    }
    // Gone from the view it fell from.
    piece.transform().SetLocalPosition({0, -1e30f, 0});
    // The camera returns to the foot of the tower, while the piece is at a finite but enormous
    // depth where the plain test still gives an answer to compare with.
    Look({0, 0, -1000});
    EXPECT_FALSE(drawsPiece());
    EXPECT_EQ(Built(), Walked());
    // At no height at all it is drawn nowhere (a plane test of infinities says nothing).
    piece.transform().SetLocalPosition({0, -INFINITY, 0});
    EXPECT_FALSE(drawsPiece());
}

} // namespace
} // namespace vorlix

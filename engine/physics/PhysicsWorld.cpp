#include "engine/physics/PhysicsWorld.hpp"

#include "engine/physics/internal/PhysicsMemory.hpp"
#include "engine/scene/Scene.hpp"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cstdint>
#include <unordered_map>
#include <utility>
#include <vector>

namespace vorlix {

namespace {

// Collision groups: a pair is looked at only when one side is dynamic, as contacts between two
// bodies that nothing moves are of no use to anyone, and landed blocks touch their neighbours.
constexpr int GROUP_DYNAMIC = 1;
constexpr int GROUP_KINEMATIC = 2;
constexpr int GROUP_STATIC = 4;
constexpr int MASK_DYNAMIC = GROUP_DYNAMIC | GROUP_KINEMATIC | GROUP_STATIC;
constexpr int MASK_OTHER = GROUP_DYNAMIC;

// Bullet's pools of contact manifolds and collision algorithms, made whole at start: its default
// of 4096 each is 4 MiB, for scenes of thousands of touching bodies. Here a few dozen bodies touch
// at once (the pieces and the top of the tower); beyond the pools Bullet allocates as it goes.
constexpr int MANIFOLD_POOL_SIZE = 256;
constexpr int ALGORITHM_POOL_SIZE = 256;

btDefaultCollisionConstructionInfo poolSizes() {
    btDefaultCollisionConstructionInfo info;
    info.m_defaultMaxPersistentManifoldPoolSize = MANIFOLD_POOL_SIZE;
    info.m_defaultMaxCollisionAlgorithmPoolSize = ALGORITHM_POOL_SIZE;
    return info;
}

// A collider scaled to nothing (a block cut to an overlap of 0) still needs a valid box.
constexpr btScalar MIN_HALF_EXTENT = 0.0005f;
// Bodies with no mass cannot be dynamic in Bullet; a Mass of 0 or less weighs this much.
constexpr btScalar MIN_MASS = 0.001f;
// A little air drag on spin so tumbling pieces settle instead of spinning on their corners.
constexpr btScalar LINEAR_DAMPING = 0.0f;
constexpr btScalar ANGULAR_DAMPING = 0.1f;
// Swept-sphere continuous detection starts when a body moves more than half its thinnest
// extent in one step, so a falling 21-unit slab cannot pass through a thin floor.
constexpr btScalar CCD_THRESHOLD_FACTOR = 0.5f;
constexpr btScalar CCD_RADIUS_FACTOR = 0.8f;
// Parent poses kept from step to step; the game parents its blocks to one tower object.
constexpr std::size_t MAX_CACHED_PARENTS = 32;
enum class BodyKind : std::uint8_t { Static, Kinematic, Follower, Dynamic };

btVector3 toBullet(const Vector3& v) { return {v.x, v.y, v.z}; }
btVector3 toMetres(const Vector3& units) { return toBullet(units / PhysicsWorld::UNITS_PER_METRE); }
Vector3 toUnits(const btVector3& metres) {
    return Vector3(metres.x(), metres.y(), metres.z()) * PhysicsWorld::UNITS_PER_METRE;
}
Vector3 toVector(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
btQuaternion toBullet(const Quaternion& q) { return {q.x, q.y, q.z, q.w}; }
Quaternion toQuaternion(const btQuaternion& q) { return {q.w(), q.x(), q.y(), q.z()}; }

btVector3 axisFactors(std::uint32_t constraints, std::uint32_t xBit, std::uint32_t yBit, std::uint32_t zBit) {
    return {(constraints & xBit) ? 0.0f : 1.0f, (constraints & yBit) ? 0.0f : 1.0f, (constraints & zBit) ? 0.0f : 1.0f};
}

// The component fields a body is built from, as the world last read them.
struct Inputs {
    bool hasRigidbody = false;
    bool kinematic = false;
    bool useGravity = false;
    std::uint32_t constraints = 0;
    float mass = 0;
    CollisionDetectionMode mode = CollisionDetectionMode::Discrete;
    Vector3 size{0, 0, 0};
    Vector3 centre{0, 0, 0};
    float friction = 0;
    float restitution = 0;
    friend bool operator==(const Inputs&, const Inputs&) = default;
};

// What the world has applied to a body; a change rebuilds it.
struct Config {
    BodyKind kind = BodyKind::Static;
    float mass = 0;
    std::uint32_t constraints = 0;
    bool useGravity = false;
    CollisionDetectionMode mode = CollisionDetectionMode::Discrete;
    Vector3 size{0, 0, 0};   // collider size in world units (through the object's scale)
    Vector3 centre{0, 0, 0}; // collider centre offset in world units, in the object's frame
    float friction = 0;
    float restitution = 0;
};

// A parent's world pose, computed once per step for all its children, with the step in which
// it was last seen to change.
struct ParentPose {
    const Transform* parent = nullptr;
    Matrix4 world{1.0f};
    Quaternion rotation{1, 0, 0, 0};
    Vector3 lossyScale{1, 1, 1};
    std::uint64_t computedStep = 0;
    std::uint64_t changedStep = 0;
};

// Bullet's world, walking only the bodies that can move where Bullet walks them all. Sleeping
// kinematic bodies are also taken off its list of non-static bodies (see Impl::park), so a tall
// tower of landed blocks stays out of the per-step loops while keeping its broadphase entries
// and contacts.
class StepWorld final : public btDiscreteDynamicsWorld {
public:
    using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;

    // Static and sleeping bodies are skipped by Bullet's own loop; they are not in this list or asleep.
    void saveKinematicState(btScalar timeStep) override {
        for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
            btRigidBody* body = m_nonStaticRigidBodies[i];
            if (body->getActivationState() != ISLAND_SLEEPING && body->isKinematicObject()) {
                body->saveKinematicState(timeStep);
            }
        }
    }

    // Only awake bodies have bounds to refresh (static ones are placed by hand); they are updated
    // in the world's object order, as Bullet does, so the broadphase sees the same sequence.
    void updateAabbs() override {
        active.clear();
        for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
            btRigidBody* body = m_nonStaticRigidBodies[i];
            if (body->isActive()) active.push_back(body);
        }
        std::sort(active.begin(), active.end(), [](const btCollisionObject* a, const btCollisionObject* b) {
            return a->getWorldArrayIndex() < b->getWorldArrayIndex();
        });
        for (btCollisionObject* body : active) updateSingleAabb(body);
    }

private:
    std::vector<btCollisionObject*> active;
};

} // namespace

struct PhysicsWorld::Impl {
    // A body's record watches its transform and components: whatever changes about them puts it
    // on the list of bodies to look at in the next step, and nothing else does (but for the
    // dynamic bodies, which Bullet moves). Final, and never deleted through its base: no virtual
    // destructor is needed.
    // NOLINTNEXTLINE(cppcoreguidelines-virtual-class-destructor)
    struct Body final : ChangeWatcher {
        Impl* world = nullptr;
        bool queued = false;
        bool watchingTransform = false;
        std::uint64_t syncedStep = 0;
        void Changed() override { world->queue(*this); }

        std::uint64_t id = 0;
        GameObject* object = nullptr;
        Rigidbody* rigidbody = nullptr; // null: a static collider
        BoxCollider* collider = nullptr;
        std::unique_ptr<btBoxShape> shape;
        std::unique_ptr<btRigidBody> body;
        Inputs inputs;
        Vector3 lossyScale{1, 1, 1};
        Config config;
        bool configured = false;
        bool inWorld = false;
        bool awakeFollower = false;
        bool parked = false; // asleep and off Bullet's list of non-static bodies
        bool listed = false; // on that list
        // The scene pose the world last took from or wrote to the object.
        bool poseKnown = false;
        Vector3 localPosition{0, 0, 0};
        Quaternion localRotation{1, 0, 0, 0};
        Vector3 localScale{1, 1, 1};
        const Transform* parent = nullptr;
        // Velocities last written back, to see when the game sets new ones.
        Vector3 velocity{0, 0, 0};
        Vector3 angularVelocity{0, 0, 0};
        std::uint64_t movedStep = 0;
        std::size_t index = 0;
    };

    struct Pair {
        std::uint64_t low;
        std::uint64_t high;
        GameObject* a;
        GameObject* b;
        bool operator<(const Pair& o) const { return low != o.low ? low < o.low : high < o.high; }
        bool operator==(const Pair& o) const { return low == o.low && high == o.high; }
    };

    btDefaultCollisionConfiguration configuration{poolSizes()};
    btCollisionDispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    StepWorld world{&dispatcher, &broadphase, &solver, &configuration};
    Vector3 gravity{0, DEFAULT_GRAVITY_Y, 0};

    std::vector<std::unique_ptr<Body>> bodies;
    std::unordered_map<const GameObject*, Body*> byObject;
    std::vector<Ref<GameObject>> pending;
    std::vector<Body*> dynamicBodies; // drive their transforms
    std::vector<Body*> changed;       // told of a change since the last step
    std::vector<Body*> toSync;
    std::vector<Body*> awakeFollowers; // kinematic bodies moved lately
    std::vector<Body*> unparked;       // to go back on Bullet's list before the next step
    bool parkingChanged = false;
    bool dynamicListDirty = false;
    std::vector<ParentPose> parentPoses;
    std::size_t lastParent = 0;
    ParentPose scratchPose;
    std::vector<Pair> touching;
    std::vector<Pair> touchingNow;
    std::vector<Pair> began;
    std::vector<std::pair<Ref<GameObject>, Ref<GameObject>>> toDispatch;
    std::uint64_t nextId = 1;
    std::uint64_t step = 0;

    Impl() {
        world.setGravity(toMetres(gravity));
        // Only bodies that are awake need their bounds refreshed: a tall frozen tower costs nothing.
        world.setForceUpdateAllAabbs(false);
        parentPoses.reserve(MAX_CACHED_PARENTS);
    }

    ~Impl() {
        for (auto& b : bodies) {
            unwatch(*b);
            if (b->inWorld) world.removeRigidBody(b->body.get());
        }
        bodies.clear();
    }

    void queue(Body& b) {
        if (b.queued) return;
        b.queued = true;
        changed.push_back(&b);
    }

    void watchTransform(Body& b) {
        if (b.watchingTransform) return;
        b.object->transform().SetWatcher(&b);
        b.watchingTransform = true;
    }

    void unwatch(Body& b) {
        if (b.watchingTransform && b.object->transform().Watcher() == &b) b.object->transform().SetWatcher(nullptr);
        b.watchingTransform = false;
        if (b.collider && b.collider->watcher == &b) b.collider->watcher = nullptr;
        if (b.rigidbody && b.rigidbody->watcher == &b) b.rigidbody->watcher = nullptr;
    }

    // ------------------------------------------------------------ records

    void track(GameObject& object) { pending.emplace_back(&object); }

    void processPending() {
        for (auto& ref : pending) {
            GameObject* object = ref.Get();
            if (!object || object->IsDestroyRequested()) continue;
            auto* collider = object->GetComponent<BoxCollider>();
            auto* rigidbody = object->GetComponent<Rigidbody>();
            auto found = byObject.find(object);
            if (!collider) {
                if (found != byObject.end()) remove(*found->second);
                continue;
            }
            Body* b = found != byObject.end() ? found->second : create(*object);
            if (b->collider && b->collider != collider && b->collider->watcher == b) b->collider->watcher = nullptr;
            if (b->rigidbody && b->rigidbody != rigidbody && b->rigidbody->watcher == b)
                b->rigidbody->watcher = nullptr;
            b->collider = collider;
            b->rigidbody = rigidbody;
            b->configured = false;
            collider->watcher = b;
            if (rigidbody) rigidbody->watcher = b;
            watchTransform(*b);
            queue(*b);
        }
        pending.clear();
    }

    Body* create(GameObject& object) {
        auto record = std::make_unique<Body>();
        record->id = nextId++;
        record->world = this;
        record->object = &object;
        record->index = bodies.size();
        Body* b = record.get();
        bodies.push_back(std::move(record));
        byObject.emplace(&object, b);
        return b;
    }

    void remove(Body& b) {
        unwatch(b);
        if (b.queued) std::erase(changed, &b);
        std::erase(toSync, &b);
        if (b.inWorld) world.removeRigidBody(b.body.get());
        b.inWorld = false;
        b.listed = false;
        b.parked = false;
        std::erase(unparked, &b);
        if (b.rigidbody) b.rigidbody->body = nullptr;
        std::erase(dynamicBodies, &b);
        std::erase(awakeFollowers, &b);
        byObject.erase(b.object);
        const std::size_t index = b.index;
        if (index + 1 != bodies.size()) {
            std::swap(bodies[index], bodies.back());
            bodies[index]->index = index;
        }
        bodies.pop_back();
    }

    void leaveWorld(Body& b) {
        if (!b.inWorld) return;
        world.removeRigidBody(b.body.get());
        b.inWorld = false;
        b.listed = false;
        b.parked = false;
        b.poseKnown = false;
        dynamicListDirty = true;
    }

    void enterWorld(Body& b) {
        if (b.inWorld) return;
        int group = GROUP_STATIC;
        int mask = MASK_OTHER;
        if (b.config.kind == BodyKind::Kinematic) {
            group = GROUP_KINEMATIC;
        } else if (b.config.kind == BodyKind::Dynamic || b.config.kind == BodyKind::Follower) {
            group = GROUP_DYNAMIC;
            mask = MASK_DYNAMIC;
        }
        world.addRigidBody(b.body.get(), group, mask);
        b.inWorld = true;
        b.listed = b.config.kind != BodyKind::Static;
        dynamicListDirty = true;
        if (b.config.kind == BodyKind::Kinematic) wakeFollower(b);
    }

    void wakeFollower(Body& b) {
        b.movedStep = step;
        if (b.awakeFollower) return;
        b.awakeFollower = true;
        awakeFollowers.push_back(&b);
    }

    // ------------------------------------------------------------ per-step sync

    static void computePose(ParentPose& pose) {
        if (!pose.parent) return;
        pose.world = pose.parent->LocalToWorldMatrix();
        pose.rotation = pose.parent->Rotation();
        pose.lossyScale = pose.parent->LossyScale();
    }

    const ParentPose& parentPose(const Transform* parent) {
        ParentPose* found = nullptr;
        if (lastParent < parentPoses.size() && parentPoses[lastParent].parent == parent) {
            found = &parentPoses[lastParent];
        } else {
            for (std::size_t i = 0; i < parentPoses.size(); ++i) {
                if (parentPoses[i].parent == parent) {
                    found = &parentPoses[i];
                    lastParent = i;
                    break;
                }
            }
        }
        if (!found) {
            ParentPose fresh;
            fresh.parent = parent;
            fresh.changedStep = step;
            if (parentPoses.size() >= MAX_CACHED_PARENTS) {
                // More parents than the cache holds: poses are computed for each child afresh.
                scratchPose = fresh;
                computePose(scratchPose);
                scratchPose.computedStep = step;
                return scratchPose;
            }
            parentPoses.push_back(fresh);
            lastParent = parentPoses.size() - 1;
            found = &parentPoses.back();
        }
        if (found->computedStep != step) {
            const Matrix4 before = found->world;
            computePose(*found);
            if (found->world != before) found->changedStep = step;
            found->computedStep = step;
        }
        return *found;
    }

    Inputs readInputs(const Body& b) const {
        Inputs in;
        const BoxCollider& collider = *b.collider;
        in.size = collider.Size;
        in.centre = collider.Center;
        in.friction = collider.Friction;
        in.restitution = collider.Restitution;
        if (const Rigidbody* rb = b.rigidbody) {
            in.hasRigidbody = true;
            in.kinematic = rb->IsKinematic;
            in.useGravity = rb->UseGravity;
            in.constraints = rb->Constraints & FreezeAll;
            in.mass = rb->Mass;
            in.mode = rb->DetectionMode;
        }
        return in;
    }

    static Config configFor(const Inputs& in, const Vector3& lossyScale) {
        Config c;
        c.size = glm::abs(in.size * lossyScale);
        c.centre = in.centre * lossyScale;
        c.friction = in.friction;
        c.restitution = in.restitution;
        if (in.hasRigidbody) {
            c.mass = in.mass;
            c.constraints = in.constraints;
            c.useGravity = in.useGravity;
            c.mode = in.mode;
            if (in.kinematic) {
                c.kind = BodyKind::Kinematic;
            } else if (c.constraints == FreezeAll) {
                c.kind = BodyKind::Follower;
            } else {
                c.kind = BodyKind::Dynamic;
            }
        }
        return c;
    }

    void rebuild(Body& b, const Config& c) {
        leaveWorld(b);
        const BodyKind oldKind = b.configured ? b.config.kind : c.kind;

        btVector3 half = toMetres(c.size * 0.5f);
        half.setMax(btVector3(MIN_HALF_EXTENT, MIN_HALF_EXTENT, MIN_HALF_EXTENT));
        auto shape = std::make_unique<btBoxShape>(half);

        const bool moving = c.kind == BodyKind::Dynamic || c.kind == BodyKind::Follower;
        const btScalar mass = moving ? std::max<btScalar>(c.mass, MIN_MASS) : 0.0f;
        btVector3 inertia(0, 0, 0);
        if (moving) shape->calculateLocalInertia(mass, inertia);

        if (!b.body) {
            btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape.get(), inertia);
            b.body = std::make_unique<btRigidBody>(info);
            b.body->setUserPointer(&b);
        } else {
            b.body->setCollisionShape(shape.get());
            b.body->setMassProps(mass, inertia);
        }
        b.shape = std::move(shape);
        btRigidBody& body = *b.body;
        body.updateInertiaTensor();

        int flags = body.getCollisionFlags() &
                    ~(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_KINEMATIC_OBJECT);
        if (c.kind == BodyKind::Static) flags |= btCollisionObject::CF_STATIC_OBJECT;
        if (c.kind == BodyKind::Kinematic) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
        body.setCollisionFlags(flags);
        body.setFlags(BT_DISABLE_WORLD_GRAVITY);
        body.setGravity(c.kind == BodyKind::Dynamic && c.useGravity ? toMetres(gravity) : btVector3(0, 0, 0));

        if (c.kind == BodyKind::Dynamic) {
            body.setLinearFactor(axisFactors(c.constraints, FreezePositionX, FreezePositionY, FreezePositionZ));
            body.setAngularFactor(axisFactors(c.constraints, FreezeRotationX, FreezeRotationY, FreezeRotationZ));
        } else {
            body.setLinearFactor(btVector3(moving ? 0.0f : 1.0f, moving ? 0.0f : 1.0f, moving ? 0.0f : 1.0f));
            body.setAngularFactor(btVector3(moving ? 0.0f : 1.0f, moving ? 0.0f : 1.0f, moving ? 0.0f : 1.0f));
        }
        if (c.kind != BodyKind::Dynamic || oldKind != BodyKind::Dynamic) {
            // Following the scene carries no momentum into a fall, and a frozen body keeps none.
            body.setLinearVelocity(btVector3(0, 0, 0));
            body.setAngularVelocity(btVector3(0, 0, 0));
        }
        body.setFriction(c.friction);
        body.setRestitution(c.restitution);
        body.setDamping(LINEAR_DAMPING, ANGULAR_DAMPING);

        const btScalar thinnest = std::min({half.x(), half.y(), half.z()}) * 2.0f;
        if (c.kind == BodyKind::Dynamic && c.mode != CollisionDetectionMode::Discrete) {
            body.setCcdMotionThreshold(thinnest * CCD_THRESHOLD_FACTOR);
            body.setCcdSweptSphereRadius(thinnest * 0.5f * CCD_RADIUS_FACTOR);
        } else {
            body.setCcdMotionThreshold(0);
            body.setCcdSweptSphereRadius(0);
        }
        body.forceActivationState(ACTIVE_TAG);
        body.setDeactivationTime(0);

        b.config = c;
        b.configured = true;
        b.poseKnown = false;
        if (b.rigidbody) b.rigidbody->body = &body;
        if (c.kind != BodyKind::Kinematic && b.awakeFollower) {
            b.awakeFollower = false;
            std::erase(awakeFollowers, &b);
        }
    }

    void pushPose(Body& b, const ParentPose& pp, const Vector3& lp, const Quaternion& lr, const Vector3& ls,
                  bool teleport) {
        const Vector3 worldPosition = Vector3(pp.world * Vector4(lp, 1.0f));
        const Quaternion worldRotation = pp.rotation * lr;
        const Vector3 origin = worldPosition + worldRotation * b.config.centre;
        btTransform t(toBullet(worldRotation), toMetres(origin));
        btRigidBody& body = *b.body;
        body.setWorldTransform(t);
        switch (b.config.kind) {
        case BodyKind::Static:
            body.setInterpolationWorldTransform(t);
            world.updateSingleAabb(&body);
            break;
        case BodyKind::Kinematic:
            // Bullet derives a kinematic body's velocity from its last two poses; a first
            // placement is a teleport, not a motion.
            if (teleport) body.setInterpolationWorldTransform(t);
            unpark(b);
            body.activate(true);
            wakeFollower(b);
            break;
        case BodyKind::Follower:
            body.setInterpolationWorldTransform(t);
            body.setLinearVelocity(btVector3(0, 0, 0));
            body.setAngularVelocity(btVector3(0, 0, 0));
            body.activate(true);
            break;
        case BodyKind::Dynamic:
            body.setInterpolationWorldTransform(t);
            body.activate(true);
            break;
        }
        b.localPosition = lp;
        b.localRotation = lr;
        b.localScale = ls;
        b.parent = pp.parent;
        b.poseKnown = true;
        if (b.rigidbody) b.rigidbody->transformDirty = false;
    }

    // Runs for the bodies that were told of a change and for the dynamic ones: reads the
    // object's flags, transform and component fields, compares, and applies what changed.
    void sync(Body& b) {
        if (b.syncedStep == step) return;
        b.syncedStep = step;
        GameObject& object = *b.object;
        const bool active = object.ActiveInHierarchy() && !object.IsDestroyRequested() && b.collider->Enabled() &&
                            (!b.rigidbody || b.rigidbody->Enabled());
        if (!active) {
            leaveWorld(b);
            // Its moves mean nothing until it is active again, which its components tell.
            if (b.watchingTransform && object.transform().Watcher() == &b) object.transform().SetWatcher(nullptr);
            b.watchingTransform = false;
            return;
        }
        watchTransform(b);
        // Read, so that the transform tells of its next move.
        (void)object.transform().WorldVersion();
        const GameObject* parentObject = object.Parent();
        const ParentPose& pp = parentPose(parentObject ? &parentObject->transform() : nullptr);
        const Transform& xf = object.transform();
        const Vector3& lp = xf.LocalPosition();
        const Quaternion& lr = xf.LocalRotation();
        const Vector3& ls = xf.LocalScale();
        const bool moved = !b.poseKnown || pp.parent != b.parent || pp.changedStep == step || lp != b.localPosition ||
                           lr != b.localRotation || ls != b.localScale || (b.rigidbody && b.rigidbody->transformDirty);

        const Inputs in = readInputs(b);
        bool reconfigure = !b.configured || !(in == b.inputs);
        Vector3 lossyScale = b.lossyScale;
        if (moved || reconfigure) {
            lossyScale = pp.lossyScale * ls;
            reconfigure = reconfigure || lossyScale != b.lossyScale;
        }
        bool teleport = false;
        if (reconfigure) {
            rebuild(b, configFor(in, lossyScale));
            b.inputs = in;
            b.lossyScale = lossyScale;
            teleport = true;
        }
        if (!b.inWorld) {
            enterWorld(b);
            teleport = true;
        }
        if (moved || teleport) pushPose(b, pp, lp, lr, ls, teleport || b.config.kind != BodyKind::Kinematic);

        if (b.config.kind == BodyKind::Dynamic && b.rigidbody) {
            Rigidbody& rb = *b.rigidbody;
            // The game's velocity honours the frozen axes, as forces and impulses do in Bullet.
            if (rb.Velocity != b.velocity) {
                b.body->setLinearVelocity(toMetres(rb.Velocity) * b.body->getLinearFactor());
                b.body->activate(true);
                b.velocity = rb.Velocity;
            }
            if (rb.AngularVelocity != b.angularVelocity) {
                b.body->setAngularVelocity(toBullet(rb.AngularVelocity) * b.body->getAngularFactor());
                b.body->activate(true);
                b.angularVelocity = rb.AngularVelocity;
            }
        }
    }

    void refreshDynamicList() {
        if (!dynamicListDirty) return;
        dynamicListDirty = false;
        dynamicBodies.clear();
        for (auto& b : bodies) {
            if (b->inWorld && b->config.kind == BodyKind::Dynamic) dynamicBodies.push_back(b.get());
        }
    }

    // ------------------------------------------------------------ after the step

    void writeBack() {
        for (Body* b : dynamicBodies) {
            btRigidBody& body = *b->body;
            if (!body.isActive()) continue;
            const btTransform& t = body.getWorldTransform();
            const Quaternion rotation = toQuaternion(t.getRotation());
            const Vector3 position = toUnits(t.getOrigin()) - rotation * b->config.centre;
            Transform& xf = b->object->transform();
            xf.SetPosition(position);
            xf.SetRotation(rotation);
            b->localPosition = xf.LocalPosition();
            b->localRotation = xf.LocalRotation();
            if (Rigidbody* rb = b->rigidbody) {
                rb->Velocity = toUnits(body.getLinearVelocity());
                rb->AngularVelocity = toVector(body.getAngularVelocity());
                b->velocity = rb->Velocity;
                b->angularVelocity = rb->AngularVelocity;
            }
        }
    }

    // A kinematic body that kept still for a whole step has a velocity of zero again; from then
    // on it only needs to be looked at when the scene moves it, so it goes to sleep at once
    // instead of after Bullet's two seconds.
    void sleepIdleFollowers() {
        std::size_t out = 0;
        for (Body* b : awakeFollowers) {
            if (b->movedStep == step) {
                awakeFollowers[out++] = b;
                continue;
            }
            b->awakeFollower = false;
            if (b->inWorld) {
                b->body->forceActivationState(ISLAND_SLEEPING);
                park(*b);
            }
        }
        awakeFollowers.resize(out);
    }

    // A sleeping kinematic body does nothing in Bullet's loops over non-static bodies (it has no
    // velocity, forces or motion state, and stays asleep until the scene moves it), so it leaves
    // that list until then. The list is rebuilt at most once a step, keeping the order of the
    // bodies that stay on it.
    void park(Body& b) {
        if (b.parked) return;
        b.parked = true;
        parkingChanged = true;
    }

    void unpark(Body& b) {
        if (!b.parked) return;
        b.parked = false;
        unparked.push_back(&b);
        parkingChanged = true;
    }

    void refreshParking() {
        if (!parkingChanged) return;
        parkingChanged = false;
        btAlignedObjectArray<btRigidBody*>& list = world.getNonStaticRigidBodies();
        int out = 0;
        for (int i = 0; i < list.size(); ++i) {
            btRigidBody* body = list[i];
            auto* b = static_cast<Body*>(body->getUserPointer());
            if (b->parked) {
                b->listed = false;
                continue;
            }
            list[out++] = body;
        }
        list.resize(out);
        for (Body* b : unparked) {
            if (b->parked || b->listed || !b->inWorld) continue;
            list.push_back(b->body.get());
            b->listed = true;
        }
        unparked.clear();
    }

    void collectContacts() {
        touchingNow.clear();
        const int count = dispatcher.getNumManifolds();
        for (int i = 0; i < count; ++i) {
            const btPersistentManifold* manifold = dispatcher.getManifoldByIndexInternal(i);
            bool touches = false;
            for (int j = 0; j < manifold->getNumContacts() && !touches; ++j) {
                touches = manifold->getContactPoint(j).getDistance() <= 0;
            }
            if (!touches) continue;
            auto* a = static_cast<Body*>(manifold->getBody0()->getUserPointer());
            auto* b = static_cast<Body*>(manifold->getBody1()->getUserPointer());
            if (!a || !b) continue;
            if (a->id > b->id) std::swap(a, b);
            touchingNow.push_back(Pair{a->id, b->id, a->object, b->object});
        }
        std::sort(touchingNow.begin(), touchingNow.end());
        touchingNow.erase(std::unique(touchingNow.begin(), touchingNow.end()), touchingNow.end());

        began.clear();
        std::set_difference(touchingNow.begin(), touchingNow.end(), touching.begin(), touching.end(),
                            std::back_inserter(began));
        touching.swap(touchingNow);
    }

    void dispatchContacts(Engine& engine) {
        if (began.empty()) return;
        toDispatch.clear();
        for (const Pair& p : began) toDispatch.emplace_back(p.a, p.b);
        for (auto& [a, b] : toDispatch) {
            if (a && b) engine.DispatchCollision(*a, Collision{b.Get()});
            if (a && b) engine.DispatchCollision(*b, Collision{a.Get()});
        }
        toDispatch.clear();
    }

    void fixedStep(Engine& engine, float deltaTime) {
        ++step;
        processPending();
        toSync.clear();
        toSync.swap(changed);
        for (Body* b : toSync) b->queued = false;
        for (Body* b : toSync) sync(*b);
        for (Body* b : dynamicBodies) sync(*b);
        refreshDynamicList();
        refreshParking();
        world.stepSimulation(deltaTime, 0, deltaTime);
        writeBack();
        sleepIdleFollowers();
        collectContacts();
        dispatchContacts(engine);
    }
};

// ---------------------------------------------------------------- public face

PhysicsWorld& PhysicsWorld::Install(Engine& engine) {
    if (auto* existing = engine.GetSubsystem<PhysicsWorld>()) return *existing;
    PhysicsWorld& world = engine.AddSubsystem(std::make_unique<PhysicsWorld>());
    // Objects awoken before the world existed announced themselves to nobody.
    std::vector<GameObject*> stack;
    for (const auto& scene : engine.LoadedScenes()) {
        for (std::size_t i = 0; i < scene->RootCount(); ++i) stack.push_back(scene->GetRoot(i));
    }
    while (!stack.empty()) {
        GameObject* object = stack.back();
        stack.pop_back();
        if (object->GetComponent<BoxCollider>()) world.Track(*object);
        for (std::size_t i = 0; i < object->ChildCount(); ++i) stack.push_back(object->GetChild(i));
    }
    return world;
}

// Bullet's memory is checked before the first of its objects is made.
PhysicsWorld::PhysicsWorld() : impl((PhysicsMemory::Install(), std::make_unique<Impl>())) {}

PhysicsWorld::~PhysicsWorld() = default;

void PhysicsWorld::Track(GameObject& object) { impl->track(object); }

Vector3 PhysicsWorld::Gravity() const { return impl->gravity; }

std::size_t PhysicsWorld::BodyCount() const {
    return static_cast<std::size_t>(
        std::count_if(impl->bodies.begin(), impl->bodies.end(), [](const auto& b) { return b->inWorld; }));
}

bool PhysicsWorld::HasBody(const GameObject& object) const {
    auto found = impl->byObject.find(&object);
    return found != impl->byObject.end() && found->second->inWorld;
}

std::optional<bool> PhysicsWorld::IsSleeping(const GameObject& object) const {
    auto found = impl->byObject.find(&object);
    if (found == impl->byObject.end() || !found->second->inWorld || !found->second->body) return std::nullopt;
    return found->second->body->getActivationState() == ISLAND_SLEEPING;
}

std::optional<Vector3> PhysicsWorld::ColliderSize(const GameObject& object) const {
    auto found = impl->byObject.find(&object);
    if (found == impl->byObject.end() || !found->second->inWorld || !found->second->shape) return std::nullopt;
    return toUnits(found->second->shape->getHalfExtentsWithMargin()) * 2.0f;
}

std::size_t PhysicsWorld::TouchingPairCount() const { return impl->touching.size(); }

void PhysicsWorld::FixedStep(Engine& engine, float deltaTime) { impl->fixedStep(engine, deltaTime); }

void PhysicsWorld::ObjectDestroyed(GameObject& object) {
    auto found = impl->byObject.find(&object);
    if (found != impl->byObject.end()) impl->remove(*found->second);
}

} // namespace vorlix

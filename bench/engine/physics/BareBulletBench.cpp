/*
 * Runs ray casts, capsule movers and a mixed world step directly on Bullet, with the layouts taken
 * from the bench scenes. BareWorld owns the Bullet world along with the shapes and objects put
 * into it, and each benchmark fills a fresh one before timing. The mover benchmark sends every
 * capsule through BareMove, which first asks PushOut how to leave an overlap and then sweeps with
 * SweepCallback. The ray benchmark relies on Bullet's own closest-hit callback, and the step
 * benchmark leaves all motion to the solver.
 */
#include "bench/engine/physics/BenchScenes.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <memory>
#include <vector>

namespace veltra::bench {
namespace {

/// The same scenes on Bullet alone, configured as the engine configures its world, to show the engine's
/// own cost next to the physics it drives.
class BareWorld {
public:
    BareWorld() : dispatcher(&configuration), world(&dispatcher, &broadphase, &solver, &configuration) {
        // With forced updates off, a step refreshes the bounds of active objects only. Anything
        // asleep, or moved between steps, keeps its old bounds until updateSingleAabb is called
        // for it.
        world.setForceUpdateAllAabbs(false);
        world.setGravity(btVector3(0, -9.81f, 0));
    }

    BareWorld(const BareWorld&) = delete;
    BareWorld& operator=(const BareWorld&) = delete;

    ~BareWorld() {
        // Counting down keeps the remaining indices valid while the array shrinks. The dynamics
        // world passes rigid bodies on to removeRigidBody, so plain objects and bodies can both
        // leave through this call.
        for (int i = world.getNumCollisionObjects() - 1; i >= 0; --i) {
            world.removeCollisionObject(world.getCollisionObjectArray()[i]);
        }
    }

    static btVector3 Bt(const engine::Vector3& v) { return btVector3(v.x, v.y, v.z); }

    btCollisionObject* StaticBox(const BoxLayout& layout) {
        // btBoxShape takes half extents, hence the 0.5: the 60 x 1 x 60 floor becomes 30, 0.5, 30.
        shapes.push_back(std::make_unique<btBoxShape>(Bt(layout.size * 0.5f)));
        auto object = std::make_unique<btCollisionObject>();
        object->setCollisionShape(shapes.back().get());
        object->setWorldTransform(btTransform(btQuaternion::getIdentity(), Bt(layout.center)));
        object->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
        // As Bullet files static rigid bodies: never paired with other static or kinematic objects.
        world.addCollisionObject(object.get(), btBroadphaseProxy::StaticFilter,
                                 btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
        // Marked asleep so that world steps skip recomputing its bounds, which were set when it
        // was added and do not change.
        object->setActivationState(ISLAND_SLEEPING);
        objects.push_back(std::move(object));
        return objects.back().get();
    }

    // Adds a box, ball or capsule body that this world owns; the shape must already be kept alive,
    // as by Own. A kinematic body gets mass 0 and no inertia whatever `mass` says, since the
    // solver does not move it.
    btRigidBody* Body(btCollisionShape* shape, float mass, const engine::Vector3& position,
                      bool kinematic = false) {
        btVector3 inertia(0, 0, 0);
        if (!kinematic) {
            shape->calculateLocalInertia(mass, inertia);
        }
        btRigidBody::btRigidBodyConstructionInfo info(kinematic ? 0.0f : mass, nullptr, shape, inertia);
        auto body = std::make_unique<btRigidBody>(info);
        body->setWorldTransform(btTransform(btQuaternion::getIdentity(), Bt(position)));
        if (kinematic) {
            // Must come before addRigidBody, which picks the collision filter from this flag and
            // would put a mass 0 body without it to sleep as static.
            body->setCollisionFlags(btCollisionObject::CF_KINEMATIC_OBJECT);
            body->forceActivationState(DISABLE_DEACTIVATION);
        }
        world.addRigidBody(body.get());
        btRigidBody* raw = body.get();
        objects.push_back(std::move(body));
        return raw;
    }

    void Floor() { StaticBox({{0, -0.5f, 0}, {60, 1, 60}}); }

    // Keeps the shape for as long as the world, as Bullet bodies only point at their shape. The
    // returned pointer stays valid when the vector grows, because only the unique_ptr moves.
    btCollisionShape* Own(std::unique_ptr<btCollisionShape> shape) {
        shapes.push_back(std::move(shape));
        return shapes.back().get();
    }

    // The order of these members matters. The world holds pointers to the four above it, so they
    // are built before it and destroyed after it. Objects go first, then shapes, and both before
    // the world, which is why the destructor has to take the objects out of the world itself.
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher;
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world;
    std::vector<std::unique_ptr<btCollisionShape>> shapes;
    std::vector<std::unique_ptr<btCollisionObject>> objects;
};

void BM_BareBulletRaycast(benchmark::State& state) {
    BareWorld bare;
    bare.Floor();
    for (const BoxLayout& box : LevelBoxes()) {
        bare.StaticBox(box);
    }
    const std::vector<RayLayout> rays = LevelRays();
    std::size_t next = 0;
    std::int64_t hits = 0;
    for (auto _ : state) {
        const RayLayout& ray = rays[next++ % rays.size()];
        const btVector3 from = BareWorld::Bt(ray.origin);
        const btVector3 to = BareWorld::Bt(ray.origin + ray.direction * kRayLength);
        btCollisionWorld::ClosestRayResultCallback callback(from, to);
        bare.world.rayTest(from, to, callback);
        hits += callback.hasHit() ? 1 : 0;
        benchmark::DoNotOptimize(callback.m_hitPointWorld);
    }
    state.SetItemsProcessed(state.iterations());
    // Share of the rays that hit something, from 0 to 1.
    state.counters["hitRate"] = static_cast<double>(hits) / static_cast<double>(state.iterations());
}

BENCHMARK(BM_BareBulletRaycast);

/// The closest hit of a sweep that is not the mover itself and that it moves towards.
class SweepCallback final : public btCollisionWorld::ClosestConvexResultCallback {
public:
    // `from` and `to` must differ, because the direction between them is normalized; BareMove
    // returns early on tiny moves and so never passes equal points.
    SweepCallback(const btCollisionObject* self, const btVector3& from, const btVector3& to)
        : ClosestConvexResultCallback(from, to), me(self), direction((to - from).normalized()) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return proxy->m_clientObject != me && ClosestConvexResultCallback::needsCollision(proxy);
    }

    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& result, bool normalInWorldSpace) override {
        // A dot product near 0 is a surface alongside the path, such as the floor under a sideways
        // move, and a positive one is a surface being left. Returning the unchanged fraction
        // ignores that hit and lets the sweep go on looking for others.
        if (result.m_hitNormalLocal.dot(direction) > -1e-4f) {
            return m_closestHitFraction;
        }
        return ClosestConvexResultCallback::addSingleResult(result, normalInWorldSpace);
    }

private:
    const btCollisionObject* me;
    btVector3 direction;
};

/// Sums how far the capsule must move to leave what it penetrates.
class PushOut final : public btCollisionWorld::ContactResultCallback {
public:
    explicit PushOut(const btCollisionObject* self) : me(self) {}

    btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper* wrapper0, int, int,
                             const btCollisionObjectWrapper*, int, int) override {
        // Penetration shows as a negative distance; overlaps of 0.0005 or less are left alone.
        if (point.getDistance() < -0.0005f) {
            // Bullet's normal points from the second object towards the first, so it is flipped
            // when the capsule is the second. A distance of -0.02 then adds 0.02 along the
            // direction that leads out.
            const btVector3 outwards =
                wrapper0->getCollisionObject() == me ? point.m_normalWorldOnB : -point.m_normalWorldOnB;
            push += outwards * -point.getDistance();
        }
        return 0;
    }

    const btCollisionObject* me;
    btVector3 push{0, 0, 0};
};

/// A capsule pushed out of what it penetrates, moved up by the step offset, sideways with one slide, and back
/// down: the least a collide-and-slide mover does with Bullet calls.
btVector3 BareMove(BareWorld& bare, btRigidBody& capsule, const btVector3& origin, const btVector3& delta) {
    constexpr float kSkin = 0.08f;
    // contactTest reads the pose from the capsule itself, while the sweeps below take theirs as
    // arguments.
    capsule.setWorldTransform(btTransform(btQuaternion::getIdentity(), origin));
    PushOut pushOut(&capsule);
    bare.world.contactTest(&capsule, pushOut);
    const btVector3 start = origin + pushOut.push;
    const auto* shape = static_cast<const btConvexShape*>(capsule.getCollisionShape());
    auto sweep = [&](const btVector3& from, const btVector3& move, btVector3* normal) {
        const float length = move.length();
        // Guards the divisions by `length` below and the normalized direction in SweepCallback.
        if (length < 1e-7f) {
            return from;
        }
        // Looks a skin width beyond the goal, so that a wall just behind it is noticed too. A move
        // of 0.3 is cast over 0.38.
        const btVector3 to = from + move * ((length + kSkin) / length);
        SweepCallback callback(&capsule, from, to);
        bare.world.convexSweepTest(shape, btTransform(btQuaternion::getIdentity(), from),
                                   btTransform(btQuaternion::getIdentity(), to), callback);
        if (!callback.hasHit()) {
            return from + move;
        }
        if (normal != nullptr) {
            *normal = callback.m_hitNormalWorld;
        }
        // Stops a skin width short of the hit: with the 0.38 cast, a hit at fraction 0.5 is 0.19
        // away and leaves 0.11 to travel. The lower bound of 0 keeps a capsule already closer than
        // the skin where it is instead of moving it back.
        const float travel = std::max(callback.m_closestHitFraction * (length + kSkin) - kSkin, 0.0f);
        return from + move * (std::min(travel, length) / length);
    };
    btVector3 position = sweep(start, btVector3(0, 0.3f, 0), nullptr);
    const btVector3 lateral(delta.x(), 0, delta.z());
    btVector3 normal(0, 0, 0);
    const btVector3 before = position;
    position = sweep(position, lateral, &normal);
    // The sweep writes `normal` only on a hit, so a zero vector means the whole sideways move was
    // made.
    if (!normal.isZero()) {
        // The slide takes what is left of the move and drops its part along the normal: a
        // remainder of (0.1, 0, 0.1) against a wall with normal (-1, 0, 0) becomes (0, 0, 0.1).
        const btVector3 rest = lateral - (position - before);
        position = sweep(position, rest - normal * rest.dot(normal), nullptr);
    }
    // Undoes the lift and applies the vertical part of the move in one sweep; a delta y of -0.05
    // makes it 0.35 down, ending early on whatever lies below.
    position = sweep(position, btVector3(0, -0.3f + delta.y(), 0), nullptr);
    capsule.setWorldTransform(btTransform(btQuaternion::getIdentity(), position));
    // Capsules moved later in the same step must find this one at its new place, and the next
    // world step would refresh the bounds too late for that.
    bare.world.updateSingleAabb(&capsule);
    return position;
}

void BM_BareBulletMoversOneSecond(benchmark::State& state) {
    BareWorld bare;
    bare.Floor();
    for (const BoxLayout& box : LevelBoxes()) {
        bare.StaticBox(box);
    }
    // Bullet's capsule height leaves out the round ends, so radius 0.5 and height 1 make a capsule
    // 2 units tall with its centre 1 above its foot; the skin of 0.08 gives the 1.08 below.
    btCollisionShape* capsuleShape = bare.Own(std::make_unique<btCapsuleShape>(0.5f, 1.0f));
    const std::vector<engine::Vector3> starts = MoverStarts();
    // Capsule centres a skin width above standing height, so no sweep starts in the floor.
    const engine::Vector3 standing(0, 1.08f, 0);
    std::vector<btRigidBody*> capsules;
    for (const engine::Vector3& start : starts) {
        capsules.push_back(bare.Body(capsuleShape, 0.0f, start + standing, true));
    }
    std::vector<btVector3> centers(capsules.size());
    for (auto _ : state) {
        for (std::size_t i = 0; i < capsules.size(); ++i) {
            // Restarts each iteration from the same centres; BareMove sets the capsule's transform
            // from the centre it is given.
            centers[i] = BareWorld::Bt(starts[i] + standing);
        }
        for (int step = 0; step < 60; ++step) {
            for (std::size_t i = 0; i < capsules.size(); ++i) {
                const engine::Vector3 move =
                    MoverVelocity(static_cast<int>(i)) * kStep + engine::Vector3(0, -0.05f, 0);
                centers[i] = BareMove(bare, *capsules[i], centers[i], BareWorld::Bt(move));
            }
            // With 0 as the substep limit Bullet takes the given time as exactly one step, with no
            // leftover time carried into the next call.
            bare.world.stepSimulation(kStep, 0, kStep);
        }
    }
    state.counters["movers"] = static_cast<double>(capsules.size());
    // Counts one move per capsule and step, 60 steps to an iteration, divided by the elapsed time.
    state.counters["moves/s"] = benchmark::Counter(
        static_cast<double>(state.iterations() * 60 * capsules.size()), benchmark::Counter::kIsRate);
}

BENCHMARK(BM_BareBulletMoversOneSecond)->Unit(benchmark::kMillisecond);

void BM_BareBulletWorldStepSleepingAndActive(benchmark::State& state) {
    BareWorld bare;
    bare.Floor();
    for (const BoxLayout& wall : PenWalls()) {
        bare.StaticBox(wall);
    }
    btCollisionShape* crateShape = bare.Own(std::make_unique<btBoxShape>(btVector3(0.25f, 0.25f, 0.25f)));
    std::vector<btRigidBody*> crates;
    for (const BoxLayout& layout : RestingCrates()) {
        crates.push_back(bare.Body(crateShape, 1.0f, layout.center));
    }
    btCollisionShape* ballShape = bare.Own(std::make_unique<btSphereShape>(0.3f));
    for (const BallLayout& layout : FlyingBalls()) {
        btRigidBody* ball = bare.Body(ballShape, 1.0f, layout.position);
        // Adding the body gave it the world's gravity, so this has to follow Body. The flag keeps
        // a later change of the world's gravity from reaching the ball.
        ball->setGravity(btVector3(0, 0, 0));
        ball->setFlags(ball->getFlags() | BT_DISABLE_WORLD_GRAVITY);
        // Full restitution without friction lets the balls go on bouncing instead of settling, so
        // there is still active work in later iterations.
        ball->setRestitution(1.0f);
        ball->setFriction(0.0f);
        ball->setLinearVelocity(BareWorld::Bt(layout.velocity));
    }
    // Bullet multiplies the two sides' restitution: the pen must be bouncy too, as the engine's combine
    // gives.
    for (const auto& object : bare.objects) {
        // Matches the floor and the pen walls. Crates keep Bullet's default restitution of 0, so
        // their product with the floor remains 0 and they do not bounce.
        if (object->isStaticObject()) {
            object->setRestitution(1.0f);
        }
    }
    // One step with the crates awake comes before they are put to sleep by hand, which saves
    // waiting for Bullet's own deactivation time.
    bare.world.stepSimulation(kStep, 0, kStep);
    for (btRigidBody* crate : crates) {
        crate->setActivationState(ISLAND_SLEEPING);
    }
    for (auto _ : state) {
        bare.world.stepSimulation(kStep, 0, kStep);
    }
    int sleeping = 0;
    for (const btRigidBody* crate : crates) {
        // Counted after timing to show whether the crates stayed asleep; a number below the crate
        // count means that some timed steps also simulated woken crates.
        sleeping += crate->getActivationState() == ISLAND_SLEEPING ? 1 : 0;
    }
    state.counters["sleeping"] = sleeping;
}

BENCHMARK(BM_BareBulletWorldStepSleepingAndActive)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace veltra::bench

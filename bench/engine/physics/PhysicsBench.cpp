/*
 * Measures raycasts against the level, one second of walking character movers, and single steps of
 * a world with sleeping crates and flying balls. Each benchmark starts a fresh engine through
 * PhysicsScope, fills it from the BenchScenes layouts, and only then enters the timed loop. The
 * scope must outlive every object made in it, because its destructor shuts the engine down. The
 * counters set after the loops show what the scene did, so a changed time can be told from a
 * changed workload.
 */
#include "bench/engine/physics/BenchScenes.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/data/Resources.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CharacterMover.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsMaterial.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace veltra::bench {
namespace {

using namespace engine;

/// A headless engine with a physics system, for one benchmark.
class PhysicsScope {
public:
    PhysicsScope() {
        Log::SetEcho(false);
        Engine::Initialize();
        // The scope keeps its own reference so that Step can drive the physics directly, without
        // the rest of an engine frame.
        system = CreatePhysicsSystem();
        Engine::AddSystem(system);
    }

    ~PhysicsScope() {
        // The engine goes down before the resources, which own the material given to the ball
        // colliders. The benchmark library may call a function several times while it settles on
        // an iteration count, so each run has to clear this global state for the next.
        Engine::Shutdown();
        Resources::Clear();
    }

    PhysicsScope(const PhysicsScope&) = delete;
    PhysicsScope& operator=(const PhysicsScope&) = delete;

    void Step() { system->FixedStep(kStep); }

    static BoxCollider* Box(const BoxLayout& layout) {
        SceneObject* object = SceneObject::Create("Box");
        object->GetTransform().SetPosition(layout.center);
        auto* box = object->AddComponent<BoxCollider>();
        box->SetSize(layout.size);
        return box;
    }

    static void Floor() { Box({{0, -0.5f, 0}, {60, 1, 60}}); }

private:
    std::shared_ptr<EngineSystem> system;
};

void BM_Raycast(benchmark::State& state) {
    PhysicsScope scope;
    PhysicsScope::Floor();
    for (const BoxLayout& box : LevelBoxes()) {
        PhysicsScope::Box(box);
    }
    const std::vector<RayLayout> rays = LevelRays();
    std::size_t next = 0;
    std::int64_t hits = 0;
    for (auto _ : state) {
        // The index wraps, so iteration 1024 starts again at the first ray and long runs repeat
        // the same mix.
        const RayLayout& ray = rays[next++ % rays.size()];
        RaycastHit hit;
        hits += Physics::Raycast(ray.origin, ray.direction, hit, kRayLength) ? 1 : 0;
        benchmark::DoNotOptimize(hit);
    }
    state.SetItemsProcessed(state.iterations());
    // A share between 0 and 1: 750 hits in 1000 iterations give 0.75.
    state.counters["hitRate"] = static_cast<double>(hits) / static_cast<double>(state.iterations());
}

BENCHMARK(BM_Raycast);

void BM_MoversOneSecond(benchmark::State& state) {
    PhysicsScope scope;
    PhysicsScope::Floor();
    for (const BoxLayout& box : LevelBoxes()) {
        PhysicsScope::Box(box);
    }
    const std::vector<Vector3> starts = MoverStarts();
    std::vector<CharacterMover*> movers;
    for (const Vector3& start : starts) {
        SceneObject* object = SceneObject::Create("Mover");
        object->GetTransform().SetPosition(start);
        auto* mover = object->AddComponent<CharacterMover>();
        // Lifts the capsule's centre 1 m above the object's position, so the start points can be
        // given at floor level.
        mover->SetCenter({0, 1, 0});
        movers.push_back(mover);
    }
    // Leaves the first step after the set-up out of the timing.
    scope.Step();
    for (auto _ : state) {
        // Every iteration walks the same path from the same starts. The reset happens with the
        // clock stopped, so only moves and steps are timed.
        state.PauseTiming();
        for (std::size_t i = 0; i < movers.size(); ++i) {
            movers[i]->GetTransform().SetPosition(starts[i]);
        }
        state.ResumeTiming();
        for (int step = 0; step < 60; ++step) {
            for (std::size_t i = 0; i < movers.size(); ++i) {
                // One step asks for 4 / 60, about 0.067 m, along the heading, plus 0.05 m down to
                // keep the mover pressed to the floor.
                movers[i]->Move(MoverVelocity(static_cast<int>(i)) * kStep + Vector3(0, -0.05f, 0));
            }
            scope.Step();
        }
    }
    state.counters["movers"] = static_cast<double>(movers.size());
    // The library divides this total by the measured time. Ten iterations with 100 movers count as
    // 10 * 60 * 100 = 60000 moves.
    state.counters["moves/s"] = benchmark::Counter(
        static_cast<double>(state.iterations() * 60 * movers.size()), benchmark::Counter::kIsRate);
}

BENCHMARK(BM_MoversOneSecond)->Unit(benchmark::kMillisecond);

void BM_WorldStepSleepingAndActive(benchmark::State& state) {
    PhysicsScope scope;
    PhysicsScope::Floor();
    for (const BoxLayout& wall : PenWalls()) {
        PhysicsScope::Box(wall);
    }
    std::vector<Rigidbody*> crates;
    for (const BoxLayout& layout : RestingCrates()) {
        // The crates get a Rigidbody on top of the collider; the floor and pen walls, made by the
        // same helper, do not.
        crates.push_back(PhysicsScope::Box(layout)->GetSceneObject().AddComponent<Rigidbody>());
    }
    auto bouncy = std::make_unique<PhysicsMaterial>();
    bouncy->SetBounciness(1.0f);
    bouncy->SetFriction(0.0f);
    // The combine modes let the ball's values decide each contact: a bounciness of 1 wins as the
    // maximum and a friction of 0 as the minimum, whatever the wall has.
    bouncy->SetBounceCombine(PhysicsMaterialCombine::Maximum);
    bouncy->SetFrictionCombine(PhysicsMaterialCombine::Minimum);
    // Ownership moves to Resources here, so the material must be fully set up before this line,
    // and the raw pointer is good only until Resources are cleared.
    auto* material =
        static_cast<PhysicsMaterial*>(Resources::Add("data/bench/bouncy.json", std::move(bouncy)));
    std::vector<Rigidbody*> balls;
    for (const BallLayout& layout : FlyingBalls()) {
        SceneObject* object = SceneObject::Create("Ball");
        object->GetTransform().SetPosition(layout.position);
        auto* sphere = object->AddComponent<SphereCollider>();
        sphere->SetRadius(0.3f);
        sphere->SetMaterial(material);
        auto* body = object->AddComponent<Rigidbody>();
        // Without gravity or drag nothing slows a ball between bounces, which keeps all of them
        // active throughout the run.
        body->SetUseGravity(false);
        body->SetDrag(0.0f);
        body->SetAngularDrag(0.0f);
        body->SetVelocity(layout.velocity);
        balls.push_back(body);
    }
    scope.Step();
    // The crates are put to sleep explicitly, so the timed steps need not wait for them to settle.
    for (Rigidbody* crate : crates) {
        crate->Sleep();
    }
    for (auto _ : state) {
        scope.Step();
    }
    // The intended load is 200 sleeping crates and 20 awake balls. Other figures mean that the
    // timed steps measured a different mix.
    int sleeping = 0;
    for (const Rigidbody* crate : crates) {
        sleeping += crate->IsSleeping() ? 1 : 0;
    }
    int awake = 0;
    for (const Rigidbody* ball : balls) {
        awake += ball->IsSleeping() ? 0 : 1;
    }
    state.counters["sleeping"] = sleeping;
    state.counters["awake"] = awake;
}

BENCHMARK(BM_WorldStepSleepingAndActive)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace veltra::bench

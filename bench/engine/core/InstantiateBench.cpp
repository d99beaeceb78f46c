#include "bench/engine/core/CoreBenchSupport.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/data/Instantiate.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace veltra::bench {
namespace {

constexpr int kPrefabObjects = 20;

/// A 20-object template in the template scene (a tree of three children per object); every third
/// object carries a BenchPart whose references point inside the hierarchy and to `outside`.
engine::SceneObject* MakePrefab(engine::SceneObject& outside) {
    engine::Scene& templates = engine::SceneManager::TemplateScene();
    std::vector<engine::SceneObject*> objects;
    for (int index = 0; index < kPrefabObjects; ++index) {
        engine::SceneObject* object = engine::SceneObject::Create("Part" + std::to_string(index), &templates);
        if (index > 0) {
            object->GetTransform().SetParent(&objects[(index - 1) / 3]->GetTransform(), false);
            object->GetTransform().SetLocalPosition({0.1f * index, 0.0f, 0.5f});
        }
        objects.push_back(object);
    }
    BenchPart* previous = nullptr;
    for (int index = 0; index < kPrefabObjects; index += 3) {
        auto* part = objects[index]->AddComponent<BenchPart>();
        part->target = objects[(index + 1) % kPrefabObjects];
        part->peer = previous;
        part->curve = {0.0f, 0.5f, 1.0f, 0.5f};
        previous = part;
    }
    objects.front()->AddComponent<BenchPart>()->target = &outside;
    return objects.front();
}

// Copying alone; destroying the copies is kept out of the timing.
void InstantiatePrefab20(benchmark::State& state) {
    BenchEngine bench;
    engine::SceneObject* outside = engine::SceneObject::Create("Outside");
    engine::SceneObject* prefab = MakePrefab(*outside);
    for (auto _ : state) {
        engine::SceneObject* copy = engine::Instantiate(*prefab);
        benchmark::DoNotOptimize(copy);
        state.PauseTiming();
        engine::Destroy(copy);
        bench.Frame();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kPrefabObjects);
}

BENCHMARK(InstantiatePrefab20);

// The whole round: copy, destroy, and the frame that runs its hooks and frees it.
void InstantiateDestroyFramePrefab20(benchmark::State& state) {
    BenchEngine bench;
    engine::SceneObject* outside = engine::SceneObject::Create("Outside");
    engine::SceneObject* prefab = MakePrefab(*outside);
    for (auto _ : state) {
        engine::SceneObject* copy = engine::Instantiate(*prefab);
        engine::Destroy(copy);
        bench.Frame();
    }
    state.SetItemsProcessed(state.iterations() * kPrefabObjects);
}

BENCHMARK(InstantiateDestroyFramePrefab20);

// The same frame without any copy, to subtract.
void EmptyFrame(benchmark::State& state) {
    BenchEngine bench;
    engine::SceneObject::Create("Outside");
    for (auto _ : state) {
        bench.Frame();
    }
}

BENCHMARK(EmptyFrame);

} // namespace
} // namespace veltra::bench

#include "bench/engine/core/CoreBenchSupport.h"
#include "engine/core/Engine.h"
#include "engine/core/Math.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "framework/FrameworkTypes.h"
#include "framework/core/pool/PoolManager.h"
#include "framework/core/pool/PoolObject.h"

#include <algorithm>
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <new>

// Every allocation of the process goes through these, so a benchmark can count the ones made by the
// code it measures.
namespace {
std::size_t allocationCount = 0;

void* CountedAllocation(std::size_t size) {
    ++allocationCount;
    if (void* memory = std::malloc(size == 0 ? 1 : size)) {
        return memory;
    }
    throw std::bad_alloc();
}
} // namespace

void* operator new(std::size_t size) {
    return CountedAllocation(size);
}

void* operator new[](std::size_t size) {
    return CountedAllocation(size);
}

void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    ++allocationCount;
    return std::malloc(size == 0 ? 1 : size);
}

void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    ++allocationCount;
    return std::malloc(size == 0 ? 1 : size);
}

void operator delete(void* memory) noexcept {
    std::free(memory);
}

void operator delete[](void* memory) noexcept {
    std::free(memory);
}

void operator delete(void* memory, std::size_t) noexcept {
    std::free(memory);
}

void operator delete[](void* memory, std::size_t) noexcept {
    std::free(memory);
}

namespace veltra::bench {
namespace {

using VeltraFPSRuntime::PoolManager;
using VeltraFPSRuntime::PoolObject;

// One physics step per frame, so that every frame of the loop makes the same allocations.
constexpr float kFrameSeconds = 0.02f;
// Four frames of life: the copy returns itself in the routine pass of the fourth frame after the pop.
constexpr float kLifetime = 3.5f * kFrameSeconds;
constexpr int kWarmUpCycles = 8;

void Frame() {
    engine::Engine::RunFrame(kFrameSeconds);
}

/// A pooled copy taken and returned by its own delayed routine, over and over: what a shell casing or
/// an impact effect does on every shot. Counts the allocations of the pop, and those of the frames until
/// the copy is back in its container beyond what as many frames cost with nothing in flight.
void PoolPopAndDelayedReturn(benchmark::State& state) {
    BenchEngine bench;
    VeltraFPSRuntime::RegisterFrameworkTypes();
    engine::SceneObject* root = engine::SceneObject::Create("Casing", &engine::SceneManager::TemplateScene());
    auto* original = root->AddComponent<PoolObject>();
    original->SetDelayedTime(kLifetime);
    PoolManager* manager = PoolManager::Instance();
    manager->InstantiateContainer(original, PoolManager::Allocator::Fixed, 1);

    const engine::Vector3 where{1.0f, 2.0f, 3.0f};
    bool returned = true;
    auto cycle = [&](std::size_t& popAllocations, std::size_t& frameAllocations, int& frames) {
        const std::size_t start = allocationCount;
        engine::SceneObject* copy = manager->CreateOrPop(original, where, engine::IdentityRotation());
        popAllocations += allocationCount - start;
        if (copy == nullptr) {
            returned = false;
            return;
        }
        const std::size_t popped = allocationCount;
        frames = 0;
        while (copy->ActiveSelf() && frames < 100) {
            Frame();
            ++frames;
        }
        returned = returned && !copy->ActiveSelf();
        frameAllocations += allocationCount - popped;
    };

    std::size_t ignored = 0;
    int frames = 0;
    for (int index = 0; index < kWarmUpCycles; ++index) {
        cycle(ignored, ignored, frames);
    }
    std::size_t popAllocations = 0;
    std::size_t cycleFrameAllocations = 0;
    std::size_t idleFrameAllocations = 0;
    std::size_t idleFrames = 0;
    for (auto _ : state) {
        cycle(popAllocations, cycleFrameAllocations, frames);
        // As many frames with nothing in flight: the frame loop's own cost, taken out of the figure.
        state.PauseTiming();
        const std::size_t idleStart = allocationCount;
        for (int index = 0; index < frames; ++index) {
            Frame();
        }
        idleFrameAllocations += allocationCount - idleStart;
        idleFrames += static_cast<std::size_t>(frames);
        state.ResumeTiming();
    }
    if (!returned) {
        state.SkipWithError("the pooled copy did not come back by itself");
        return;
    }
    const auto cycles = static_cast<double>(state.iterations());
    state.counters["allocs/pop"] = static_cast<double>(popAllocations) / cycles;
    state.counters["allocs/return"] =
        (static_cast<double>(cycleFrameAllocations) - static_cast<double>(idleFrameAllocations)) / cycles;
    state.counters["allocs/idle frame"] =
        static_cast<double>(idleFrameAllocations) / static_cast<double>(std::max<std::size_t>(idleFrames, 1));
    state.counters["frames/cycle"] = static_cast<double>(idleFrames) / cycles;
}

BENCHMARK(PoolPopAndDelayedReturn);

} // namespace
} // namespace veltra::bench

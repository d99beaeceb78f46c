#include "bench/engine/core/CoreBenchSupport.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneObject.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace veltra::bench {
namespace {

constexpr int kHosts = 100;

engine::Routine EveryFrame(int* counter) {
    for (;;) {
        ++*counter;
        co_await engine::NextFrame{};
    }
}

engine::Routine WaitingLong(int* counter) {
    for (;;) {
        ++*counter;
        co_await engine::WaitForSeconds{1.0e6f};
    }
}

engine::Routine OneFrame(int* counter) {
    ++*counter;
    co_await engine::NextFrame{};
}

engine::Routine NestedEveryFrame(int* counter) {
    for (;;) {
        co_await OneFrame(counter);
    }
}

std::vector<BenchPart*> MakeHosts() {
    std::vector<BenchPart*> hosts;
    for (int index = 0; index < kHosts; ++index) {
        hosts.push_back(
            engine::SceneObject::Create("Host" + std::to_string(index))->AddComponent<BenchPart>());
    }
    return hosts;
}

/// One frame in which `state.range(0)` routines, spread over 100 components, each resume once.
void ResumeWaitingRoutines(benchmark::State& state) {
    BenchEngine bench;
    const std::vector<BenchPart*> hosts = MakeHosts();
    int resumes = 0;
    for (int index = 0; index < state.range(0); ++index) {
        (void)hosts[index % kHosts]->StartRoutine(EveryFrame(&resumes));
    }
    bench.Frame();
    for (auto _ : state) {
        bench.Frame();
    }
    benchmark::DoNotOptimize(resumes);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

BENCHMARK(ResumeWaitingRoutines)->Arg(1000)->Arg(10000);

/// The same number of routines waiting on seconds that do not come due: the cost of looking.
void CheckWaitingRoutines(benchmark::State& state) {
    BenchEngine bench;
    const std::vector<BenchPart*> hosts = MakeHosts();
    int resumes = 0;
    for (int index = 0; index < state.range(0); ++index) {
        (void)hosts[index % kHosts]->StartRoutine(WaitingLong(&resumes));
    }
    bench.Frame();
    for (auto _ : state) {
        bench.Frame();
    }
    benchmark::DoNotOptimize(resumes);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

BENCHMARK(CheckWaitingRoutines)->Arg(10000);

/// Parents that each wait on a one-frame child, then start the next: children and parents take
/// turns, so a frame resumes half of them either way.
void ResumeNestedRoutines(benchmark::State& state) {
    BenchEngine bench;
    const std::vector<BenchPart*> hosts = MakeHosts();
    int resumes = 0;
    for (int index = 0; index < state.range(0); ++index) {
        (void)hosts[index % kHosts]->StartRoutine(NestedEveryFrame(&resumes));
    }
    bench.Frame();
    for (auto _ : state) {
        bench.Frame();
    }
    benchmark::DoNotOptimize(resumes);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

BENCHMARK(ResumeNestedRoutines)->Arg(10000);

} // namespace
} // namespace veltra::bench

/*
 * Times engine frames that carry a chosen number of looping 3D sources, against either the null or
 * the loopback output. Both benchmarks go through one function, which sets up the engine, a clip
 * shared by the sources, the listener and the sources themselves before timing starts. The timed
 * loop then holds only the listener's turn and the frame.
 */
#include "engine/audio/Audio.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

namespace {

// One frame of the engine with `sources` looping 3D sources scattered round a moving listener: the audio
// module's per-frame cost (clock, positions, gains, output calls) on the given output.
void FrameWithSources(benchmark::State& state, engine::AudioOutputMode mode) {
    engine::Log::SetEcho(false);
    engine::Engine::Initialize();
    engine::Engine::AddSystem(engine::CreateAudioSystem(mode));
    std::vector<std::int16_t> samples(48000);
    for (std::size_t index = 0; index < samples.size(); ++index) {
        // The phase grows by 0.05 radians a sample, so a period is about 126 samples, or 382 Hz at
        // 48000 samples a second; the peak of 12000 stays inside the 16-bit range.
        samples[index] = static_cast<std::int16_t>(12000.0 * std::sin(static_cast<double>(index) * 0.05));
    }
    auto clip = engine::AudioClip::Create("bench", std::move(samples), 1, 48000);
    if (!clip.Ok()) {
        state.SkipWithError("cannot make the clip");
        return;
    }
    engine::SceneObject* ears = engine::SceneObject::Create("Ears");
    ears->AddComponent<engine::AudioListener>();
    const auto count = static_cast<int>(state.range(0));
    for (int index = 0; index < count; ++index) {
        engine::SceneObject* object = engine::SceneObject::Create("Speaker");
        // The angle advances 0.7 radians per source and the distance cycles from 2 to 11, so index
        // 13 stands 5 units out at 9.1 radians.
        object->GetTransform().SetPosition(
            engine::Vector3(std::cos(index * 0.7f), 0.0f, std::sin(index * 0.7f)) *
            (2.0f + static_cast<float>(index % 10)));
        auto* source = object->AddComponent<engine::AudioSource>();
        source->clip = clip.Value().get();
        source->loop = true;
        source->spatialBlend = 1.0f;
        source->Play();
    }
    float angle = 0.0f;
    for (auto _ : state) {
        angle += 1.0f;
        ears->GetTransform().SetEulerAngles(engine::Vector3(0.0f, angle, 0.0f));
        engine::Engine::RunFrame(1.0f / 60.0f);
    }
    // One item is one source in one frame, which makes the rates for 16 and 128 sources
    // comparable.
    state.SetItemsProcessed(state.iterations() * count);
    engine::Engine::Shutdown();
    engine::Log::SetEcho(true);
}

void NullOutputFrame(benchmark::State& state) {
    FrameWithSources(state, engine::AudioOutputMode::Null);
}

void LoopbackOutputFrame(benchmark::State& state) {
    FrameWithSources(state, engine::AudioOutputMode::Loopback);
}

} // namespace

BENCHMARK(NullOutputFrame)->Arg(16)->Arg(128);
BENCHMARK(LoopbackOutputFrame)->Arg(16)->Arg(128);

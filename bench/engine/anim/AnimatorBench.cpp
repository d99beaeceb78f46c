#include "app/Bootstrap.h"
#include "engine/anim/Animation.h"
#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/data/Instantiate.h"
#include "engine/data/Resources.h"

#include <benchmark/benchmark.h>

#include <filesystem>

namespace {

constexpr int kSoldiers = 50;
constexpr int kFire = engine::Animator::StringToHash("Fire");

void StartEngine() {
    engine::Log::SetEcho(false);
    veltra::StartOptions options;
    options.dataDir = std::filesystem::temp_directory_path() / "veltra-anim-bench";
    options.assetsDir = VELTRA_ASSETS_DIR;
    veltra::StartEngine(options);
}

/// 50 soldiers (15 bones, a locomotion blend tree on the base layer, an upper-body layer, an IK pass) moving
/// at different speeds and directions, some of them crouched or firing: one animation step of a frame.
void AnimatorEvaluationOf50Soldiers(benchmark::State& state) {
    StartEngine();
    engine::SceneObject* rig = engine::Resources::LoadPrefab("animation/soldier/SoldierRig.json");
    if (rig == nullptr) {
        state.SkipWithError("the soldier rig did not load");
        veltra::StopEngine();
        return;
    }
    for (int index = 0; index < kSoldiers; ++index) {
        engine::SceneObject* soldier = engine::Instantiate(*rig);
        soldier->GetTransform().SetPosition(
            {static_cast<float>(index % 10) * 2.0f, 0.0f, static_cast<float>(index / 10) * 2.0f});
        auto* animator = soldier->GetComponent<engine::Animator>();
        animator->SetFloat("Speed", static_cast<float>(index % 5) * 0.9f);
        animator->SetFloat("Direction", static_cast<float>(index % 3 - 1) * 0.6f);
        animator->SetBool("IsCrouching", index % 7 == 0);
    }
    const auto system = engine::CreateAnimationSystem();
    const float frame = 1.0f / 60.0f;
    for (int warmUp = 0; warmUp < 30; ++warmUp) {
        system->Animate(frame);
    }
    int frameIndex = 0;
    for (auto _ : state) {
        // A few soldiers start a shot every frame, as the combat behaviours do, so upper-body fades keep
        // running.
        const auto& animators = engine::Animator::Running();
        for (std::size_t index = static_cast<std::size_t>(frameIndex % 10); index < animators.size();
             index += 10) {
            animators[index]->CrossFadeInFixedTime(kFire, 0.1f, 1);
        }
        ++frameIndex;
        system->Animate(frame);
    }
    state.counters["soldiers"] = static_cast<double>(engine::Animator::Running().size());
    veltra::StopEngine();
}

BENCHMARK(AnimatorEvaluationOf50Soldiers)->Unit(benchmark::kMicrosecond);

} // namespace

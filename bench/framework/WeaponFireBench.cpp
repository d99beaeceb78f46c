#include "app/Bootstrap.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/data/Instantiate.h"
#include "engine/data/Resources.h"
#include "engine/input/Input.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsMaterial.h"
#include "engine/settings/Settings.h"
#include "framework/input/DefaultInputController.h"
#include "framework/input/DefaultInputMapping.h"
#include "framework/weapons/FPInventory.h"
#include "framework/weapons/WeaponRayShootingSystem.h"
#include "framework/weapons/WeaponReloadSystem.h"
#include "game/weapons/WeaponLoadout.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>

// Counts every heap allocation of the process. The allocator itself is glibc's: the operator new
// replacement of the pool benchmark in this binary and all other code reach it through malloc, so
// hooking malloc sees what a second operator new could not be linked beside the first.
extern "C" void* __libc_malloc(std::size_t size);

namespace {
std::atomic<std::size_t> mallocCount{0};
} // namespace

extern "C" void* malloc(std::size_t size) noexcept {
    mallocCount.fetch_add(1, std::memory_order_relaxed);
    return __libc_malloc(size);
}

namespace {

constexpr float kFrameSeconds = 1.0f / 60.0f;
/// Sixteen seconds: longer than the longest-lived pooled effect (decals return after 15 s), so the pools
/// have reached the size steady fire keeps in use and further shots only pop and return.
constexpr int kWarmUpFrames = 960;
/// Ten seconds of game time.
constexpr int kMeasuredFrames = 600;
constexpr int kAK47 = 2;

void AddBox(const char* name, const engine::Vector3& position, const engine::Vector3& size,
            engine::PhysicsMaterial* material) {
    engine::SceneObject* box = engine::SceneObject::Create(name);
    box->GetTransform().SetPosition(position);
    auto* collider = box->AddComponent<engine::BoxCollider>();
    collider->SetSize(size);
    collider->SetMaterial(material);
}

/// The player holding the AK47 and firing it (reloading by itself whenever the magazine is empty) for ten
/// seconds of fixed 1/60 s frames into 20 standing soldiers in a 16 m x 20 m concrete arena: rays,
/// damage, deaths, decals, shells and muzzle effects every shot. One benchmark iteration is one frame;
/// the counters give the allocations per shot and per frame after a sixteen-second warm-up in which the
/// pools fill up.
void AK47FiringIntoACrowd(benchmark::State& state) {
    engine::Log::SetEcho(false);
    veltra::StartOptions options;
    options.dataDir = std::filesystem::temp_directory_path() / "veltra-weapon-fire-bench";
    std::error_code ignored;
    std::filesystem::remove_all(options.dataDir, ignored);
    options.assetsDir = VELTRA_ASSETS_DIR;
    veltra::StartEngine(options);
    engine::Settings::Store().SetInt("AK47", 1);

    auto* concrete = engine::Resources::Load<engine::PhysicsMaterial>("data/materials/Concrete.json");
    AddBox("Floor", {0.0f, -0.5f, 8.0f}, {16.0f, 1.0f, 20.0f}, concrete);
    AddBox("Back", {0.0f, 2.0f, 18.25f}, {16.0f, 5.0f, 0.5f}, concrete);
    AddBox("Left", {-8.25f, 2.0f, 8.0f}, {0.5f, 5.0f, 20.0f}, concrete);
    AddBox("Right", {8.25f, 2.0f, 8.0f}, {0.5f, 5.0f, 20.0f}, concrete);
    AddBox("Front", {0.0f, 2.0f, -2.25f}, {16.0f, 5.0f, 0.5f}, concrete);

    engine::SceneObject* playerPrefab = engine::Resources::LoadPrefab("prefabs/Player.json");
    engine::SceneObject* soldierPrefab = engine::Resources::LoadPrefab("prefabs/SoldierEnemy.json");
    if (playerPrefab == nullptr || soldierPrefab == nullptr) {
        state.SkipWithError("the player or soldier prefab did not load");
        veltra::StopEngine();
        return;
    }
    // The player is the root of its hierarchy (where the weapon systems find its controller, so recoil
    // and weapon animation take part); keyboard and mouse input sit beside it.
    engine::Instantiate(*playerPrefab);
    auto* input =
        engine::SceneObject::Create("Input")->AddComponent<VeltraFPSRuntime::DefaultInputController>();
    input->SetDefaultInputMapping(engine::Resources::Load<VeltraFPSRuntime::DefaultInputMapping>(
        "data/input/DefaultInputMapping.json"));
    for (int index = 0; index < 20; ++index) {
        engine::SceneObject* soldier = engine::Instantiate(*soldierPrefab);
        soldier->GetTransform().SetPosition(
            {static_cast<float>(index % 5) * 1.2f - 2.4f, 0.0f, 8.0f + static_cast<float>(index / 5) * 1.5f});
    }
    engine::Engine::RunFrame(kFrameSeconds);
    WeaponLoadout* loadout = WeaponLoadout::Find();
    if (loadout == nullptr) {
        state.SkipWithError("the player has no weapon loadout");
        veltra::StopEngine();
        return;
    }
    loadout->Draw(kAK47);
    for (int frame = 0; frame < 60; ++frame) {
        engine::Engine::RunFrame(kFrameSeconds);
    }
    VeltraFPSRuntime::FPInventory* inventory = VeltraFPSRuntime::FPInventory::instance.Get();
    engine::Transform* weapon = inventory != nullptr ? inventory->GetActiveWeaponTransform() : nullptr;
    auto* shooting = weapon != nullptr
                         ? weapon->GetSceneObject().GetComponent<VeltraFPSRuntime::WeaponRayShootingSystem>()
                         : nullptr;
    auto* reload = weapon != nullptr
                       ? weapon->GetSceneObject().GetComponent<VeltraFPSRuntime::WeaponReloadSystem>()
                       : nullptr;
    if (shooting == nullptr || reload == nullptr) {
        state.SkipWithError("the AK47 was not drawn");
        veltra::StopEngine();
        return;
    }
    // The reserve never runs dry; an empty magazine reloads by itself, as a player holding the trigger
    // and pressing reload would.
    reload->SetMaxClipCount(100000);
    reload->AddAmmo(100000);
    reload->AutoReloading(true);
    int shots = 0;
    shooting->OnFireCallback.Add([&shots] { ++shots; });

    engine::Input::SetKeyState(engine::KeyCode::Mouse0, true);
    for (int frame = 0; frame < kWarmUpFrames; ++frame) {
        engine::Engine::RunFrame(kFrameSeconds);
    }
    // Frames with a shot against frames without one in the same stretch: the difference is what a shot
    // costs beyond the frame around it (soldiers dying change the rest of the frame for both alike).
    std::size_t shotFrameAllocations = 0;
    std::size_t otherFrameAllocations = 0;
    int shotFrames = 0;
    int otherFrames = 0;
    int measuredShots = 0;
    for (auto _ : state) {
        const std::size_t allocationsBefore = mallocCount.load();
        const int shotsBefore = shots;
        engine::Engine::RunFrame(kFrameSeconds);
        const std::size_t allocations = mallocCount.load() - allocationsBefore;
        const int frameShots = shots - shotsBefore;
        measuredShots += frameShots;
        if (frameShots > 0) {
            shotFrameAllocations += allocations;
            ++shotFrames;
        } else {
            otherFrameAllocations += allocations;
            ++otherFrames;
        }
    }
    engine::Input::SetKeyState(engine::KeyCode::Mouse0, false);

    const double perShotFrame = shotFrames > 0 ? static_cast<double>(shotFrameAllocations) / shotFrames : 0.0;
    const double perOtherFrame =
        otherFrames > 0 ? static_cast<double>(otherFrameAllocations) / otherFrames : 0.0;
    state.counters["shots"] = measuredShots;
    state.counters["allocs/frame"] = static_cast<double>(shotFrameAllocations + otherFrameAllocations) /
                                     static_cast<double>(kMeasuredFrames);
    state.counters["allocs/shot"] =
        measuredShots > 0 ? (perShotFrame - perOtherFrame) * shotFrames / static_cast<double>(measuredShots)
                          : 0.0;
    veltra::StopEngine();
    std::filesystem::remove_all(options.dataDir, ignored);
}

BENCHMARK(AK47FiringIntoACrowd)->Iterations(kMeasuredFrames)->Unit(benchmark::kMicrosecond);

} // namespace

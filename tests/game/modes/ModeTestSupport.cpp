/*
 * Builds the small world the mode tests share and clears what they leave in static places. SetUp
 * lays one floor slab, builds the navigation mesh from its triangles, runs a frame and empties the
 * log capture, so a test starts with a quiet log. The helpers then create scene objects or look up
 * soldiers and log lines, while TearDown resets the static hooks.
 */
#include "tests/game/modes/ModeTestSupport.h"

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/data/Prefab.h"
#include "engine/data/Resources.h"
#include "engine/level/LevelGeometry.h"
#include "engine/nav/NavMesh.h"
#include "framework/ai/AIWalkingBehaviour.h"
#include "framework/health/AIHealth.h"
#include "framework/health/FPHealth.h"

namespace modes::test {

void ModeFixture::SetUp() {
    SceneFixture::SetUp();
    auto* level = CreateObject("Floor")->AddComponent<engine::LevelGeometry>();
    engine::LevelShape floor;
    floor.center = {0.0f, -0.5f, 0.0f};
    // Centred at y = -0.5 and 1 thick, the slab has its top at y = 0, the height at which the
    // tests place markers and soldiers.
    floor.size = {40.0f, 1.0f, 40.0f};
    level->AddShape(floor);
    const auto built = engine::NavMesh::Build(level->BuildTriangles());
    // A failed assertion leaves only this function, but GoogleTest then skips the test body, so no
    // test runs without a mesh.
    ASSERT_TRUE(built) << built.Message();
    Step(1);
    // Comes last so that lines logged by the set-up cannot satisfy or upset a later Logged check.
    engine::Log::ClearCapture();
}

void ModeFixture::TearDown() {
    SceneFixture::TearDown();
    // Keeps one test's mode hooks from reaching the next, whatever it left behind.
    VeltraFPSRuntime::AI::AIHealth::SetEnemyDeadHook({});
    VeltraFPSRuntime::AI::AIHealth::SetEnemyDeadTDmHook({});
    VeltraFPSRuntime::AI::AIHealth::SetFriendlyKillHook({});
    VeltraFPSRuntime::FPHealth::SetFriendlyKillHook({});
    VeltraFPSRuntime::AI::AIWalkingBehaviour::SetModeDestinationMapProvider({});
}

engine::SceneObject* ModeFixture::Hidden(const std::string& name) {
    engine::SceneObject* object = CreateObject(name);
    object->SetActive(false);
    return object;
}

engine::Ref<engine::Text> ModeFixture::MakeText(const std::string& name) {
    return CreateObject(name)->AddComponent<engine::Text>();
}

engine::SceneObject* ModeFixture::Marker(const std::string& name, const engine::Vector3& position) {
    engine::SceneObject* object = CreateObject(name);
    object->GetTransform().SetPosition(position);
    return object;
}

engine::Prefab* ModeFixture::Template(const std::string& path) {
    auto* prefab = engine::Resources::Load<engine::Prefab>(path);
    // ASSERT macros need a void function, so a failed load is recorded here and the null pointer
    // still goes back to the caller.
    EXPECT_NE(prefab, nullptr) << path;
    return prefab;
}

std::vector<VeltraFPSRuntime::AI::AIHealth*> ModeFixture::Soldiers(const std::string& name, bool aliveOnly) {
    std::vector<VeltraFPSRuntime::AI::AIHealth*> found;
    for (engine::SceneObject* object : ActiveScene().Objects()) {
        // The match is exact, so instantiated copies need their suffix, as in "TDMEnemy(Clone)".
        if (object->GetName() != name) {
            continue;
        }
        if (auto* health = object->GetComponent<VeltraFPSRuntime::AI::AIHealth>();
            health != nullptr && (!aliveOnly || health->IsAlive())) {
            found.push_back(health);
        }
    }
    return found;
}

void ModeFixture::Kill(VeltraFPSRuntime::AI::AIHealth& soldier) {
    // Damage equal to the current health works for any template, whatever its maximum.
    soldier.TakeDamage(soldier.GetHealth());
}

bool ModeFixture::Logged(const std::string& part, const std::string& level) {
    for (const engine::LogLine& line : engine::Log::Captured()) {
        // The level must match by its full name, while the text only needs to contain the part.
        if (engine::Log::LevelName(line.level) == level && line.text.find(part) != std::string::npos) {
            return true;
        }
    }
    return false;
}

} // namespace modes::test

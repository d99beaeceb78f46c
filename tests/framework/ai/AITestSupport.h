#pragma once

#include "engine/core/Math.h"
#include "engine/data/Value.h"
#include "framework/ai/AIBehaviour.h"
#include "framework/ai/AICore.h"
#include "framework/ai/Condition.h"
#include "framework/ai/Transition.h"
#include "tests/support/SceneFixture.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class LevelGeometry;
class NavMeshAgent;
class Object;
class PhysicsMaterial;
} // namespace engine

namespace VeltraFPSRuntime::AI::test {

/// What the recording behaviours did, in order: "A start", "A update", "A fixed", "A late", "A stop".
std::vector<std::string>& Journal();

/// A behaviour that writes its steps to the journal (and still tests its transitions).
class RecordingBehaviour final : public AIBehaviour {
public:
    void Initialize(AICore& core) override;
    void Start() override;
    void Update() override;
    void FixedUpdate() override;
    void LateUpdate() override;
    void Stop() override;

    /// The core Initialize was given last.
    AICore* initializedWith = nullptr;

    static void Register();
};

/// A condition a test switches by hand; it counts what the behaviour asks of it.
class FlagCondition final : public Condition {
public:
    bool IsExecuted() override;

    void OnEnable() override { ++enabled; }

    void OnDisable() override { ++disabled; }

    bool holds = false;
    int asked = 0;
    int enabled = 0;
    int disabled = 0;

    static void Register();
};

/// A recording behaviour named `name`.
std::shared_ptr<RecordingBehaviour> Recording(const std::string& name);

/// A transition to `next` with a new flag condition per entry of `holds` (their pointers in `flags`).
Transition To(const std::string& next, const std::vector<bool>& holds = {},
              std::vector<FlagCondition*>* flags = nullptr);

/// Reads `json` into the registered fields of `object`; returns the problems.
std::vector<std::string> ReadFields(engine::Object& object, std::string_view json);

/// The captured warning and error lines.
std::vector<std::string> Problems();

/// A headless scene with the test behaviours registered and helpers for floors and agents.
class AIFixture : public veltra::test::SceneFixture {
protected:
    void SetUp() override;

    /// A floor of `size` x `size` metres with its top at y = 0, built into the navigation mesh and given
    /// its colliders (one frame is run).
    engine::LevelGeometry* BuildFloor(float size = 20.0f, engine::PhysicsMaterial* material = nullptr);

    /// An agent with a navigation agent (when `withAgent`) and a core holding `behaviours`, started with
    /// `defaultBehaviour`. The creation hooks have run; the first frame has not.
    AICore* CreateCore(const std::string& name, AICore::BehaviourList behaviours,
                       const std::string& defaultBehaviour, bool withAgent = false,
                       const engine::Vector3& position = engine::Vector3(0.0f));
};

} // namespace VeltraFPSRuntime::AI::test

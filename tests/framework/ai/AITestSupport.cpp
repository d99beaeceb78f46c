/*
 * Supplies the recorders, builders and scene helpers that the agent tests share. Recording
 * behaviours write each step to one process-wide journal, and flag conditions count how often they
 * are asked, so a test can check order and number afterwards. The fixture registers both types,
 * which reading them by type name depends on, and builds agents while inactive so that their
 * creation hooks see a complete setup.
 */
#include "tests/framework/ai/AITestSupport.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/data/Json.h"
#include "engine/data/Reflection.h"
#include "engine/level/LevelGeometry.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/PhysicsMaterial.h"

#include <gtest/gtest.h>

namespace VeltraFPSRuntime::AI::test {
namespace {

/// Resolves nothing: the test texts hold no references.
class NoReferences final : public engine::ReadContext {
public:
    engine::Object* ResolveReference(const engine::Value&, std::string& problem) override {
        problem = "references are not read here";
        return nullptr;
    }
};

} // namespace

std::vector<std::string>& Journal() {
    static std::vector<std::string> lines;
    return lines;
}

void RecordingBehaviour::Initialize(AICore& agentCore) {
    AIBehaviour::Initialize(agentCore);
    initializedWith = &agentCore;
}

void RecordingBehaviour::Start() {
    // The line is written before the base call, so anything the base step sets off is recorded
    // after it. LateUpdate and Stop keep the same order.
    Journal().push_back(GetName() + " start");
    AIBehaviour::Start();
}

void RecordingBehaviour::Update() {
    Journal().push_back(GetName() + " update");
}

void RecordingBehaviour::FixedUpdate() {
    Journal().push_back(GetName() + " fixed");
}

void RecordingBehaviour::LateUpdate() {
    Journal().push_back(GetName() + " late");
    // The base late step tests the transitions and may switch behaviour, so the stop and start
    // lines of a switch follow the "late" line.
    AIBehaviour::LateUpdate();
}

void RecordingBehaviour::Stop() {
    Journal().push_back(GetName() + " stop");
    AIBehaviour::Stop();
}

void RecordingBehaviour::Register() {
    engine::TypeBuilder<RecordingBehaviour>("RecordingBehaviour").Base<AIBehaviour>();
}

bool FlagCondition::IsExecuted() {
    // Counted before answering, so a refusal counts as well.
    ++asked;
    return holds;
}

void FlagCondition::Register() {
    engine::TypeBuilder<FlagCondition>("FlagCondition")
        .Base<Condition>()
        .Field("holds", &FlagCondition::holds);
}

std::shared_ptr<RecordingBehaviour> Recording(const std::string& name) {
    auto behaviour = std::make_shared<RecordingBehaviour>();
    behaviour->SetName(name);
    return behaviour;
}

Transition To(const std::string& next, const std::vector<bool>& holds, std::vector<FlagCondition*>* flags) {
    // Each call makes a new list. Since transitions compare by their list, two calls with the same
    // arguments give unequal transitions.
    Transition transition(next, std::make_shared<ConditionList>());
    for (const bool value : holds) {
        auto condition = std::make_unique<FlagCondition>();
        condition->holds = value;
        if (flags != nullptr) {
            // The pointer is taken before ownership moves into the transition, and it is valid
            // only while the condition remains in a living list.
            flags->push_back(condition.get());
        }
        transition.AddCondition(std::move(condition));
    }
    return transition;
}

std::vector<std::string> ReadFields(engine::Object& object, std::string_view json) {
    const engine::TypeInfo* type = engine::TypeRegistry::Of(object);
    engine::Result<engine::Value> parsed = engine::ParseJson(json, "test.json");
    if (type == nullptr || !parsed) {
        // An unregistered type or a text that does not parse is returned as a problem, so callers
        // check one list for every kind of failure.
        return {"not read: " + (parsed ? std::string("type not registered") : parsed.Message())};
    }
    NoReferences reader;
    reader.SetPlace("test.json");
    type->ReadFields(&object, parsed.Value(), reader);
    return reader.Problems();
}

std::vector<std::string> Problems() {
    std::vector<std::string> problems;
    for (const engine::LogLine& line : engine::Log::Captured()) {
        if (line.level != engine::LogLevel::Info) {
            problems.push_back(line.text);
        }
    }
    return problems;
}

void AIFixture::SetUp() {
    SceneFixture::SetUp();
    RecordingBehaviour::Register();
    FlagCondition::Register();
    Journal().clear();
}

engine::LevelGeometry* AIFixture::BuildFloor(float size, engine::PhysicsMaterial* material) {
    auto* level = CreateObject("Floor")->AddComponent<engine::LevelGeometry>();
    engine::LevelShape floor;
    // With a height of 1 and its centre at -0.5, the slab reaches from -1 to 0.
    floor.center = {0.0f, -0.5f, 0.0f};
    floor.size = {size, 1.0f, size};
    floor.physicsMaterial = material;
    level->AddShape(floor);
    const auto built = engine::NavMesh::Build(level->BuildTriangles());
    // The function returns a value, so a fatal assertion is not possible here; a failed build is
    // reported and the test goes on.
    EXPECT_TRUE(built) << built.Message();
    Step(1);
    return level;
}

AICore* AIFixture::CreateCore(const std::string& name, AICore::BehaviourList behaviours,
                              const std::string& defaultBehaviour, bool withAgent,
                              const engine::Vector3& position) {
    engine::SceneObject* object = CreateObject(name);
    // Inactive until the list and the default are set, so that the hooks initialise every
    // behaviour on activation.
    object->SetActive(false);
    object->GetTransform().SetPosition(position);
    if (withAgent) {
        object->AddComponent<engine::NavMeshAgent>();
    }
    auto* core = object->AddComponent<AICore>();
    core->SetBehaviours(std::move(behaviours));
    // Must follow SetBehaviours, because a name that is not in the list is refused.
    core->SetDefaultBehaviour(defaultBehaviour);
    object->SetActive(true);
    return core;
}

} // namespace VeltraFPSRuntime::AI::test

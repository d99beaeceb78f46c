#pragma once

#include "engine/core/Ref.h"
#include "engine/data/EventList.h"
#include "engine/data/Reflection.h"
#include "framework/ai/IAIBehaviour.h"
#include "framework/ai/Transition.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {
class NavMeshAgent;
}

namespace VeltraFPSRuntime::AI {

/// One behaviour of an agent's state machine (idle, walking a route, fighting...). The core calls its
/// steps while it is the active one; late in every frame its transitions are tested, and each one that
/// fires switches the agent. Concrete behaviours keep their class when stored in the core's list.
class AIBehaviour : public IAIBehaviourName, public IAIBehaviourCore {
public:
    const std::string& GetName() const override { return name; }

    AICore* GetCore() const override;

    /// Stores the core and its navigation agent and initialises every transition's conditions.
    virtual void Initialize(AICore& core);
    /// Enables the transitions' conditions, then raises the start event.
    virtual void Start();

    virtual void Update() {}

    virtual void FixedUpdate() {}

    /// Tests the transitions.
    virtual void LateUpdate();
    /// Disables the transitions' conditions.
    virtual void Stop();

    void AddTransition(Transition transition);
    /// Removes the first transition equal to `transition`; false when there is none.
    bool RemoveTransition(const Transition& transition);
    /// Out-of-range indices change nothing.
    void RemoveTransition(int index);
    void RemoveAllTransitions();

    void SetName(std::string value) { name = std::move(value); }

    const std::vector<Transition>& GetTransitions() const { return transitions; }

    void SetTransitions(std::vector<Transition> value) { transitions = std::move(value); }

    /// A copy sharing the entry's conditions; an empty transition for an index outside the list.
    Transition GetTransition(int index) const;
    /// Out-of-range indices change nothing.
    void SetTransition(int index, Transition transition);

    int GetTransitionCount() const { return static_cast<int>(transitions.size()); }

    engine::EventList& GetStartEvent() { return startEvent; }

    void SetStartEvent(engine::EventList value) { startEvent = std::move(value); }

    /// The core's navigation agent; null before Initialize.
    engine::NavMeshAgent* GetNavMeshAgent() const;

    static void Register();

protected:
    AIBehaviour() = default;

    void SetCore(AICore* value);
    void SetNavMeshAgent(engine::NavMeshAgent* value);

    void InitiailzeTrasitionConditions(AICore& core);
    void EnableTransitionConditions();
    void DisableTransitionConditions();
    /// Tests every transition in list order; each one that fires switches the core to its behaviour,
    /// and the test goes on with the remaining ones, so the last firing transition decides.
    void CheckTrasitionConditions();

private:
    std::string name;
    std::vector<Transition> transitions;
    engine::EventList startEvent;
    engine::Ref<AICore> core;
    engine::Ref<engine::NavMeshAgent> navMeshAgent;
};

} // namespace VeltraFPSRuntime::AI

/// A behaviour of a core's list is stored with its concrete type: {"type": "AIWalkingBehaviour", ...}.
template <> struct engine::Codec<std::shared_ptr<VeltraFPSRuntime::AI::AIBehaviour>> {
    static Value Write(const std::shared_ptr<VeltraFPSRuntime::AI::AIBehaviour>& behaviour,
                       WriteContext& context);
    static void Read(std::shared_ptr<VeltraFPSRuntime::AI::AIBehaviour>& out, const Value& value,
                     ReadContext& context);
};

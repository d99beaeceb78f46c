/*
 * Runs one behaviour's part in the agent's state machine, with AICore driving its steps.
 * Initialize hands the core to the transitions' conditions, Start enables them, LateUpdate tests
 * them and Stop disables them, so Initialize belongs before the first Start. A transition that
 * fires calls back into AICore::SwitchBehaviour, which can run Stop on this very object while its
 * LateUpdate is still on the stack. The codec at the end stores behaviours by their concrete
 * class.
 */
#include "framework/ai/AIBehaviour.h"

#include "engine/nav/NavMeshAgent.h"
#include "framework/ai/AICore.h"

#include <algorithm>

namespace VeltraFPSRuntime::AI {

AICore* AIBehaviour::GetCore() const {
    return core.Get();
}

void AIBehaviour::Initialize(AICore& value) {
    core = &value;
    navMeshAgent = value.GetNavMeshAgent();
    InitiailzeTrasitionConditions(value);
}

void AIBehaviour::Start() {
    // Conditions go first, so handlers of the start event already find them enabled.
    EnableTransitionConditions();
    startEvent.Invoke();
}

void AIBehaviour::LateUpdate() {
    CheckTrasitionConditions();
}

void AIBehaviour::Stop() {
    DisableTransitionConditions();
}

void AIBehaviour::AddTransition(Transition transition) {
    // Only appends: the conditions of a transition added after Initialize are neither initialised
    // nor enabled here.
    transitions.push_back(std::move(transition));
}

bool AIBehaviour::RemoveTransition(const Transition& transition) {
    const auto found = std::find(transitions.begin(), transitions.end(), transition);
    if (found == transitions.end()) {
        return false;
    }
    transitions.erase(found);
    return true;
}

void AIBehaviour::RemoveTransition(int index) {
    // Checked before the iterator arithmetic, which is undefined past the end. With 3 transitions,
    // 0 to 2 erase an entry, while -1 and 3 do nothing.
    if (index >= 0 && index < GetTransitionCount()) {
        transitions.erase(transitions.begin() + index);
    }
}

void AIBehaviour::RemoveAllTransitions() {
    transitions.clear();
}

Transition AIBehaviour::GetTransition(int index) const {
    // The signed test precedes the cast, because -1 as a size_t would turn into a huge index.
    return index >= 0 && index < GetTransitionCount() ? transitions[static_cast<std::size_t>(index)]
                                                      : Transition();
}

void AIBehaviour::SetTransition(int index, Transition transition) {
    if (index >= 0 && index < GetTransitionCount()) {
        transitions[static_cast<std::size_t>(index)] = std::move(transition);
    }
}

engine::NavMeshAgent* AIBehaviour::GetNavMeshAgent() const {
    return navMeshAgent.Get();
}

void AIBehaviour::SetCore(AICore* value) {
    core = value;
}

void AIBehaviour::SetNavMeshAgent(engine::NavMeshAgent* value) {
    navMeshAgent = value;
}

void AIBehaviour::InitiailzeTrasitionConditions(AICore& value) {
    for (Transition& transition : transitions) {
        transition.InitializeConditions(value);
    }
}

void AIBehaviour::EnableTransitionConditions() {
    for (Transition& transition : transitions) {
        transition.EnableConditions();
    }
}

void AIBehaviour::DisableTransitionConditions() {
    for (Transition& transition : transitions) {
        transition.DisableConditions();
    }
}

void AIBehaviour::CheckTrasitionConditions() {
    // A switch stops this behaviour and may change its list (through start events); each transition is
    // taken as a copy that shares its conditions, and the index is checked on every turn.
    for (std::size_t index = 0; index < transitions.size(); ++index) {
        const Transition transition = transitions[index];
        if (!transition.MakeTransition()) {
            continue;
        }
        // Without a core the firing has no effect and the loop simply moves on.
        if (AICore* owner = core.Get()) {
            owner->SwitchBehaviour(transition.GetNextBehaviour());
        }
    }
}

void AIBehaviour::Register() {
    engine::TypeBuilder<AIBehaviour>("AIBehaviour")
        .Field("name", &AIBehaviour::name)
        .Field("transitions", &AIBehaviour::transitions)
        .Field("startEvent", &AIBehaviour::startEvent);
}

} // namespace VeltraFPSRuntime::AI

namespace engine {

using VeltraFPSRuntime::AI::AIBehaviour;

Value Codec<std::shared_ptr<AIBehaviour>>::Write(const std::shared_ptr<AIBehaviour>& behaviour,
                                                 WriteContext& context) {
    // Must precede the typeid below, which throws std::bad_typeid when it dereferences a null
    // pointer.
    if (!behaviour) {
        return Value();
    }
    // Fields are written through the most-derived object, as the registered concrete type expects.
    return detail::WritePolymorphic(std::type_index(typeid(AIBehaviour)),
                                    dynamic_cast<const void*>(behaviour.get()),
                                    TypeRegistry::Find(std::type_index(typeid(*behaviour))), context);
}

void Codec<std::shared_ptr<AIBehaviour>>::Read(std::shared_ptr<AIBehaviour>& out, const Value& value,
                                               ReadContext& context) {
    if (value.IsNull()) {
        out.reset();
        return;
    }
    const TypeInfo* actual = nullptr;
    void* created = detail::ReadPolymorphic(std::type_index(typeid(AIBehaviour)), value, context, actual);
    // A static_cast from void adjusts nothing, so the pointer has to address the AIBehaviour part
    // of the object. From here on the shared pointer owns it.
    out.reset(static_cast<AIBehaviour*>(created));
}

} // namespace engine

/*
 * Keeps the list of behaviours and forwards the component's steps to the active one. OnCreate
 * finds the navigation agent and initialises the list, OnStart switches to the default behaviour,
 * and later switches come from transitions, from AddBehaviour and RemoveBehaviour, or from outside
 * callers. Behaviours are looked up by name, and null entries are skipped. The active behaviour
 * has its own shared pointer, separate from the list, so editing the list neither stops nor frees
 * it.
 */
#include "framework/ai/AICore.h"

#include "engine/data/Reflection.h"
#include "engine/nav/NavMeshAgent.h"

#include <algorithm>

namespace VeltraFPSRuntime::AI {

void AICore::SwitchBehaviour(std::string_view behaviourName) {
    // Start events and callbacks may change the list: the index is checked on every turn, and the
    // behaviours in play are held here so that none is freed while its steps run.
    for (std::size_t index = 0; index < behaviours.size(); ++index) {
        const std::shared_ptr<AIBehaviour> entry = behaviours[index];
        if (!entry || entry->GetName() != behaviourName) {
            continue;
        }
        // Switching to the behaviour that is already active also passes here, so it is stopped and
        // started afresh. With two entries of the same name, the first is started, then stopped
        // again when the second takes over.
        if (const std::shared_ptr<AIBehaviour> previous = activeBehaviour) {
            previous->Stop();
        }
        // Set before Start, so that start events asking for the active behaviour get the new one,
        // and a switch made by them stops the right one.
        activeBehaviour = entry;
        entry->Start();
        onSwitchBehaviourCallback.Raise(*entry);
    }
}

void AICore::SetDefaultBehaviour() {
    SwitchBehaviour(defaultBehaviour);
}

void AICore::SetDefaultBehaviour(std::string_view behaviourName) {
    if (ContainsBehaviour(behaviourName)) {
        defaultBehaviour = std::string(behaviourName);
    }
}

void AICore::AddBehaviour(std::shared_ptr<AIBehaviour> behaviour, bool autoSwitch) {
    if (!behaviour || ContainsBehaviour(behaviour->GetName())) {
        return;
    }
    // Copied because the pointer is moved away on the next line, and because the name must outlive
    // whatever the switch does to the list.
    const std::string added = behaviour->GetName();
    behaviours.push_back(std::move(behaviour));
    if (autoSwitch) {
        SwitchBehaviour(added);
    }
}

bool AICore::RemoveBehaviour(std::string_view behaviourName, std::string_view nextBehaviour) {
    // Both names are checked before anything changes, so a refused removal leaves the active
    // behaviour running.
    if (behaviourName == nextBehaviour || !ContainsBehaviour(behaviourName) ||
        !ContainsBehaviour(nextBehaviour)) {
        return false;
    }
    SwitchBehaviour(nextBehaviour);
    // Searched only after the switch, since start events and callbacks may have changed the list
    // and an earlier iterator could be invalid.
    const auto found = std::find_if(behaviours.begin(), behaviours.end(), [behaviourName](const auto& entry) {
        return entry && entry->GetName() == behaviourName;
    });
    if (found == behaviours.end()) {
        return false;
    }
    behaviours.erase(found);
    return true;
}

bool AICore::ContainsBehaviour(std::string_view behaviourName) const {
    return GetBehaviour(behaviourName) != nullptr;
}

bool AICore::ContainsBehaviour(const AIBehaviour& behaviour) const {
    // Compares names, not identity: another object with the same name counts as contained.
    return ContainsBehaviour(behaviour.GetName());
}

void AICore::RemoveAllBehaviours() {
    behaviours.clear();
}

AIBehaviour* AICore::GetBehaviour(int index) const {
    return index >= 0 && index < GetBehaviourCount() ? behaviours[static_cast<std::size_t>(index)].get()
                                                     : nullptr;
}

void AICore::SetBehaviour(int index, std::shared_ptr<AIBehaviour> behaviour) {
    if (index >= 0 && index < GetBehaviourCount()) {
        // Unlike AddBehaviour, this accepts null and names already in the list. If the replaced
        // entry is active, it stays active until the next switch.
        behaviours[static_cast<std::size_t>(index)] = std::move(behaviour);
    }
}

AIBehaviour* AICore::GetBehaviour(std::string_view behaviourName) const {
    for (const auto& entry : behaviours) {
        if (entry && entry->GetName() == behaviourName) {
            return entry.get();
        }
    }
    return nullptr;
}

void AICore::SetBehaviour(std::string_view behaviourName, const std::shared_ptr<AIBehaviour>& behaviour) {
    for (auto& entry : behaviours) {
        if (entry && entry->GetName() == behaviourName) {
            // No early exit, so duplicates are replaced too. A null behaviour leaves empty slots
            // that name lookups pass over.
            entry = behaviour;
        }
    }
}

engine::Vector3 AICore::GetVelocity() const {
    const engine::NavMeshAgent* agent = navMeshAgent.Get();
    return agent != nullptr ? agent->GetVelocity() : engine::Vector3(0.0f);
}

void AICore::Enabled(bool value) {
    SetEnabled(value);
    // Raised on every call, even when the flag already had this value.
    onEnabledCallback.Raise(value);
}

engine::NavMeshAgent* AICore::GetNavMeshAgent() const {
    return navMeshAgent.Get();
}

void AICore::SetNavMeshAgent(engine::NavMeshAgent* value) {
    navMeshAgent = value;
}

void AICore::OnCreate() {
    // Has to precede InitializeBehaviours, because AIBehaviour::Initialize takes its agent from
    // this core.
    navMeshAgent = GetComponent<engine::NavMeshAgent>();
    InitializeBehaviours();
}

void AICore::OnEnable() {
    // Nothing is active before the first switch, so the first start is left to OnStart. Later this
    // restarts what OnDisable stopped.
    if (const std::shared_ptr<AIBehaviour> active = activeBehaviour) {
        active->Start();
    }
}

void AICore::OnStart() {
    SwitchBehaviour(defaultBehaviour);
    // Ties movement to the enabled callback: Enabled(false) gives IsStopped(true), and
    // Enabled(true) releases the agent again.
    onEnabledCallback.Add([this](bool value) {
        if (engine::NavMeshAgent* agent = navMeshAgent.Get()) {
            agent->IsStopped(!value);
        }
    });
}

void AICore::OnUpdate() {
    if (const std::shared_ptr<AIBehaviour> active = activeBehaviour) {
        active->Update();
    }
}

void AICore::OnFixedStep() {
    if (const std::shared_ptr<AIBehaviour> active = activeBehaviour) {
        active->FixedUpdate();
    }
}

void AICore::OnLateUpdate() {
    // The transitions tested in this step may replace activeBehaviour, so the local pointer keeps
    // the old one alive until its LateUpdate returns.
    if (const std::shared_ptr<AIBehaviour> active = activeBehaviour) {
        active->LateUpdate();
    }
}

void AICore::OnDisable() {
    if (const std::shared_ptr<AIBehaviour> active = activeBehaviour) {
        active->Stop();
    }
}

void AICore::InitializeBehaviours() {
    // Initialising may reach back into the core; a copy of the list keeps every entry alive meanwhile.
    const BehaviourList entries = behaviours;
    for (const auto& entry : entries) {
        if (entry) {
            entry->Initialize(*this);
        }
    }
}

void AICore::Register() {
    // The casts pick one overload each of SetDefaultBehaviour and Enabled, whose bare names would
    // be ambiguous.
    engine::TypeBuilder<AICore>("AICore")
        .Base<engine::Component>()
        .Field("defaultBehaviour", &AICore::defaultBehaviour)
        .Field("behaviours", &AICore::behaviours)
        .Operation("SwitchBehaviour", &AICore::SwitchBehaviour)
        .Operation("SetDefaultBehaviour", static_cast<void (AICore::*)()>(&AICore::SetDefaultBehaviour))
        .Operation("Enabled", static_cast<void (AICore::*)(bool)>(&AICore::Enabled));
}

} // namespace VeltraFPSRuntime::AI

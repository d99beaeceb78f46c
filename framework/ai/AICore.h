#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "framework/ai/AIBehaviour.h"
#include "framework/core/CallbackList.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class NavMeshAgent;
}

namespace VeltraFPSRuntime::AI {

/// The brain of an agent: a designer-made list of behaviours, exactly one of them active at a time. The
/// active behaviour receives the agent's frame, physics-step and late-frame steps; its transitions,
/// tested late in every frame, switch the agent to other behaviours. Sits beside a navigation agent.
class AICore : public engine::Component {
public:
    using BehaviourList = std::vector<std::shared_ptr<AIBehaviour>>;

    /// Stops the active behaviour and starts every entry named `behaviourName`, in list order (the last one
    /// stays active), raising the switch callback after each. A name that matches nothing changes nothing.
    void SwitchBehaviour(std::string_view behaviourName);
    /// Switches to the default behaviour.
    void SetDefaultBehaviour();

    const std::string& GetDefaultBehaviour() const { return defaultBehaviour; }

    /// Stores `behaviourName` only when a behaviour of that name is in the list.
    void SetDefaultBehaviour(std::string_view behaviourName);

    /// Appends the behaviour unless one of its name is present; switches to it when `autoSwitch`. The
    /// behaviour is not initialised here.
    void AddBehaviour(std::shared_ptr<AIBehaviour> behaviour, bool autoSwitch);
    /// Switches to `nextBehaviour`, then removes the first behaviour named `behaviourName`. False when the
    /// names are equal or either is absent.
    bool RemoveBehaviour(std::string_view behaviourName, std::string_view nextBehaviour);
    bool ContainsBehaviour(std::string_view behaviourName) const;
    bool ContainsBehaviour(const AIBehaviour& behaviour) const;
    /// Empties the list; the active behaviour stays active and is not stopped.
    void RemoveAllBehaviours();

    const BehaviourList& GetBehaviours() const { return behaviours; }

    void SetBehaviours(BehaviourList value) { behaviours = std::move(value); }

    /// Null for an index outside the list.
    AIBehaviour* GetBehaviour(int index) const;
    /// Out-of-range indices change nothing.
    void SetBehaviour(int index, std::shared_ptr<AIBehaviour> behaviour);
    /// The first behaviour named `behaviourName`, or null.
    AIBehaviour* GetBehaviour(std::string_view behaviourName) const;
    /// Replaces every entry named `behaviourName` with `behaviour`.
    void SetBehaviour(std::string_view behaviourName, const std::shared_ptr<AIBehaviour>& behaviour);

    int GetBehaviourCount() const { return static_cast<int>(behaviours.size()); }

    /// The current behaviour; null until the first switch.
    AIBehaviour* GetActiveBehaviour() const { return activeBehaviour.get(); }

    /// The navigation agent's current velocity (m/s); zero without one.
    engine::Vector3 GetVelocity() const;

    /// Whether the core component is enabled.
    bool Enabled() const { return IsEnabled(); }

    /// Switches the whole agent on or off: the component's enabled flag (which starts or stops the active
    /// behaviour), then the enabled callback.
    virtual void Enabled(bool value);

    CallbackList<bool>& OnEnabledCallback() { return onEnabledCallback; }

    CallbackList<AIBehaviour&>& OnSwitchBehaviourCallback() { return onSwitchBehaviourCallback; }

    /// The navigation agent on the same scene object, found on creation.
    engine::NavMeshAgent* GetNavMeshAgent() const;

    static void Register();

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnStart() override;
    void OnUpdate() override;
    void OnFixedStep() override;
    void OnLateUpdate() override;
    void OnDisable() override;
    /// Initialises every behaviour of the list with this core, in list order.
    virtual void InitializeBehaviours();

    void SetNavMeshAgent(engine::NavMeshAgent* value);

private:
    std::string defaultBehaviour;
    BehaviourList behaviours;
    engine::Ref<engine::NavMeshAgent> navMeshAgent;
    std::shared_ptr<AIBehaviour> activeBehaviour;
    CallbackList<bool> onEnabledCallback;
    CallbackList<AIBehaviour&> onSwitchBehaviourCallback;
};

} // namespace VeltraFPSRuntime::AI

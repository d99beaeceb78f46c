#pragma once

#include "engine/core/Ref.h"

namespace VeltraFPSRuntime::AI {

class AICore;

class ICondition {
public:
    virtual ~ICondition() = default;
    /// Whether the condition holds now.
    virtual bool IsExecuted() = 0;
};

class IConditionMute {
public:
    virtual ~IConditionMute() = default;
    /// A muted condition counts as holding and is not asked.
    virtual bool IsMuted() const = 0;
};

/// One test of a transition (the field of view sees a target, health is low, time has passed...).
/// Concrete conditions keep their class when stored in a transition's list.
class Condition : public ICondition, public IConditionMute {
public:
    /// Stores the agent the condition watches; subclasses find what they need on it.
    virtual void Initialize(AICore& core);

    /// The owning behaviour has started.
    virtual void OnEnable() {}

    bool IsExecuted() override = 0;

    /// The owning behaviour has stopped.
    virtual void OnDisable() {}

    bool IsMuted() const override { return mute; }

    void SetMute(bool value) { mute = value; }

    /// Null until Initialize, and once the agent is gone.
    AICore* GetCore() const;

    static void Register();

protected:
    Condition() = default;

    void SetCore(AICore* value);

private:
    bool mute = false;
    engine::Ref<AICore> core;
};

} // namespace VeltraFPSRuntime::AI

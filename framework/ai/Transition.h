#pragma once

#include "engine/data/Reflection.h"
#include "framework/ai/Condition.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace VeltraFPSRuntime::AI {

class AICore;

/// The conditions of a transition. Copies of a transition share one list, as its identity.
using ConditionList = std::vector<std::unique_ptr<Condition>>;

/// A way out of a behaviour: when every condition holds, the agent switches to `nextBehaviour`.
class Transition {
public:
    /// No target and an empty list of its own.
    Transition();
    Transition(std::string nextBehaviour, std::shared_ptr<ConditionList> conditions);
    Transition(std::string nextBehaviour, std::shared_ptr<ConditionList> conditions, bool mute);

    /// Tells every condition, in list order, that the behaviour has started.
    void EnableConditions();
    /// Tells every condition, in list order, that the behaviour has stopped.
    void DisableConditions();
    /// Initialises every condition with the agent.
    void InitializeConditions(AICore& core);

    /// Whether the transition fires now: never while muted; else the conditions are asked in order,
    /// muted ones count as holding, and the first that fails ends the test. No conditions fire always.
    bool MakeTransition() const;

    void AddCondition(std::unique_ptr<Condition> condition);
    /// Removes the entry holding `condition`; false when it is not in the list.
    bool RemoveCondition(const Condition* condition);
    /// Out-of-range indices change nothing.
    void RemoveCondition(int index);

    /// Null for an index outside the list (or an empty entry).
    Condition* GetCondition(int index) const;
    /// Out-of-range indices change nothing.
    void SetCondition(int index, std::unique_ptr<Condition> condition);

    int GetConditionLength() const { return static_cast<int>(conditions->size()); }

    const std::shared_ptr<ConditionList>& GetConditions() const { return conditions; }

    /// A null list is replaced by an empty one.
    void SetConditions(std::shared_ptr<ConditionList> value);

    const std::string& GetNextBehaviour() const { return nextBehaviour; }

    void SetNextBehaviour(std::string value) { nextBehaviour = std::move(value); }

    bool IsMuted() const { return mute; }

    void SetMute(bool value) { mute = value; }

    /// Same target name and the very same conditions list; `mute` is not compared.
    friend bool operator==(const Transition& a, const Transition& b) {
        return a.nextBehaviour == b.nextBehaviour && a.conditions == b.conditions;
    }

    static void Register();

private:
    std::string nextBehaviour;
    std::shared_ptr<ConditionList> conditions;
    bool mute = false;
};

} // namespace VeltraFPSRuntime::AI

/// Combines the target name and the identity of the conditions list, as equality does.
template <> struct std::hash<VeltraFPSRuntime::AI::Transition> {
    std::size_t operator()(const VeltraFPSRuntime::AI::Transition& transition) const {
        const std::size_t name = std::hash<std::string>{}(transition.GetNextBehaviour());
        const std::size_t list = std::hash<const void*>{}(transition.GetConditions().get());
        return name ^ (list + 0x9e3779b97f4a7c15ull + (name << 6) + (name >> 2));
    }
};

/// A shared conditions list is stored as the plain list of its conditions; reading makes a new list.
template <> struct engine::Codec<std::shared_ptr<VeltraFPSRuntime::AI::ConditionList>> {
    static Value Write(const std::shared_ptr<VeltraFPSRuntime::AI::ConditionList>& list,
                       WriteContext& context) {
        return list ? Codec<VeltraFPSRuntime::AI::ConditionList>::Write(*list, context) : Value::MakeArray();
    }

    static void Read(std::shared_ptr<VeltraFPSRuntime::AI::ConditionList>& out, const Value& value,
                     ReadContext& context) {
        auto list = std::make_shared<VeltraFPSRuntime::AI::ConditionList>();
        Codec<VeltraFPSRuntime::AI::ConditionList>::Read(*list, value, context);
        out = std::move(list);
    }
};

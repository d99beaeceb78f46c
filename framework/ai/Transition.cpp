/*
 * Holds a target behaviour's name and a list of conditions, and decides whether the switch to it
 * may happen now. Copies share the list through a shared pointer, so adding or removing a
 * condition in one copy shows in the others, while SetConditions rebinds only the copy it is
 * called on. The pointer is kept non-null and the loops rely on that; single entries may be null
 * and are skipped.
 */
#include "framework/ai/Transition.h"

#include <algorithm>

namespace VeltraFPSRuntime::AI {

Transition::Transition() : conditions(std::make_shared<ConditionList>()) {
}

Transition::Transition(std::string next, std::shared_ptr<ConditionList> list)
    : Transition(std::move(next), std::move(list), false) {
}

Transition::Transition(std::string next, std::shared_ptr<ConditionList> list, bool muted)
    : nextBehaviour(std::move(next)), conditions(list ? std::move(list) : std::make_shared<ConditionList>()),
      mute(muted) {
}

void Transition::EnableConditions() {
    for (const auto& condition : *conditions) {
        if (condition) {
            condition->OnEnable();
        }
    }
}

void Transition::DisableConditions() {
    for (const auto& condition : *conditions) {
        if (condition) {
            condition->OnDisable();
        }
    }
}

void Transition::InitializeConditions(AICore& core) {
    for (const auto& condition : *conditions) {
        if (condition) {
            condition->Initialize(core);
        }
    }
}

// A list holding just a muted condition and an empty entry returns true, as nothing in it can
// object.
bool Transition::MakeTransition() const {
    if (mute) {
        return false;
    }
    // An empty entry (a condition left out of the data) does not block the transition.
    for (const auto& condition : *conditions) {
        // The null test must come first, and a muted condition is never asked IsExecuted.
        if (condition && !condition->IsMuted() && !condition->IsExecuted()) {
            return false;
        }
    }
    return true;
}

// The condition is only appended; neither Initialize nor OnEnable is called on it here.
void Transition::AddCondition(std::unique_ptr<Condition> condition) {
    conditions->push_back(std::move(condition));
}

// Matches by address, so passing null removes the first empty entry. Erasing destroys the
// condition, and the caller's pointer dangles after a true result.
bool Transition::RemoveCondition(const Condition* condition) {
    const auto found = std::find_if(conditions->begin(), conditions->end(),
                                    [condition](const auto& entry) { return entry.get() == condition; });
    if (found == conditions->end()) {
        return false;
    }
    conditions->erase(found);
    return true;
}

void Transition::RemoveCondition(int index) {
    if (index >= 0 && index < GetConditionLength()) {
        conditions->erase(conditions->begin() + index);
    }
}

// The list keeps ownership; the pointer is valid only until the entry is replaced or removed.
Condition* Transition::GetCondition(int index) const {
    return index >= 0 && index < GetConditionLength() ? (*conditions)[static_cast<std::size_t>(index)].get()
                                                      : nullptr;
}

void Transition::SetCondition(int index, std::unique_ptr<Condition> condition) {
    if (index >= 0 && index < GetConditionLength()) {
        (*conditions)[static_cast<std::size_t>(index)] = std::move(condition);
    }
}

void Transition::SetConditions(std::shared_ptr<ConditionList> value) {
    conditions = value ? std::move(value) : std::make_shared<ConditionList>();
}

void Transition::Register() {
    engine::TypeBuilder<Transition>("Transition")
        .Field("nextBehaviour", &Transition::nextBehaviour)
        .Field("conditions", &Transition::conditions)
        .Field("mute", &Transition::mute);
}

} // namespace VeltraFPSRuntime::AI

/*
 * Keeps one live value slot per declared parameter. Reset rebuilds the slots in declaration order,
 * so the index Find gives for a name hash is the same index that conditions and blend trees store.
 * The accessors use that index without a range check, so a -1 from Find must be stopped before it
 * reaches them.
 */
#include "engine/anim/detail/AnimatorParameters.h"

#include "engine/anim/AnimatorController.h"

namespace engine::detail {

void AnimatorParameters::Reset(const std::vector<ParameterData>& declared) {
    values.clear();
    values.reserve(declared.size());
    for (const ParameterData& parameter : declared) {
        values.push_back({parameter.hash, parameter.type, parameter.defaultFloat, parameter.defaultInt,
                          parameter.defaultBool});
    }
}

int AnimatorParameters::Find(int hash) const {
    for (std::size_t index = 0; index < values.size(); ++index) {
        if (values[index].hash == hash) {
            return static_cast<int>(index);
        }
    }
    return -1;
}

// Lets conditions and blend trees read any type alike: an Int of 3 reads 3.0, a set Trigger reads
// 1.0.
float AnimatorParameters::Number(int index) const {
    const Slot& slot = values[static_cast<std::size_t>(index)];
    switch (slot.type) {
    case AnimatorControllerParameterType::Float:
        return slot.number;
    case AnimatorControllerParameterType::Int:
        return static_cast<float>(slot.integer);
    case AnimatorControllerParameterType::Bool:
    case AnimatorControllerParameterType::Trigger:
        break;
    }
    return slot.flag ? 1.0f : 0.0f;
}

bool AnimatorParameters::Flag(int index) const {
    return values[static_cast<std::size_t>(index)].flag;
}

int AnimatorParameters::Integer(int index) const {
    return values[static_cast<std::size_t>(index)].integer;
}

// Writes the float member whatever the slot's type, so on an Int or Bool slot Number does not see
// the change.
void AnimatorParameters::SetNumber(int index, float value) {
    values[static_cast<std::size_t>(index)].number = value;
}

void AnimatorParameters::SetInteger(int index, int value) {
    values[static_cast<std::size_t>(index)].integer = value;
}

void AnimatorParameters::SetFlag(int index, bool value) {
    values[static_cast<std::size_t>(index)].flag = value;
}

} // namespace engine::detail

#pragma once

#include "engine/anim/detail/ControllerData.h"

#include <vector>

namespace engine::detail {

/// The current values of a controller's parameters, in the controller's order.
class AnimatorParameters {
public:
    /// Sets every parameter to its default.
    void Reset(const std::vector<ParameterData>& declared);

    /// Index of the parameter with this name hash, or -1.
    int Find(int hash) const;

    AnimatorControllerParameterType Type(int index) const {
        return values[static_cast<std::size_t>(index)].type;
    }

    /// The value as a number (bools and triggers read 0 or 1).
    float Number(int index) const;

    bool Flag(int index) const;

    int Integer(int index) const;

    void SetNumber(int index, float value);

    void SetInteger(int index, int value);

    void SetFlag(int index, bool value);

    int Count() const { return static_cast<int>(values.size()); }

private:
    struct Slot {
        int hash = 0;
        AnimatorControllerParameterType type{};
        float number = 0.0f;
        int integer = 0;
        bool flag = false;
    };

    std::vector<Slot> values;
};

} // namespace engine::detail

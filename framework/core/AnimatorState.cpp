#include "framework/core/AnimatorState.h"

#include "engine/data/Reflection.h"

namespace VeltraFPSRuntime {

void AnimatorState::SetName(std::string_view value) {
    name = value;
    nameHash = AnimatorHash(value);
}

void AnimatorState::Register() {
    // The hash is derived from the name, so only the name is stored.
    engine::TypeBuilder<AnimatorState>("AnimatorState")
        .Property<std::string>(
            "name", [](const AnimatorState& state) { return state.name; },
            [](AnimatorState& state, std::string value) { state.SetName(value); })
        .Field("layer", &AnimatorState::layer)
        .Field("fixedTime", &AnimatorState::fixedTime);
}

} // namespace VeltraFPSRuntime

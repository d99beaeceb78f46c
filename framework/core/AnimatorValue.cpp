#include "framework/core/AnimatorValue.h"

#include "engine/data/Reflection.h"

namespace VeltraFPSRuntime {

void AnimatorValue::SetName(std::string_view value) {
    name = value;
    nameHash = AnimatorHash(value);
}

void AnimatorValue::Register() {
    // The hash is derived from the name, so only the name is stored.
    engine::TypeBuilder<AnimatorValue>("AnimatorValue")
        .Property<std::string>(
            "name", [](const AnimatorValue& value) { return value.name; },
            [](AnimatorValue& value, std::string text) { value.SetName(text); });
}

} // namespace VeltraFPSRuntime

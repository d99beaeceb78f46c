/*
 * Holds the limits on a surface's friction and bounciness and the rule that merges two surfaces'
 * values at a contact. The setters clamp silently; the load hook warns with the asset's path and
 * then runs the same setters.
 */
#include "engine/physics/PhysicsMaterial.h"

#include "engine/core/Log.h"
#include "engine/data/Reflection.h"

#include <algorithm>

namespace engine {

void PhysicsMaterial::SetFriction(float value) {
    friction = std::max(value, 0.0f);
}

void PhysicsMaterial::SetBounciness(float value) {
    bounciness = std::clamp(value, 0.0f, 1.0f);
}

// Fields are bound by member pointer, so values read from data do not pass through the setters and
// are checked here.
void PhysicsMaterial::OnLoaded() {
    if (friction < 0.0f || bounciness < 0.0f || bounciness > 1.0f) {
        Log::Warning(GetPath() + ": friction below 0 or bounciness outside 0-1; the values are clamped");
        SetFriction(friction);
        SetBounciness(bounciness);
    }
}

void PhysicsMaterial::Register() {
    EnumBuilder<PhysicsMaterialCombine>("PhysicsMaterialCombine")
        .Value("Average", PhysicsMaterialCombine::Average)
        .Value("Minimum", PhysicsMaterialCombine::Minimum)
        .Value("Multiply", PhysicsMaterialCombine::Multiply)
        .Value("Maximum", PhysicsMaterialCombine::Maximum);
    TypeBuilder<PhysicsMaterial>("PhysicsMaterial")
        .Field("friction", &PhysicsMaterial::friction)
        .Field("bounciness", &PhysicsMaterial::bounciness)
        .Field("frictionCombine", &PhysicsMaterial::frictionCombine)
        .Field("bounceCombine", &PhysicsMaterial::bounceCombine);
}

// For 0.6 and 0.2, Average gives 0.4, Minimum 0.2, Multiply 0.12 and Maximum 0.6.
float CombineSurfaceValues(float a, float b, PhysicsMaterialCombine mode) {
    switch (mode) {
    case PhysicsMaterialCombine::Minimum:
        return std::min(a, b);
    case PhysicsMaterialCombine::Multiply:
        return a * b;
    case PhysicsMaterialCombine::Maximum:
        return std::max(a, b);
    // Leaves the switch for the shared return, which also gives an unlisted mode value a result.
    case PhysicsMaterialCombine::Average:
        break;
    }
    return (a + b) * 0.5f;
}

} // namespace engine

/*
 * Keeps the agent that a condition watches, which Initialize sets at run time, and registers the
 * mute flag as the base's only stored field.
 */
#include "framework/ai/Condition.h"

#include "engine/data/Reflection.h"
#include "framework/ai/AICore.h"

namespace VeltraFPSRuntime::AI {

void Condition::Initialize(AICore& value) {
    core = &value;
}

AICore* Condition::GetCore() const {
    return core.Get();
}

void Condition::SetCore(AICore* value) {
    core = value;
}

void Condition::Register() {
    engine::TypeBuilder<Condition>("Condition").Field("mute", &Condition::mute);
}

} // namespace VeltraFPSRuntime::AI

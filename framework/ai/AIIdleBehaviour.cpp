/*
 * Registers the idle behaviour under AIBehaviour, adding no fields.
 */
#include "framework/ai/AIIdleBehaviour.h"

namespace VeltraFPSRuntime::AI {

void AIIdleBehaviour::Register() {
    engine::TypeBuilder<AIIdleBehaviour>("AIIdleBehaviour").Base<AIBehaviour>();
}

} // namespace VeltraFPSRuntime::AI

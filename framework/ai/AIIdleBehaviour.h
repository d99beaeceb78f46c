#pragma once

#include "framework/ai/AIBehaviour.h"

namespace VeltraFPSRuntime::AI {

/// Stands still: nothing of its own happens, only its transitions act.
class AIIdleBehaviour final : public AIBehaviour {
public:
    static void Register();
};

} // namespace VeltraFPSRuntime::AI

/*
 * Calls each AI type's own Register in one fixed order, with AIBehaviour ahead of the idle and
 * walking behaviours that name it as their base. A newly added type belongs below its base in this
 * list.
 */
#include "framework/ai/AITypes.h"

#include "framework/ai/AIAnimatorAgent.h"
#include "framework/ai/AIBehaviour.h"
#include "framework/ai/AICore.h"
#include "framework/ai/AIIdleBehaviour.h"
#include "framework/ai/AIWalkingBehaviour.h"
#include "framework/ai/Condition.h"
#include "framework/ai/DestinationEvent.h"
#include "framework/ai/DestinationMap.h"
#include "framework/ai/Transition.h"

namespace VeltraFPSRuntime::AI {

void RegisterAITypes() {
    // Bases before the types that derive from them.
    Condition::Register();
    Transition::Register();
    AIBehaviour::Register();
    AIIdleBehaviour::Register();
    DestinationEvent::Register();
    DestinationMap::Register();
    AIWalkingBehaviour::Register();
    AICore::Register();
    AIAnimatorAgent::Register();
}

} // namespace VeltraFPSRuntime::AI

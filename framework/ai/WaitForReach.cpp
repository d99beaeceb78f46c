/*
 * Tells the waiting routine whether to go on, where true means wait.
 */
#include "framework/ai/WaitForReach.h"

#include "engine/nav/NavMeshAgent.h"

namespace VeltraFPSRuntime::AI {

WaitForReach::WaitForReach(engine::NavMeshAgent* agent) : navMeshAgent(agent) {
}

bool WaitForReach::Update() {
    const engine::NavMeshAgent* agent = navMeshAgent.Get();
    if (agent == nullptr || agent->PathPending()) {
        return true;
    }
    // With 0.3 left and a stopping distance of 0.5, an agent with a path ends the wait.
    return !(agent->GetRemainingDistance() <= agent->GetStoppingDistance() && agent->HasPath());
}

} // namespace VeltraFPSRuntime::AI

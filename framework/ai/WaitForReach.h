#pragma once

#include "engine/core/Ref.h"
#include "framework/core/VeltraYieldInstruction.h"

namespace engine {
class NavMeshAgent;
}

namespace VeltraFPSRuntime::AI {

/// Waits until a navigation agent has reached its destination: its path is computed, it has one, and
/// what is left of it is within the stopping distance. Without an agent it waits on.
class WaitForReach final : public VeltraYieldInstruction {
public:
    explicit WaitForReach(engine::NavMeshAgent* navMeshAgent);

protected:
    bool Update() override;

private:
    engine::Ref<engine::NavMeshAgent> navMeshAgent;
};

} // namespace VeltraFPSRuntime::AI

#pragma once

namespace VeltraFPSRuntime {

/// Registers the footstep records, the mapping data asset and the footstep components.
void RegisterFootstepTypes();

} // namespace VeltraFPSRuntime

#pragma once

namespace VeltraFPSRuntime {

/// Registers the player character's types: the controller contract, the first-person controller, the
/// camera control and its effects, camera shakes and the recoil records and mappings.
void RegisterCharacterTypes();

} // namespace VeltraFPSRuntime

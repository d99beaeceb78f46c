#pragma once

namespace VeltraFPSRuntime {

/// Registers the weapon components, records and item assets with the engine's reflection.
void RegisterWeaponsTypes();

} // namespace VeltraFPSRuntime

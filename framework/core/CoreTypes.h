#pragma once

namespace VeltraFPSRuntime {

/// Registers the reflected types of the framework foundation: value types, saved collections, mapping
/// bases and the terrain manager.
void RegisterCoreTypes();

} // namespace VeltraFPSRuntime

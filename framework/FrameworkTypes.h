#pragma once

namespace VeltraFPSRuntime {

/// Registers every reflected framework type and enum.
void RegisterFrameworkTypes();

} // namespace VeltraFPSRuntime

#pragma once

namespace VeltraFPSRuntime {

/// Registers the health model: health components, their value records, hit areas and camera switchers.
void RegisterHealthTypes();

} // namespace VeltraFPSRuntime

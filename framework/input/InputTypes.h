#pragma once

namespace VeltraFPSRuntime {

/// Registers the reflected types of the input subsystem: the controllers, the keyboard mapping and the
/// touch controls.
void RegisterInputTypes();

} // namespace VeltraFPSRuntime

#pragma once

namespace VeltraFPSRuntime {

/// How a button action behaves: each press toggles it (Trigger), or it lasts while held (Hold).
enum class InputHandleType { Trigger = 0, Hold = 1 };

/// Registers the names of InputHandleType's values.
void RegisterInputHandleType();

} // namespace VeltraFPSRuntime

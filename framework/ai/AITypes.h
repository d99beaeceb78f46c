#pragma once

namespace VeltraFPSRuntime::AI {

/// Registers the agent core, its behaviours, transitions and conditions bases, and the agent components.
void RegisterAITypes();

} // namespace VeltraFPSRuntime::AI

#pragma once

namespace engine {
class Component;
}

/// The game layer's handlers behind the agent and player health's tally operations, and the patrol
/// route the modes give walking agents. Installed by each mode component as it is created; they forward
/// to whichever WaveSpawner, TDM and FreeController are live and do nothing otherwise.
namespace ModeHooks {

/// Sets the `enemydead`, `enemydeadTDm` and both `friendlykill` hooks and the mode route provider.
void Install();
/// Clears them again, unless a mode component other than `leaving` is still live.
void ReleaseUnlessUsed(const engine::Component& leaving);

} // namespace ModeHooks

#pragma once

namespace VeltraFPSRuntime {

/// Registers the object pool: the allocator enum, containers, the pool table, pooled objects, their
/// storage and the manager.
void RegisterPoolTypes();

} // namespace VeltraFPSRuntime

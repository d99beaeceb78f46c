#pragma once

namespace engine {

/// Registers every reflected engine type (called once per process, before any scene loads).
void RegisterEngineTypes();

} // namespace engine

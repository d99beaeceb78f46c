/*
 * Registers the mapping base without fields of its own; derived mappings add theirs.
 */
#include "framework/core/ScriptableMapping.h"

#include "engine/data/Reflection.h"

namespace VeltraFPSRuntime {

void ScriptableMapping::Register() {
    engine::TypeBuilder<ScriptableMapping>("ScriptableMapping");
}

} // namespace VeltraFPSRuntime

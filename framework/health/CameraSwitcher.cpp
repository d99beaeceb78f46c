/*
 * Registers only the type name; the owning health comes from Initialize, not data.
 */
#include "framework/health/CameraSwitcher.h"

#include "engine/data/Reflection.h"

namespace VeltraFPSRuntime {

void CameraSwitcher::Register() {
    engine::TypeBuilder<CameraSwitcher>("CameraSwitcher");
}

} // namespace VeltraFPSRuntime

#include "framework/FrameworkTypes.h"

#include "framework/core/CoreTypes.h"
#include "framework/input/InputTypes.h"

namespace VeltraFPSRuntime {

void RegisterFrameworkTypes() {
    RegisterCoreTypes();
    RegisterInputTypes();
}

} // namespace VeltraFPSRuntime

#include "framework/FrameworkTypes.h"

namespace VeltraFPSRuntime {

void RegisterFrameworkTypes() {
}

} // namespace VeltraFPSRuntime

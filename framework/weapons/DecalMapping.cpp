#include "framework/weapons/DecalMapping.h"

namespace VeltraFPSRuntime {

void DecalMapping::Register() {
    RegisterMappingDictionary<DecalMapping>("DecalMapping");
}

} // namespace VeltraFPSRuntime

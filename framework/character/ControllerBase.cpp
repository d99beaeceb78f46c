/*
 * Registers the two controller enums and then the abstract base, naming engine::Component as its
 * only reflected base.
 */
#include "framework/character/ControllerBase.h"

#include "engine/data/Reflection.h"
#include "framework/character/InputHandleType.h"

namespace VeltraFPSRuntime {

void ControllerBase::Register() {
    RegisterControllerState();
    RegisterInputHandleType();
    engine::TypeBuilder<ControllerBase>("ControllerBase").Base<engine::Component>();
}

} // namespace VeltraFPSRuntime

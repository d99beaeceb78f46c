/*
 * Registers the controller for reflection and, on creation, hands the controller to its camera
 * control.
 */
#include "framework/character/FPController.h"

#include "engine/core/Log.h"
#include "engine/data/Reflection.h"
#include "framework/core/VeltraExtension.h"

namespace VeltraFPSRuntime {

void FPController::Register() {
    engine::TypeBuilder<FPController>("FPController")
        .Base<ControllerBase>()
        .Field("cameraControl", &FPController::cameraControl);
}

void FPController::OnCreate() {
    // Data may have cleared the default camera control; the return then keeps `Initialize` from
    // being called through null.
    if (!cameraControl) {
        engine::Log::Error(VeltraExtension::GetPath(GetTransform()) +
                           ": the controller has no camera control");
        return;
    }
    cameraControl->Initialize(this);
}

} // namespace VeltraFPSRuntime

/*
 * Holds the defaults that custom locomotions inherit, with the proposed velocity passed through
 * unchanged. GetController depends on Initialize, so an override that skips the base call must set
 * the controller reference itself.
 */
#include "framework/character/CustomLocomotion.h"

#include "engine/data/Reflection.h"
#include "framework/character/FPCController.h"

namespace VeltraFPSRuntime {

void CustomLocomotion::Register() {
    engine::TypeBuilder<CustomLocomotion>("CustomLocomotion")
        .Field("controller", &CustomLocomotion::controller);
}

void CustomLocomotion::Initialize(FPCController* owner) {
    controller = owner;
}

engine::Vector3 CustomLocomotion::CalculateMoveVector(engine::Vector3, engine::Vector3 next) {
    return next;
}

FPCController* CustomLocomotion::GetController() const {
    return controller.Get();
}

} // namespace VeltraFPSRuntime

/*
 * Performs the camera change by toggling the active state of two scene objects, and registers both
 * references for reflection.
 */
#include "framework/health/StandardCameraSwitcher.h"

#include "engine/core/SceneObject.h"
#include "engine/data/Reflection.h"

namespace VeltraFPSRuntime {

void StandardCameraSwitcher::OnSwitch() {
    if (engine::Transform* off = disableCamera.Get()) {
        off->GetSceneObject().SetActive(false);
    }
    // Activation comes last, so if both references name the same object it ends up active.
    if (engine::Transform* on = enableCamera.Get()) {
        on->GetSceneObject().SetActive(true);
    }
}

void StandardCameraSwitcher::Register() {
    engine::TypeBuilder<StandardCameraSwitcher>("StandardCameraSwitcher")
        .Base<CameraSwitcher>()
        .Field("enableCamera", &StandardCameraSwitcher::enableCamera)
        .Field("disableCamera", &StandardCameraSwitcher::disableCamera);
}

} // namespace VeltraFPSRuntime

/*
 * Copies one camera's field of view onto another at each update and touches nothing else on
 * either. OnCreate fills the reference to the camera being written, and OnUpdate acts only while
 * both references resolve.
 */
#include "framework/character/CameraDuplicator.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/data/Reflection.h"
#include "framework/core/VeltraExtension.h"

namespace VeltraFPSRuntime {

void CameraDuplicator::Register() {
    engine::TypeBuilder<CameraDuplicator>("CameraDuplicator")
        .Base<engine::Component>()
        .Field("targetCamera", &CameraDuplicator::targetCamera);
}

void CameraDuplicator::OnCreate() {
    // The lookup runs only here, so a camera added to the object later is not picked up.
    cameraComponent = GetComponent<engine::Camera>();
    if (!cameraComponent) {
        engine::Log::Warning(VeltraExtension::GetPath(GetTransform()) +
                             ": CameraDuplicator has no camera on its object to keep in step");
    }
}

void CameraDuplicator::OnUpdate() {
    engine::Camera* own = cameraComponent.Get();
    const engine::Camera* target = targetCamera.Get();
    if (own != nullptr && target != nullptr) {
        own->fieldOfView = target->fieldOfView;
    }
}

} // namespace VeltraFPSRuntime

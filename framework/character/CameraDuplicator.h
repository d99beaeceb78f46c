#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/render/Camera.h"

namespace VeltraFPSRuntime {

/// Keeps the field of view of the camera on its own object equal to `targetCamera`'s, every frame (a
/// weapon camera following the main camera's zoom).
class CameraDuplicator final : public engine::Component {
public:
    static void Register();

    engine::Camera* GetTargetCamera() const { return targetCamera.Get(); }

    void SetTargetCamera(engine::Camera* value) { targetCamera = value; }

    engine::Camera* GetCameraComponent() const { return cameraComponent.Get(); }

protected:
    void OnCreate() override;
    void OnUpdate() override;

private:
    engine::Ref<engine::Camera> targetCamera;
    engine::Ref<engine::Camera> cameraComponent;
};

} // namespace VeltraFPSRuntime

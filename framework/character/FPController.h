#pragma once

#include "framework/character/CameraControl.h"
#include "framework/character/ControllerBase.h"

#include <memory>

namespace VeltraFPSRuntime {

/// A first-person controller: a controller that owns the first-person look (`cameraControl`) and binds
/// it to itself on creation.
class FPController : public ControllerBase {
public:
    static void Register();

    /// Null only when data set it so.
    CameraControl* GetCameraControl() const { return cameraControl.get(); }

    void SetCameraControl(std::unique_ptr<CameraControl> value) { cameraControl = std::move(value); }

protected:
    FPController() = default;

    /// Initialises the camera control with this controller.
    void OnCreate() override;

private:
    std::unique_ptr<CameraControl> cameraControl = std::make_unique<CameraControl>();
};

} // namespace VeltraFPSRuntime

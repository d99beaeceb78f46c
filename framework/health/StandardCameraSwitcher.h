#pragma once

#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "framework/health/CameraSwitcher.h"
#include "framework/health/CameraSwitcherSettingsAttribute.h"

namespace VeltraFPSRuntime {

/// Turns one camera object off and another on.
class StandardCameraSwitcher : public CameraSwitcher {
public:
    /// Deactivates the object of `disableCamera`, then activates the object of `enableCamera`; a missing
    /// one is skipped.
    void OnSwitch() override;

    engine::Transform* GetEnableCamera() const { return enableCamera.Get(); }

    void SetEnableCamera(engine::Transform* value) { enableCamera = value; }

    engine::Transform* GetDisableCamera() const { return disableCamera.Get(); }

    void SetDisableCamera(engine::Transform* value) { disableCamera = value; }

    static CameraSwitcherSettingsAttribute Settings() { return {"Standard", 0, false}; }

    static void Register();

private:
    engine::Ref<engine::Transform> enableCamera;
    engine::Ref<engine::Transform> disableCamera;
};

} // namespace VeltraFPSRuntime

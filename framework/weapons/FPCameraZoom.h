#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/render/Camera.h"

namespace VeltraFPSRuntime {

/// A field-of-view zoom for the first-person camera and the weapon camera together: pressing "Zoom"
/// eases both toward the zoom field of view, releasing it back toward the default one. Disabling the
/// component stops a running zoom where it is.
class FPCameraZoom : public engine::Component {
public:
    /// Eases both cameras toward the zoom field of view, replacing a running zoom.
    void StartZoom();
    /// Eases both cameras toward the default field of view, replacing a running zoom.
    void StopZoom();

    /// Whether a zoom is still easing.
    bool IsZoomProcessing() const { return static_cast<bool>(zoomProcessingCoroutine); }

    engine::Camera* GetFPCamera() const { return fpCamera.Get(); }

    void SetFPCamera(engine::Camera* value) { fpCamera = value; }

    engine::Camera* GetFPWeaponLayer() const { return fpWeaponLayer.Get(); }

    void SetFPWeaponLayer(engine::Camera* value) { fpWeaponLayer = value; }

    /// Degrees.
    float GetZoomFOVValue() const { return zoomFOVValue; }

    void SetZoomFOVValue(float value) { zoomFOVValue = value; }

    /// Degrees.
    float GetDefaultFOVValue() const { return defaultFOVValue; }

    void SetDefaultFOVValue(float value) { defaultFOVValue = value; }

    /// The easing speed: the share of the remaining way covered per second, before easing.
    float GetZoomTime() const { return speed; }

    void SetZoomTime(float value) { speed = value; }

    static void Register();

protected:
    void OnLateUpdate() override;
    void OnDisable() override;

    /// Every frame moves both cameras' field of view toward `target` by the eased step of speed x dt,
    /// until the first camera is within 0.01 degrees of it; then lets go of the handle.
    engine::Routine ZoomProcessing(float target);

private:
    void StartZoomProcessing(float target);

    engine::Ref<engine::Camera> fpCamera;
    engine::Ref<engine::Camera> fpWeaponLayer;
    /// Degrees.
    float zoomFOVValue = 50.0f;
    /// Degrees.
    float defaultFOVValue = 60.0f;
    float speed = 10.0f;
    /// The running zoom routine; null when none runs.
    engine::RoutineHandle zoomProcessingCoroutine;
    /// Cleared by the routine at its end, which may come inside the start.
    bool zoomRunning = false;
};

} // namespace VeltraFPSRuntime

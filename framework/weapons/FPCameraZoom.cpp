/*
 * Eases two cameras toward a target field of view from a routine that runs once per frame. Button
 * presses and the public calls both end in StartZoomProcessing, which stops the running routine
 * before it starts the next, so two targets never compete. The handle and zoomRunning are shared
 * between that method and the routine.
 */
#include "framework/weapons/FPCameraZoom.h"

#include "engine/core/Time.h"
#include "engine/data/Reflection.h"
#include "framework/core/INC.h"
#include "framework/input/AInput.h"

#include <algorithm>

#include <cmath>

namespace VeltraFPSRuntime {

namespace {
// Each step covers only a share of the remaining way, so the target is approached without being
// met exactly; this margin ends the zoom.
constexpr float kZoomTolerance = 0.01f;
}

void FPCameraZoom::OnLateUpdate() {
    if (AInput::GetButtonDown(INC::Zoom)) {
        StartZoom();
    }
    // Checked after the press, so a press and release within one frame ends with the default field
    // of view as target.
    if (AInput::GetButtonUp(INC::Zoom)) {
        StopZoom();
    }
}

void FPCameraZoom::StartZoom() {
    StartZoomProcessing(zoomFOVValue);
}

void FPCameraZoom::StopZoom() {
    StartZoomProcessing(defaultFOVValue);
}

void FPCameraZoom::OnDisable() {
    // Switched off (or its object deactivated), the zoom leaves the cameras where they are.
    if (zoomProcessingCoroutine) {
        StopRoutine(zoomProcessingCoroutine);
        zoomProcessingCoroutine = {};
    }
    zoomRunning = false;
}

void FPCameraZoom::StartZoomProcessing(float target) {
    if (zoomProcessingCoroutine) {
        StopRoutine(zoomProcessingCoroutine);
        zoomProcessingCoroutine = {};
    }
    // Set before the start, because the routine runs its first step inside StartRoutine and may
    // finish there. It then clears the flag, and the handle of a finished routine is not stored
    // below.
    zoomRunning = true;
    const engine::RoutineHandle handle = StartRoutine(ZoomProcessing(target));
    if (zoomRunning && handle) {
        zoomProcessingCoroutine = handle;
    }
    zoomRunning = static_cast<bool>(zoomProcessingCoroutine);
}

engine::Routine FPCameraZoom::ZoomProcessing(float target) {
    while (true) {
        // With speed 10 and a 0.016 s frame the step is 0.16 and the eased share about 0.069, so
        // 60 degrees moves to about 59.3 on the way to 50. The clamp makes a frame of 0.1 s or
        // longer land on the target instead of passing it.
        const float step = std::clamp(speed * engine::Time::DeltaTime(), 0.0f, 1.0f);
        const float eased = step * step * (3.0f - 2.0f * step);
        engine::Camera* first = fpCamera.Get();
        engine::Camera* second = fpWeaponLayer.Get();
        for (engine::Camera* camera : {first, second}) {
            if (camera != nullptr) {
                camera->fieldOfView = camera->fieldOfView * (1.0f - eased) + target * eased;
            }
        }
        // Without the first camera the weapon camera decides when the zoom is done.
        const engine::Camera* judge = first != nullptr ? first : second;
        // With neither camera there is nothing to wait for, so the routine ends in its first step.
        if (judge == nullptr || std::fabs(judge->fieldOfView - target) <= kZoomTolerance) {
            zoomProcessingCoroutine = {};
            zoomRunning = false;
            co_return;
        }
        co_await engine::NextFrame{};
    }
}

void FPCameraZoom::Register() {
    engine::TypeBuilder<FPCameraZoom>("FPCameraZoom")
        .Base<engine::Component>()
        .Field("_FPCamera", &FPCameraZoom::fpCamera)
        .Field("_FPWeaponLayer", &FPCameraZoom::fpWeaponLayer)
        .Field("zoomFOVValue", &FPCameraZoom::zoomFOVValue)
        .Field("defaultFOVValue", &FPCameraZoom::defaultFOVValue)
        .Field("speed", &FPCameraZoom::speed)
        .Operation("StartZoom", &FPCameraZoom::StartZoom)
        .Operation("StopZoom", &FPCameraZoom::StopZoom);
}

} // namespace VeltraFPSRuntime

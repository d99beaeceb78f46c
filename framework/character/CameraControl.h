#pragma once

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "framework/character/CameraSideSway.h"
#include "framework/character/FOVAnimationSettings.h"
#include "framework/character/InputHandleType.h"
#include "framework/character/RecoilPattern.h"
#include "framework/core/CallbackList.h"
#include "framework/core/CoroutineObject.h"
#include "framework/core/RangedFloat.h"

#include <memory>

namespace VeltraFPSRuntime {

class ControllerBase;

/// The first-person look, owned and stepped once per frame by its controller: the look axes turn the
/// whole character (yaw) and the camera (pitch) with sensitivity, smoothing and a pitch limit; weapon
/// recoil is applied to the view and returned; "Zoom" animates the camera's field of view; the camera
/// pivot sways against strafing. Angles in degrees; positive pitch looks up.
class CameraControl {
public:
    /// Zoomed in (true) or out, and the field of view being animated to.
    using ZoomCallbackList = CallbackList<bool, float>;
    /// Whether zooming in is allowed now; the last subscriber's answer counts.
    using ZoomConditionList = CallbackList<bool()>;

    CameraControl();
    virtual ~CameraControl();
    CameraControl(const CameraControl&) = delete;
    CameraControl& operator=(const CameraControl&) = delete;

    static void Register();

    /// Binds to the owning controller and takes the starting pose: the camera's local position, the
    /// character's yaw and the camera's Euler x as the starting pitch. Once, on the controller's creation.
    virtual void Initialize(ControllerBase* owner);
    /// One frame: input, rotation, recoil, limits, smoothing, application, zoom and sway.
    virtual void Update();

protected:
    virtual void ReadInput();
    virtual void CalculateRotation();
    virtual void CalculatePosition();
    virtual void CalculateRecoil();
    virtual void ClampRotation();
    virtual void CalculateQuaternion();
    virtual void SmoothingRotation();
    virtual void SmoothPosition();
    virtual void ApplyRotation();
    virtual void ApplyPosition();

public:
    /// Keeps the yaw the view is heading for within [min, max] (climbing).
    virtual void ClampHorizontalRotation(float min, float max);
    virtual void ClampHorizontalRotation(const RangedFloat& range);

protected:
    virtual void ZoomHandler();

public:
    /// One shot's impulse: the maximum of the pattern's ranges, or a random value in them.
    virtual void AddRecoil(const RecoilPattern& recoilPattern);
    /// The series of shots has stopped: the view may return.
    virtual void ReturnRecoil();

protected:
    virtual void SwayingHandler();

public:
    /// Zooms in when not zooming (raising OnZoomCallback) and animates to the zoom field of view.
    void ZoomIn();
    /// Zooms out when zooming (raising OnZoomCallback); always animates to the default field of view.
    void ZoomOut();
    /// Starts the field-of-view animation; without `force`, nothing happens while one runs.
    void ChangeFieldOfView(FOVAnimationSettings settings, bool force);
    /// Animates the camera's field of view from where it is to the settings' one.
    engine::Routine ChangeFOV(FOVAnimationSettings settings);

    ZoomCallbackList& OnZoomCallback() { return onZoomCallback; }

    ZoomConditionList& ZoomCondition() { return zoomCondition; }

    engine::Transform* GetInstanceTransform() const { return instanceTransform.Get(); }

    void SetInstanceTransform(engine::Transform* value) { instanceTransform = value; }

    engine::Transform* GetPivotTransform() const { return pivotTransform.Get(); }

    void SetPivotTransform(engine::Transform* value) { pivotTransform = value; }

    /// Degrees per second per unit of look input (x yaw, y pitch).
    engine::Vector2 GetSensitivity() const { return sensitivity; }

    void SetSensitivity(engine::Vector2 value) { sensitivity = value; }

    engine::Vector2 GetRotationSmooth() const { return rotationSmooth; }

    void SetRotationSmooth(engine::Vector2 value) { rotationSmooth = value; }

    float GetPositionSmooth() const { return positionSmooth; }

    void SetPositionSmooth(float value) { positionSmooth = value; }

    const RangedFloat& GetVerticalRotationLimits() const { return verticalRotationLimits; }

    void SetVerticalRotationLimits(RangedFloat value) { verticalRotationLimits = value; }

    bool ClampVerticalRotation() const { return clampVerticalRotation; }

    void ClampVerticalRotation(bool value) { clampVerticalRotation = value; }

    InputHandleType GetZoomHandleType() const { return zoomHandleType; }

    void SetZoomHandleType(InputHandleType value) { zoomHandleType = value; }

    const FOVAnimationSettings& GetZoomSettings() const { return zoomSettings; }

    void SetZoomSettings(FOVAnimationSettings value) { zoomSettings = std::move(value); }

    CameraSideSway* GetSideSway() const { return sideSway.get(); }

    void SetSideSway(std::unique_ptr<CameraSideSway> value) { sideSway = std::move(value); }

    bool UseSideSway() const { return useSideSway; }

    void UseSideSway(bool value) { useSideSway = value; }

    const FOVAnimationSettings& GetDefaultFOVSettings() const { return defaultFOVSettings; }

    void SetDefaultFOVSettings(FOVAnimationSettings value) { defaultFOVSettings = std::move(value); }

    ControllerBase* GetController() const;

    engine::Camera* GetCameraComponent() const { return cameraComponent.Get(); }

    /// The look input of this frame (after recoil compensation).
    engine::Vector2 GetInput() const { return input; }

    /// The yaw (x) and pitch (y) the view is heading for.
    engine::Vector2 GetDesiredVector() const { return desiredVector; }

    bool IsZooming() const { return isZooming; }

private:
    void ResetVerticalRecoil();
    void ResetHorizontalRecoil();

    engine::Ref<engine::Transform> instanceTransform;
    engine::Ref<engine::Transform> pivotTransform;
    engine::Vector2 sensitivity{125.0f, 125.0f};
    engine::Vector2 rotationSmooth{20.0f, 20.0f};
    float positionSmooth = 12.5f;
    RangedFloat verticalRotationLimits{-90.0f, 90.0f, -180.0f, 180.0f};
    bool clampVerticalRotation = true;
    InputHandleType zoomHandleType = InputHandleType::Hold;
    FOVAnimationSettings zoomSettings;
    std::unique_ptr<CameraSideSway> sideSway = std::make_unique<CameraSideSway>();
    bool useSideSway = true;
    FOVAnimationSettings defaultFOVSettings;

    engine::Ref<ControllerBase> controller;
    engine::Ref<engine::Camera> cameraComponent;
    engine::Vector2 input{0.0f};
    engine::Vector2 desiredVector{0.0f};
    engine::Vector3 originalPosition{0.0f};
    engine::Vector3 desiredPosition{0.0f};
    engine::Vector3 smoothPosition{0.0f};
    engine::Quaternion xDesiredRotation = engine::IdentityRotation();
    engine::Quaternion yDesiredRotation = engine::IdentityRotation();
    engine::Quaternion xSmoothRotation = engine::IdentityRotation();
    engine::Quaternion ySmoothRotation = engine::IdentityRotation();
    RecoilPattern storedRecoilPattern;
    engine::Vector2 recoilAmount{0.0f};
    engine::Vector2 recoilReturnAmount{0.0f};
    engine::Vector2 smoothRecoilAmount{0.0f};
    engine::Vector2 recoilElapsedAmount{0.0f};
    bool returnRecoil = false;
    bool isZooming = false;
    std::unique_ptr<CoroutineObject<FOVAnimationSettings>> changeFOVCoroutine;
    ZoomCallbackList onZoomCallback;
    ZoomConditionList zoomCondition;
};

} // namespace VeltraFPSRuntime

/*
 * Turns look input into yaw on the character and pitch on the camera, with recoil, zoom and sway
 * on top. Initialize must run first, to bind the controller and take the starting pose. Update
 * then runs fixed steps: input and recoil change the angles in desiredVector, the angles are
 * clamped and made into rotations, and smoothed copies of those are written to the transforms.
 * AddRecoil and ReturnRecoil only change state that the next CalculateRecoil works off. The field
 * of view is animated separately, by a coroutine that ZoomIn and ZoomOut start.
 */
#include "framework/character/CameraControl.h"

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/data/Reflection.h"
#include "framework/character/ControllerBase.h"
#include "framework/core/AMath.h"
#include "framework/core/INC.h"
#include "framework/core/VeltraExtension.h"
#include "framework/input/AInput.h"

#include <algorithm>

namespace VeltraFPSRuntime {
namespace {

constexpr float kDefaultFieldOfView = 75.0f;
constexpr float kZoomFieldOfView = 50.0f;
constexpr float kFieldOfViewDuration = 0.25f;

engine::AnimationCurve LinearCurve() {
    return engine::AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f);
}

/// One shot's impulse on one axis: the range's maximum, or a uniform value in it.
float Impulse(const RangedFloat& range, bool random) {
    return random ? engine::Random::Range(range.GetMin(), range.GetMax()) : range.GetMax();
}

} // namespace

CameraControl::CameraControl()
    : zoomSettings(kZoomFieldOfView, kFieldOfViewDuration, LinearCurve()),
      defaultFOVSettings(kDefaultFieldOfView, kFieldOfViewDuration, LinearCurve()) {
}

CameraControl::~CameraControl() = default;

// Only settings are registered; running state such as the recoil totals and the zoom flag is not.
void CameraControl::Register() {
    engine::TypeBuilder<CameraControl>("CameraControl")
        .Field("instanceTransform", &CameraControl::instanceTransform)
        .Field("pivotTransform", &CameraControl::pivotTransform)
        .Field("sensitivity", &CameraControl::sensitivity)
        .Field("rotationSmooth", &CameraControl::rotationSmooth)
        .Field("positionSmooth", &CameraControl::positionSmooth)
        .Field("verticalRotationLimits", &CameraControl::verticalRotationLimits)
        .Field("clampVerticalRotation", &CameraControl::clampVerticalRotation)
        .Field("zoomHandleType", &CameraControl::zoomHandleType)
        .Field("zoomSettings", &CameraControl::zoomSettings)
        .Field("sideSway", &CameraControl::sideSway)
        .Field("useSideSway", &CameraControl::useSideSway)
        .Field("defaultFOVSettings", &CameraControl::defaultFOVSettings);
}

ControllerBase* CameraControl::GetController() const {
    return controller.Get();
}

void CameraControl::Initialize(ControllerBase* owner) {
    controller = owner;
    engine::Transform* camera = instanceTransform.Get();
    if (owner == nullptr || camera == nullptr) {
        engine::Log::Error(
            "CameraControl: the camera control needs its controller and the camera's transform "
            "(instanceTransform)");
        return;
    }
    cameraComponent = camera->GetSceneObject().GetComponent<engine::Camera>();
    // A missing camera is not fatal: looking around still works, and ChangeFieldOfView returns
    // early.
    if (!cameraComponent) {
        engine::Log::Warning("CameraControl: " + VeltraExtension::GetPath(*camera) +
                             " has no camera; the field of view does not change");
    }
    changeFOVCoroutine = std::make_unique<CoroutineObject<FOVAnimationSettings>>(owner);
    originalPosition = camera->GetLocalPosition();
    xDesiredRotation = owner->GetTransform().GetRotation();
    yDesiredRotation = camera->GetLocalRotation();
    // The x of desiredVector is yaw, a turn about the y axis, hence the crossed components. A
    // character facing 90 degrees starts with x at 90 and keeps its facing.
    desiredVector.x = engine::RotationToEuler(xDesiredRotation).y;
    desiredVector.y = engine::RotationToEuler(yDesiredRotation).x;
    // Starting the smoothed yaw at the current one keeps the character from swinging round from
    // the identity rotation.
    xSmoothRotation = xDesiredRotation;
    ySmoothRotation = yDesiredRotation;
    if (sideSway) {
        sideSway->Initialize(pivotTransform.Get());
    }
}

// The order matters: recoil comes before ClampRotation so that a kick cannot push the pitch past
// its limits, and the rotations are built only once the angles are final. The guard here also
// covers the apply steps, which use both references unchecked.
void CameraControl::Update() {
    if (!controller || !instanceTransform) {
        return;
    }
    ReadInput();
    CalculatePosition();
    CalculateRotation();
    CalculateRecoil();
    ClampRotation();
    CalculateQuaternion();
    SmoothPosition();
    SmoothingRotation();
    ApplyPosition();
    ApplyRotation();
    ZoomHandler();
    SwayingHandler();
}

void CameraControl::ReadInput() {
    input = {AInput::GetAxis(INC::CamHorizontal), AInput::GetAxis(INC::CamVertical)};
}

void CameraControl::CalculateRotation() {
    const float deltaTime = engine::Time::DeltaTime();
    // An axis value of 1 at sensitivity 125 over a 0.02 second frame adds 2.5 degrees.
    desiredVector.x += input.x * sensitivity.x * deltaTime;
    desiredVector.y += input.y * sensitivity.y * deltaTime;
}

void CameraControl::CalculatePosition() {
    desiredPosition = originalPosition;
}

void CameraControl::CalculateRecoil() {
    const float deltaTime = engine::Time::DeltaTime();
    const RecoilPattern& pattern = storedRecoilPattern;
    const engine::Vector2 compensate = pattern.GetImpulseInputCompensate();
    const engine::Vector2 applySpeed = pattern.GetApplyImpulseSpeed();
    const engine::Vector2 returnSpeed = pattern.GetReturnImpulseSpeed();

    // The recoil fields work together: recoilAmount is the total kick wanted, recoilElapsedAmount
    // the part counted as applied, recoilReturnAmount the part taken back, and smoothRecoilAmount
    // the current frame's step. A zero total means there is nothing to do.
    if (recoilAmount.y != 0.0f) {
        if (recoilAmount.y > 0.0f && input.y < 0.0f) {
            // Pulling down against the kick uses up part of it.
            input.y *= compensate.y;
            recoilAmount.y += input.y;
        }
        recoilAmount.y = AMath::Clamp(recoilAmount.y, pattern.GetClampVerticalRecoil());
        bool applied = false;
        // What has been applied cannot be undone by lowering the total, so the total is raised
        // back to it; taking the kick back is left to the return phase.
        if (recoilAmount.y < recoilElapsedAmount.y) {
            recoilAmount.y = recoilElapsedAmount.y;
        } else if (recoilAmount.y > recoilElapsedAmount.y) {
            // The step itself eases towards the total, so it grows from frame to frame. With a
            // total of 2 and a factor of 0.1, the first two steps are 0.2 and 0.38.
            smoothRecoilAmount.y =
                engine::Lerp(smoothRecoilAmount.y, recoilAmount.y, applySpeed.y * deltaTime);
            recoilElapsedAmount.y += smoothRecoilAmount.y;
            desiredVector.y += smoothRecoilAmount.y;
            if (recoilElapsedAmount.y > recoilAmount.y) {
                smoothRecoilAmount.y = 0.0f;
                recoilElapsedAmount.y = recoilAmount.y;
            }
            // Once firing has stopped, the rest of the kick is dropped by making the applied part
            // the new total. The return can then start on the next frame.
            if (returnRecoil) {
                smoothRecoilAmount.y = 0.0f;
                recoilAmount.y = recoilElapsedAmount.y;
            }
            applied = true;
        }
        // Exact float equality works here because the branches above copy one value into the
        // other.
        if (!applied && returnRecoil && recoilElapsedAmount.y == recoilAmount.y &&
            recoilReturnAmount.y < recoilElapsedAmount.y) {
            if (pattern.AutoReturn()) {
                smoothRecoilAmount.y =
                    engine::Lerp(smoothRecoilAmount.y, recoilElapsedAmount.y, returnSpeed.y * deltaTime);
                recoilReturnAmount.y += smoothRecoilAmount.y;
                desiredVector.y -= smoothRecoilAmount.y;
                if (recoilReturnAmount.y > recoilElapsedAmount.y) {
                    ResetVerticalRecoil();
                }
            } else {
                // Without automatic return the view stays where the kick left it, and only the
                // bookkeeping is cleared.
                ResetVerticalRecoil();
            }
        }
    }

    if (recoilAmount.x != 0.0f) {
        if (recoilAmount.x > 0.0f && input.x < 0.0f) {
            input.x *= compensate.x;
            recoilAmount.x -= input.x;
        }
        recoilAmount.x = AMath::Clamp(recoilAmount.x, pattern.GetClampHorizontalRecoil());
        bool applied = false;
        if (recoilAmount.x < recoilElapsedAmount.x) {
            recoilAmount.x = recoilElapsedAmount.x;
        } else if (recoilAmount.x > recoilElapsedAmount.x) {
            smoothRecoilAmount.x =
                engine::Lerp(smoothRecoilAmount.x, recoilAmount.x, applySpeed.x * deltaTime);
            recoilElapsedAmount.x += smoothRecoilAmount.x;
            desiredVector.x += smoothRecoilAmount.x;
            if (recoilElapsedAmount.x > recoilAmount.x) {
                smoothRecoilAmount.x = 0.0f;
                recoilElapsedAmount.x = recoilAmount.x;
            }
            applied = true;
        }
        // With AutoReturn this axis starts back as soon as its kick is fully applied, whereas the
        // vertical one also waits for returnRecoil.
        const bool held =
            recoilElapsedAmount.x == recoilAmount.x && recoilReturnAmount.x < recoilElapsedAmount.x;
        if (!applied && held) {
            if (pattern.AutoReturn()) {
                smoothRecoilAmount.x =
                    engine::Lerp(smoothRecoilAmount.x, recoilElapsedAmount.x, returnSpeed.x * deltaTime);
                recoilReturnAmount.x += smoothRecoilAmount.x;
                desiredVector.x -= smoothRecoilAmount.x;
                if (recoilReturnAmount.x > recoilElapsedAmount.x) {
                    ResetHorizontalRecoil();
                }
            } else if (returnRecoil) {
                ResetHorizontalRecoil();
                returnRecoil = false;
            }
        }
    }
}

void CameraControl::ResetVerticalRecoil() {
    recoilElapsedAmount.y = smoothRecoilAmount.y = recoilAmount.y = recoilReturnAmount.y = 0.0f;
    returnRecoil = false;
}

void CameraControl::ResetHorizontalRecoil() {
    recoilElapsedAmount.x = smoothRecoilAmount.x = recoilAmount.x = recoilReturnAmount.x = 0.0f;
}

void CameraControl::ClampRotation() {
    if (clampVerticalRotation) {
        desiredVector.y = AMath::Clamp(desiredVector.y, verticalRotationLimits);
    }
}

void CameraControl::CalculateQuaternion() {
    // Yaw turns about up, and pitch about negative right, which makes a positive angle look up.
    // Both are rebuilt from the angles each frame.
    xDesiredRotation = engine::AngleAxis(desiredVector.x, engine::Vectors::Up);
    yDesiredRotation = engine::AngleAxis(desiredVector.y, -engine::Vectors::Right);
}

void CameraControl::SmoothingRotation() {
    const float deltaTime = engine::Time::DeltaTime();
    // A smoothing value of 20 over a 0.02 second frame closes 0.4 of the remaining gap.
    xSmoothRotation = engine::Slerp(xSmoothRotation, xDesiredRotation, rotationSmooth.x * deltaTime);
    ySmoothRotation = engine::Slerp(ySmoothRotation, yDesiredRotation, rotationSmooth.y * deltaTime);
}

void CameraControl::SmoothPosition() {
    smoothPosition =
        engine::Lerp(smoothPosition, desiredPosition, positionSmooth * engine::Time::DeltaTime());
}

void CameraControl::ApplyRotation() {
    // Yaw is set on the whole character, while pitch is local to the camera and so adds to it.
    controller->GetTransform().SetRotation(xSmoothRotation);
    instanceTransform->SetLocalRotation(ySmoothRotation);
}

void CameraControl::ApplyPosition() {
    instanceTransform->SetLocalPosition(smoothPosition);
}

// The yaw is a running total that is not wrapped at 360, so the limits must be on the same scale:
// 370 clamped to [-45, 45] gives 45. As std::clamp requires, min must not exceed max.
void CameraControl::ClampHorizontalRotation(float min, float max) {
    desiredVector.x = std::clamp(desiredVector.x, min, max);
}

void CameraControl::ClampHorizontalRotation(const RangedFloat& range) {
    desiredVector.x = AMath::Clamp(desiredVector.x, range);
}

void CameraControl::ZoomHandler() {
    const bool pressed = AInput::GetButtonDown(INC::Zoom);
    // With no subscribers zooming is allowed. The return below is needed because isZooming is now
    // true: the same press would otherwise zoom straight out again in Trigger mode.
    if (!isZooming && pressed && (zoomCondition.Empty() || zoomCondition.Raise())) {
        ZoomIn();
        return;
    }
    if (isZooming && pressed && zoomHandleType == InputHandleType::Trigger) {
        ZoomOut();
        return;
    }
    // This does not test isZooming, so a release after a refused zoom raises no callback but still
    // restarts the animation to the default.
    if (AInput::GetButtonUp(INC::Zoom) && zoomHandleType == InputHandleType::Hold) {
        ZoomOut();
    }
}

// Impulses of successive shots add up and are limited later, in CalculateRecoil. The latest
// pattern's speeds and limits apply to the whole remaining kick, including that of earlier shots.
void CameraControl::AddRecoil(const RecoilPattern& recoilPattern) {
    storedRecoilPattern = recoilPattern;
    recoilAmount.y +=
        Impulse(recoilPattern.GetVerticalRecoilImpulse(), recoilPattern.RandomVerticalCameraRecoil());
    recoilAmount.x +=
        Impulse(recoilPattern.GetHorizontalRecoilImpulse(), recoilPattern.RandomHorizontalCameraRecoil());
}

void CameraControl::ReturnRecoil() {
    returnRecoil = true;
}

void CameraControl::SwayingHandler() {
    if (useSideSway && sideSway) {
        sideSway->CalculateSway(controller->GetHorizontalInput());
    }
}

void CameraControl::ZoomIn() {
    // The callback is raised before the flag changes, so a listener that asks IsZooming still gets
    // the old state; ZoomOut does the same.
    if (!isZooming) {
        onZoomCallback.Raise(true, zoomSettings.GetFieldOfView());
    }
    isZooming = true;
    ChangeFieldOfView(zoomSettings, true);
}

void CameraControl::ZoomOut() {
    if (isZooming) {
        onZoomCallback.Raise(false, defaultFOVSettings.GetFieldOfView());
    }
    isZooming = false;
    ChangeFieldOfView(defaultFOVSettings, true);
}

void CameraControl::ChangeFieldOfView(FOVAnimationSettings settings, bool force) {
    // Without a camera there is nothing to animate (and a routine that ends at once would hold the handle).
    if (!changeFOVCoroutine || !cameraComponent) {
        return;
    }
    // The routine works on this object through the captured pointer and must not outlive it.
    changeFOVCoroutine->Start(
        [this](FOVAnimationSettings animation) { return ChangeFOV(std::move(animation)); },
        std::move(settings), force);
}

// Settings are taken by value because the coroutine's frame must keep them across suspensions.
engine::Routine CameraControl::ChangeFOV(FOVAnimationSettings settings) {
    float time = 0.0f;
    const float rate = 1.0f / settings.GetDuration();
    // The start is read once from the camera, so a zoom that interrupts another goes on from the
    // current view without a jump.
    const float start = cameraComponent ? cameraComponent->fieldOfView : settings.GetFieldOfView();
    const float target = settings.GetFieldOfView();
    while (time < 1.0f) {
        // A duration of 0.25 gives a rate of 4, so with 0.1 second frames time runs 0.4, 0.8, 1.2
        // and the loop ends after three steps. Advancing before the evaluation makes the last step
        // land at or past 1.
        time += engine::Time::DeltaTime() * rate;
        // The camera is looked up anew each frame, since it may disappear while the routine is
        // suspended.
        if (engine::Camera* camera = cameraComponent.Get()) {
            camera->fieldOfView = engine::Lerp(start, target, settings.EvaluateCurve(time));
        }
        co_await engine::NextFrame{};
    }
}

} // namespace VeltraFPSRuntime

/*
 * Drives a first-person character by turning input into one velocity per frame, moveVector, and
 * handing it to the CharacterMover. OnCreate caches the standing and crouched measurements first;
 * without a mover OnUpdate does nothing. OnUpdate then runs a fixed chain: ground test, smoothing,
 * direction, speed, move vector, state flags, gravity and jump, move. Speed and direction are
 * smoothed before they are recalculated, so the smoothing works towards the values of the previous
 * frame. Custom locomotion replaces the direction, speed and move vector, while crouching and the
 * landing dip run as routines beside the chain.
 */
#include "framework/character/FPCController.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/data/Reflection.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "framework/core/INC.h"
#include "framework/core/LNC.h"
#include "framework/core/VeltraExtension.h"
#include "framework/input/AInput.h"

#include <algorithm>

#include <array>

namespace VeltraFPSRuntime {
namespace {

using engine::Vector2;
using engine::Vector3;

// Input shorter than this counts as no input; kZeroInputSquared is its square, for tests on the
// squared length.
constexpr float kInputEpsilon = 1e-5f;
constexpr float kZeroInputSquared = 1e-10f;
// Progress per second when crouchDuration is not positive: the blend then takes 0.01 s, which at
// 60 frames per second is a single step.
constexpr float kInstantCrouchRate = 100.0f;
// Blend rate per second for the airborne velocity without input, so low that a jump keeps nearly
// all its horizontal speed: a 0.02 s frame closes 0.02 % of the gap.
constexpr float kIdleAirControlRate = 0.01f;
constexpr float kPushFactor = 0.1f;

// Clamping t keeps a long frame from overshooting: with a smoothing speed of 10, a 0.02 s frame
// covers 0.2 of the gap, while a 0.5 s frame asks for 5 and stops at b.
Vector2 Lerp(Vector2 a, Vector2 b, float t) {
    return a + (b - a) * std::clamp(t, 0.0f, 1.0f);
}

/// `vector` without its part along `normal` (unchanged for a zero normal).
Vector3 ProjectOnPlane(Vector3 vector, Vector3 normal) {
    const float lengthSquared = glm::dot(normal, normal);
    if (lengthSquared == 0.0f) {
        return vector;
    }
    // Dividing by the squared length lets the normal have any non-zero length. Vector (1, 0, 0)
    // with normal (0.6, 0.8, 0) gives (0.64, -0.48, 0); the result is not scaled back to the
    // original length.
    return vector - normal * (glm::dot(vector, normal) / lengthSquared);
}

bool IsZero(Vector2 vector) {
    return glm::dot(vector, vector) < kZeroInputSquared;
}

} // namespace

FPCController::FPCController() = default;

FPCController::~FPCController() = default;

void FPCController::Register() {
    RegisterAccelerationDirection();
    engine::EnumBuilder<MovementType>("FPCController.MovementType")
        .Value("Walk", MovementType::Walk)
        .Value("Run", MovementType::Run);
    engine::EnumBuilder<LocomotionType>("FPCController.LocomotionType")
        .Value("Movement", LocomotionType::Movement)
        .Value("Custom", LocomotionType::Custom);
    engine::TypeBuilder<FPCController>("FPCController")
        .Base<FPController>()
        .Field("movementType", &FPCController::movementType)
        .Field("walkSpeed", &FPCController::walkSpeed)
        .Field("runSpeed", &FPCController::runSpeed)
        .Field("sprintSpeed", &FPCController::sprintSpeed)
        .Field("crouchSpeed", &FPCController::crouchSpeed)
        .Field("zoomSpeed", &FPCController::zoomSpeed)
        .Field("crouchZoomSpeed", &FPCController::crouchZoomSpeed)
        .Field("backwardsSpeedPercent", &FPCController::backwardsSpeedPercent)
        .Field("sideSpeedPercent", &FPCController::sideSpeedPercent)
        .Field("jumpForce", &FPCController::jumpForce)
        .Field("jumpCount", &FPCController::jumpCount)
        .Field("jumpInAir", &FPCController::jumpInAir)
        .Field("airControl", &FPCController::airControl)
        .Field("airControlPersent", &FPCController::airControlPersent)
        .Field("accelerationDirection", &FPCController::accelerationDirection)
        .Field("runVelocityThreshold", &FPCController::runVelocityThreshold)
        .Field("sprintVelocityThreshold", &FPCController::sprintVelocityThreshold)
        .Field("accelerationCurve", &FPCController::accelerationCurve)
        .Field("crouchActionType", &FPCController::crouchActionType)
        .Field("crouchHeightPercent", &FPCController::crouchHeightPercent)
        .Field("crouchDuration", &FPCController::crouchDuration)
        .Field("crouchCurve", &FPCController::crouchCurve)
        .Field("sprintFOVAnimation", &FPCController::sprintFOVAnimation)
        .Field("useSprintEffect", &FPCController::useSprintEffect)
        .Field("cameraHeadBobEffect", &FPCController::cameraHeadBobEffect)
        .Field("useHeadBobEffect", &FPCController::useHeadBobEffect)
        .Field("cameraLandingEffect", &FPCController::cameraLandingEffect)
        .Field("useLandingEffect", &FPCController::useLandingEffect)
        .Field("gravityMultiplier", &FPCController::gravityMultiplier)
        .Field("stickToGroundForce", &FPCController::stickToGroundForce)
        .Field("groundCullingLayer", &FPCController::groundCullingLayer)
        .Field("groundCheckRange", &FPCController::groundCheckRange)
        .Field("groundCheckRadius", &FPCController::groundCheckRadius)
        .Field("roofCullingLayer", &FPCController::roofCullingLayer)
        .Field("roofCheckRadius", &FPCController::roofCheckRadius)
        .Field("wallCullingLayer", &FPCController::wallCullingLayer)
        .Field("wallCheckRange", &FPCController::wallCheckRange)
        .Field("wallCheckRadius", &FPCController::wallCheckRadius)
        .Field("smoothInputSpeed", &FPCController::smoothInputSpeed)
        .Field("smoothVelocitySpeed", &FPCController::smoothVelocitySpeed)
        .Field("smoothFinalDirectionSpeed", &FPCController::smoothFinalDirectionSpeed)
        .Field("smoothInputMagnitudeSpeed", &FPCController::smoothInputMagnitudeSpeed)
        .Field("controllerState", &FPCController::controllerState)
        .Field("locomotionType", &FPCController::locomotionType)
        .Field("cameraControlEnabled", &FPCController::cameraControlEnabled)
        .Field("customLocomotion", &FPCController::customLocomotion)
        .Operation("Crouch", &FPCController::Crouch)
        .Operation("SetEnabled", &FPCController::SetEnabled);
}

Vector3 FPCController::GetVelocity() const {
    const engine::CharacterMover* mover = characterController.Get();
    return mover != nullptr ? mover->GetVelocity() : Vector3(0.0f);
}

float FPCController::GetHorizontalInput() const {
    return AInput::GetAxis(INC::CharHorizontal);
}

float FPCController::GetVerticalInput() const {
    return AInput::GetAxis(INC::CharVertical);
}

// Switches the mover along with the component. Until OnCreate has stored the mover, only the
// component changes.
void FPCController::SetEnabled(bool value) {
    Component::SetEnabled(value);
    if (engine::CharacterMover* mover = characterController.Get()) {
        mover->SetEnabled(value);
    }
}

void FPCController::OnCreate() {
    FPController::OnCreate();
    engine::CharacterMover* mover = GetComponent<engine::CharacterMover>();
    engine::Transform* pivot =
        GetCameraControl() != nullptr ? GetCameraControl()->GetPivotTransform() : nullptr;
    // Everything below relies on both. Returning here leaves characterController and the routine
    // objects null, which OnUpdate, Crouch and PlayLandingEffect test before acting.
    if (mover == nullptr || pivot == nullptr) {
        engine::Log::Error(VeltraExtension::GetPath(GetTransform()) +
                           ": FPCController needs a CharacterMover on its object and a camera control with a "
                           "pivot transform; the controller is disabled");
        Component::SetEnabled(false);
        return;
    }
    characterController = mover;
    // Puts the capsule's bottom one skin width above the object's origin. The crouched centre
    // follows the same rule, so crouching lowers the head and leaves the feet in place: with
    // height 2, skin 0.08 and crouchHeightPercent 0.5 the centres are 1.08 and 0.58, and both
    // bottoms lie at 0.08.
    mover->SetCenter({0.0f, mover->GetSkinWidth() + mover->GetHeight() * 0.5f, 0.0f});
    defaultControllerCenter = mover->GetCenter();
    defaultControllerHeight = mover->GetHeight();
    crouchControllerHeight = defaultControllerHeight * crouchHeightPercent;
    crouchStandHeightDifference = defaultControllerHeight - crouchControllerHeight;
    crouchControllerCenter = engine::Vectors::Up * (mover->GetSkinWidth() + crouchControllerHeight * 0.5f);
    defaultCameraHeight = pivot->GetLocalPosition().y;
    // The camera drops by as much as the capsule shrinks: when a capsule of height 2 is halved, a
    // pivot at 1.7 goes to 0.7.
    crouchCameraHeight = defaultCameraHeight - crouchStandHeightDifference;

    crouchCoroutineObject = std::make_unique<CoroutineObject<bool>>(this);
    isCrouched = false;
    // Starting as grounded means that a character whose first ground test hits does not raise
    // onGroundedCallback.
    previouslyGrounded = isGrounded = true;
    // GroundCast starts at the capsule's centre, so the centre's height is added to make
    // groundCheckRange count from the object's origin: 0.1 with a centre at 1.08 sweeps 1.18. Must
    // follow the SetCenter call above.
    finalGroundedCheckRange = groundCheckRange + mover->GetCenter().y;

    cameraHeadBobEffect.Initialize(pivot, backwardsSpeedPercent, sideSpeedPercent);
    if (cameraLandingEffect) {
        cameraLandingEffect->Initialize(pivot);
    }
    cameraLandingEffectCoroutineObject = std::make_unique<CoroutineObject<float>>(this);
    // inAirTime holds the moment of the last jump, not a duration. The landing callback subtracts
    // it, so a jump at 12.0 s and a landing at 12.8 s play the effect with 0.8.
    onJumpCallback.Add([this] { inAirTime = engine::Time::TimeSinceStart(); });
    onGroundedCallback.Add([this] {
        if (useLandingEffect) {
            PlayLandingEffect(engine::Time::TimeSinceStart() - inAirTime);
        }
    });
    const std::array<std::string_view, 1> excluded{LNC::Player};
    // Takes the player layer out of the masks so that colliders on it are not reported as ground,
    // roof or wall.
    ExcludeCullingLayers(excluded);
}

void FPCController::OnEnable() {
    onEnableCallback.Raise();
}

void FPCController::OnDisable() {
    onDisableCallback.Raise();
}

void FPCController::OnUpdate() {
    // GroundCast, CalculateMovementVector, ApplyGravity and ApplyLocomotion dereference the mover
    // without testing it; this check covers them for the whole frame step.
    if (!characterController) {
        return;
    }
    if (cameraControlEnabled) {
        CameraControlHandler();
    }
    ReadInput();
    // Must precede CalculateControllerState, which then drops the Jumped flag that HandleJump set
    // in the last frame.
    ResetActions();
    CheckGrounded();
    SmoothingInputProcessing();
    SmoothingSpeedProcessing();
    SmoothingDirectionProcessing();
    SmoothingInputMagnitudeProcessing();
    CalculateDirection();
    CalculateSpeed();
    CalculateMoveVector();
    // Needs this frame's currentSpeed and isGrounded. A crouch begun afterwards in ApplyGravity
    // reaches the flags in the next frame at the earliest, while HandleJump adds its own flag
    // directly.
    CalculateControllerState();
    ApplyGravity();
    ApplyLocomotion();
    SprintEffectHandler();
    // Compares the ground tests of two successive frames, so the event comes once per landing and
    // not in each grounded frame. previouslyGrounded may be updated only after this.
    if (!previouslyGrounded && isGrounded) {
        onGroundedCallback.Raise();
    }
    previouslyGrounded = isGrounded;
    if (isGrounded && storedJumpCount > 0) {
        storedJumpCount = 0;
    }
}

void FPCController::CameraControlHandler() {
    CameraControl* camera = GetCameraControl();
    if (camera == nullptr) {
        return;
    }
    camera->Update();
    if (!useHeadBobEffect) {
        return;
    }
    const bool landing =
        cameraLandingEffectCoroutineObject && cameraLandingEffectCoroutineObject->IsProcessing();
    // The bob and the landing dip are both set up on the same pivot, so the bob pauses while a dip
    // plays. The ground flag, input and move direction used here are still those of the last
    // frame, because this handler runs before they are refreshed.
    if (isGrounded && !HasWallObstacle() && !landing) {
        cameraHeadBobEffect.SetCameraHeight(isCrouched ? crouchCameraHeight : defaultCameraHeight);
        cameraHeadBobEffect.ScrollHeadBob(inputVector, controllerState);
    }
}

void FPCController::ReadInput() {
    inputVector = {AInput::GetAxis(INC::CharHorizontal), AInput::GetAxis(INC::CharVertical)};
}

void FPCController::ResetActions() {
    isJumped = false;
}

bool FPCController::GroundCast(engine::RaycastHit& hit) const {
    const Vector3 origin = GetTransform().GetPosition() + characterController->GetCenter();
    return engine::Physics::SphereCast(origin, groundCheckRadius, engine::Vectors::Down, hit,
                                       finalGroundedCheckRange, groundCullingLayer);
}

void FPCController::CheckGrounded() {
    const bool custom = locomotionType == LocomotionType::Custom;
    // A custom locomotion that declines the ground test leaves isGrounded as it was, so the last
    // result before the switch stays in force.
    if (!custom || (customLocomotion && customLocomotion->CheckGround())) {
        isGrounded = GroundCast(groundHitInfo);
    }
}

// Reduces the input to a direction of length 1 or to exact zero: (1, 1) becomes about (0.71,
// 0.71), and a half-tilted stick counts as a full one. Later comparisons of inputVector with zero
// rely on this; only smoothInputVector changes gradually.
void FPCController::SmoothingInputProcessing() {
    const float length = glm::length(inputVector);
    inputVector = length > kInputEpsilon ? inputVector / length : Vector2(0.0f);
    smoothInputVector = Lerp(smoothInputVector, inputVector, engine::Time::DeltaTime() * smoothInputSpeed);
}

void FPCController::SmoothingSpeedProcessing() {
    smoothCurrentSpeed =
        engine::Lerp(smoothCurrentSpeed, currentSpeed, engine::Time::DeltaTime() * smoothVelocitySpeed);
    if (!AInput::GetButton(INC::Sprint) || !CanAccelerate()) {
        finalSmoothCurrentSpeed = smoothCurrentSpeed;
        return;
    }
    const float target = movementType == MovementType::Run ? sprintSpeed : runSpeed;
    // Where the smoothed speed lies between currentSpeed and target. Equal speeds take 0 to avoid
    // a division by zero, and the zero gap below then yields the target itself. With currentSpeed
    // 4, target 8 and smoothCurrentSpeed 5, t is 0.25, and a curve value of 0.25 there gives a
    // final speed of 5.
    const float t =
        currentSpeed == target
            ? 0.0f
            : std::clamp((smoothCurrentSpeed - currentSpeed) / (target - currentSpeed), 0.0f, 1.0f);
    finalSmoothCurrentSpeed = currentSpeed + accelerationCurve.Evaluate(t) * (target - currentSpeed);
}

void FPCController::SmoothingDirectionProcessing() {
    smoothFinalMoveDirection = engine::Lerp(smoothFinalMoveDirection, finalMoveDirection,
                                            engine::Time::DeltaTime() * smoothFinalDirectionSpeed);
}

// After the normalisation the magnitude is 0 or about 1, so its smoothed copy works as a fade that
// scales the velocity in and out when input starts and stops.
void FPCController::SmoothingInputMagnitudeProcessing() {
    inputVectorMagnitude = glm::length(inputVector);
    smoothInputVectorMagnitude = engine::Lerp(smoothInputVectorMagnitude, inputVectorMagnitude,
                                              engine::Time::DeltaTime() * smoothInputMagnitudeSpeed);
}

void FPCController::CalculateDirection() {
    if (locomotionType == LocomotionType::Movement) {
        finalMoveDirection = CalculateMovementDirection(smoothInputVector);
    } else {
        // A missing locomotion object gives a zero direction here, a zero speed in CalculateSpeed
        // and a zero vector in CalculateMoveVector, so the character stops instead of falling back
        // to walking.
        finalMoveDirection =
            customLocomotion ? customLocomotion->CalculateDirection(smoothInputVector) : Vector3(0.0f);
    }
}

Vector3 FPCController::CalculateMovementDirection(Vector2 smoothInput) {
    const engine::Transform& transform = GetTransform();
    return FlattenVectorOnSlopes(transform.Right() * smoothInput.x + transform.Forward() * smoothInput.y);
}

Vector3 FPCController::FlattenVectorOnSlopes(Vector3 vector) {
    if (isGrounded) {
        return ProjectOnPlane(vector, groundHitInfo.normal);
    }
    if (locomotionType == LocomotionType::Movement || !characterController) {
        return vector;
    }
    // This locomotion's ground test belongs to CheckGrounded, and isGrounded already carries its
    // miss, so no second cast is made.
    if (customLocomotion && customLocomotion->CheckGround()) {
        return vector;
    }
    // A custom locomotion that declines the regular ground test gets its slope from a cast made on
    // demand. The hit goes into a local first, so a miss leaves groundHitInfo untouched;
    // isGrounded does not change either way.
    engine::RaycastHit hit;
    if (GroundCast(hit)) {
        groundHitInfo = hit;
        return ProjectOnPlane(vector, hit.normal);
    }
    return vector;
}

void FPCController::CalculateSpeed() {
    // Writes an exact 0, which CalculateControllerState compares against to tell standing from
    // moving.
    if (IsZero(inputVector)) {
        currentSpeed = 0.0f;
    } else if (locomotionType == LocomotionType::Movement) {
        currentSpeed = CalculateMovementSpeed();
    } else {
        currentSpeed = customLocomotion ? customLocomotion->CalculateSpeed() : 0.0f;
    }
}

// Later choices override earlier ones: crouchZoomSpeed beats zoomSpeed, which beats crouchSpeed,
// which beats the walk, run and sprint speeds. The percentages come last and scale whichever was
// chosen, so a run speed of 6 with backwardsSpeedPercent 0.5 gives 3.
float FPCController::CalculateMovementSpeed() {
    const bool accelerate = AInput::GetButton(INC::Sprint) && CanAccelerate();
    float speed = 0.0f;
    if (movementType == MovementType::Walk) {
        speed = accelerate ? runSpeed : walkSpeed;
    } else {
        speed = AInput::GetButton(INC::LightWalk) ? walkSpeed : runSpeed;
        if (accelerate) {
            speed = sprintSpeed;
        }
    }
    const bool zooming = IsZooming();
    if (isCrouched) {
        speed = crouchSpeed;
    }
    if (zooming) {
        speed = zoomSpeed;
    }
    if (zooming && isCrouched) {
        speed = crouchZoomSpeed;
    }
    if (inputVector.y < 0.0f) {
        speed *= backwardsSpeedPercent;
    }
    // Only purely sideways input is scaled here. A forward diagonal keeps the full speed, and a
    // backward diagonal has already taken the backwards factor, so the two factors never multiply.
    if (inputVector.x != 0.0f && inputVector.y == 0.0f) {
        speed *= sideSpeedPercent;
    }
    return speed;
}

bool FPCController::IsZooming() const {
    const CameraControl* camera = GetCameraControl();
    return camera != nullptr && camera->IsZooming();
}

// Compares the squared speed with the threshold, so a threshold of 4 is met from 2 m/s. The
// vertical part of the velocity counts as well.
bool FPCController::CanAccelerate() const {
    const float threshold =
        movementType == MovementType::Walk ? runVelocityThreshold : sprintVelocityThreshold;
    const Vector3 velocity = GetVelocity();
    return glm::dot(velocity, velocity) >= threshold && !AInput::GetButton(INC::Crouch) && !IsZooming() &&
           CheckAccelerationDirection();
}

// Works on the normalised input, with positive y as forward. Value 3 accepts forward with or
// without a sideways part, so (-0.71, 0.71) passes but (1, 0) does not; 6 does the same for
// backward. Values 1, 2, 4 and 5 demand that the other axis is exactly 0. Anything not listed, 0
// and 7 included, refuses acceleration.
bool FPCController::CheckAccelerationDirection() const {
    const float x = inputVector.x;
    const float y = inputVector.y;
    switch (static_cast<std::int32_t>(accelerationDirection)) {
    case -1:
        return true;
    case 1:
        return y > 0.0f && x == 0.0f;
    case 2:
        return x != 0.0f && y == 0.0f;
    case 3:
        return y > 0.0f;
    case 4:
        return y < 0.0f && x == 0.0f;
    case 5:
        return y != 0.0f && x == 0.0f;
    case 6:
        return y < 0.0f;
    default:
        return false;
    }
}

void FPCController::CalculateMoveVector() {
    // The smoothed direction is itself short while input builds up, and the smoothed magnitude
    // scales it once more, which softens the start: a direction of length 0.5, a speed of 6 and a
    // magnitude of 0.5 give 1.5.
    const Vector3 next = smoothFinalMoveDirection * finalSmoothCurrentSpeed * smoothInputVectorMagnitude;
    if (locomotionType == LocomotionType::Movement) {
        moveVector = CalculateMovementVector(moveVector, next);
    } else {
        moveVector =
            customLocomotion ? customLocomotion->CalculateMoveVector(moveVector, next) : Vector3(0.0f);
    }
}

Vector3 FPCController::CalculateMovementVector(Vector3 current, Vector3 next) {
    if (characterController->IsGrounded()) {
        // On the ground x and z take the proposal whole. The y set here is provisional, since
        // ApplyGravity replaces it later in the frame while the mover is grounded.
        return {next.x, current.y + next.y, next.z};
    }
    if (!airControl) {
        return current;
    }
    // In the air the velocity only drifts towards the proposal, and y is left to gravity. An
    // airControlPersent of 2 in a 0.02 s frame moves x and z by 4 % of the gap.
    const float rate = inputVector == Vector2(0.0f) ? kIdleAirControlRate : airControlPersent;
    const float t = std::clamp(rate * engine::Time::DeltaTime(), 0.0f, 1.0f);
    return {engine::Lerp(current.x, next.x, t), current.y, engine::Lerp(current.z, next.z, t)};
}

// Standing still or being off the ground replaces the whole set of flags, while moving on the
// ground edits the existing one, so a flag not touched there, such as Climbing, survives.
// Crouched, Jumped and Zooming are refreshed in all cases.
void FPCController::CalculateControllerState() {
    ControllerState state = controllerState;
    if (currentSpeed == 0.0f) {
        state = isGrounded ? ControllerState::Idle : ControllerState::InAir;
    } else if (!isGrounded) {
        state = ControllerState::InAir;
    } else {
        // Exact comparison is possible because CalculateMovementSpeed picks one of the speed
        // fields and applies at most one of these two factors. A crouch or zoom speed that equals
        // none of the products sets no movement flag.
        const auto matches = [this](float speed) {
            return currentSpeed == speed || currentSpeed == speed * backwardsSpeedPercent ||
                   currentSpeed == speed * sideSpeedPercent;
        };
        state &= ~(ControllerState::Idle | ControllerState::Walking | ControllerState::InAir);
        if (matches(walkSpeed)) {
            state |= ControllerState::Walking;
        }
        SetFlags(state, ControllerState::Running, matches(runSpeed));
        // At the unreduced sprintSpeed the acceleration conditions must hold too, so another speed
        // configured to the same value does not count as sprinting by itself.
        SetFlags(state, ControllerState::Sprinting,
                 (CanAccelerate() && currentSpeed == sprintSpeed) ||
                     currentSpeed == sprintSpeed * backwardsSpeedPercent ||
                     currentSpeed == sprintSpeed * sideSpeedPercent);
    }
    SetFlags(state, ControllerState::Crouched, isCrouched);
    SetFlags(state, ControllerState::Jumped, isJumped);
    SetFlags(state, ControllerState::Zooming, IsZooming());
    controllerState = state;
}

void FPCController::ApplyGravity() {
    const bool custom = locomotionType == LocomotionType::Custom;
    if (custom && !(customLocomotion && customLocomotion->UseGravity())) {
        return;
    }
    if (characterController->IsGrounded()) {
        // On the ground y is set afresh and not accumulated, so no fall speed builds up while
        // standing; the downward push holds the mover against the ground.
        moveVector.y = -stickToGroundForce;
        HandleSprint();
        HandleCrouch();
    } else if (HasRoofObstacle()) {
        // Taken off once per frame, without a time factor, so a rise beneath a roof ends within a
        // few frames: from 5 with a force of 2, y goes to 3, 1 and -1.
        moveVector.y -= stickToGroundForce;
    } else {
        // Adds acceleration times frame time to the velocity; ApplyLocomotion multiplies by the
        // frame time again to get a distance. Gravity of -9.81 with a multiplier of 2 changes y by
        // about -0.39 in a 0.02 s frame.
        moveVector += engine::Physics::GetGravity() * gravityMultiplier * engine::Time::DeltaTime();
    }
    // Comes last so that jumpForce replaces the y set above; run earlier, the jump would be
    // overwritten by the ground push.
    HandleJump();
}

void FPCController::HandleSprint() {
    if (AInput::GetButtonDown(INC::Sprint)) {
        Crouch(false);
    }
}

void FPCController::HandleCrouch() {
    if (!isCrouched) {
        if (AInput::GetButtonDown(INC::Crouch) && !AInput::GetButton(INC::Sprint)) {
            Crouch(true);
        }
        return;
    }
    // With Trigger a second press stands the character up; otherwise releasing the button does. A
    // release beneath a roof leaves the character crouched until a later release with headroom.
    if (crouchActionType == InputHandleType::Trigger) {
        if (AInput::GetButtonDown(INC::Crouch) && !HasRoofObstacle()) {
            Crouch(false);
        }
    } else if (AInput::GetButtonUp(INC::Crouch) && !HasRoofObstacle()) {
        Crouch(false);
    }
}

// Assigns jumpForce as the vertical velocity instead of adding it, so a jump in mid-fall starts
// upwards as fast as one from the ground. OnUpdate zeroes storedJumpCount in frames whose ground
// test hit.
void FPCController::HandleJump() {
    if ((!jumpInAir && !isGrounded) || storedJumpCount >= jumpCount || !AInput::GetButtonDown(INC::Jump) ||
        isCrouched) {
        return;
    }
    moveVector.y = jumpForce;
    isJumped = true;
    // The state of this frame was computed before the jump; readers after this frame step see it.
    SetFlags(controllerState, ControllerState::Jumped, true);
    ++storedJumpCount;
    onJumpCallback.Raise();
}

void FPCController::ApplyLocomotion() {
    engine::CharacterMover* mover = characterController.Get();
    collisionFlags = mover->Move(moveVector * engine::Time::DeltaTime());
    if (!onMoveCallback.Empty()) {
        onMoveCallback.Raise(mover->GetVelocity());
    }
}

void FPCController::SprintEffectHandler() {
    CameraControl* camera = GetCameraControl();
    if (!cameraControlEnabled || !useSprintEffect || camera == nullptr) {
        return;
    }
    // The press is looked at only in its own frame and needs exactly sprintSpeed, so a sprint
    // slowed by a percentage leaves the view alone. The release restores the default whether or
    // not the press changed it.
    if (AInput::GetButtonDown(INC::Sprint) && sprintSpeed == currentSpeed) {
        camera->ChangeFieldOfView(sprintFOVAnimation, true);
    } else if (AInput::GetButtonUp(INC::Sprint)) {
        camera->ChangeFieldOfView(camera->GetDefaultFOVSettings(), true);
    }
}

bool FPCController::HasWallObstacle() const {
    const engine::CharacterMover* mover = characterController.Get();
    if (mover == nullptr || finalMoveDirection == Vector3(0.0f)) {
        return false;
    }
    // The ray starts on the capsule's axis, so the radius is added to make wallCheckRange count
    // from its surface. The zero direction is ruled out above because it gives nothing to cast
    // along.
    return engine::Physics::Raycast(GetTransform().GetPosition() + mover->GetCenter(), finalMoveDirection,
                                    wallCheckRange + mover->GetRadius(), wallCullingLayer,
                                    engine::QueryTriggerInteraction::Ignore);
}

bool FPCController::HasRoofObstacle() const {
    const Vector3 position = GetTransform().GetPosition();
    const Vector3 standingHead = position + engine::Vectors::Up * defaultControllerHeight;
    const engine::CharacterMover* mover = characterController.Get();
    // Level meshes are hollow: a sphere placed at the standing height inside a thick roof touches no
    // face. So sweep it from the top of the crouched capsule (inside it, clear of everything) up to the
    // standing height, and meet the roof's underside on the way.
    const float startHeight =
        mover != nullptr ? mover->GetSkinWidth() + crouchControllerHeight - mover->GetRadius() : 0.0f;
    // With a standing height of 2, a crouched height of 1, skin 0.08 and radius 0.3 the sweep
    // starts at 0.78 and covers 1.22. A crouched height of 2.4 would start it at 2.18, leaving
    // nothing to sweep, hence the plain sphere test below.
    const float distance = defaultControllerHeight - startHeight;
    if (mover == nullptr || distance <= 0.0f) {
        return engine::Physics::CheckSphere(standingHead, roofCheckRadius, roofCullingLayer,
                                            engine::QueryTriggerInteraction::Ignore);
    }
    engine::RaycastHit hit;
    return engine::Physics::SphereCast(position + engine::Vectors::Up * startHeight, roofCheckRadius,
                                       engine::Vectors::Up, hit, distance, roofCullingLayer,
                                       engine::QueryTriggerInteraction::Ignore);
}

void FPCController::Crouch(bool crouch) {
    if (crouchCoroutineObject) {
        crouchCoroutineObject->Start([this](bool value) { return CrouchProcessing(value); }, crouch, true);
    }
}

// Blends the capsule and camera towards the crouched or standing measurements, one step per frame.
// isCrouched changes before the first step, so speed and jump rules switch at the start of the
// movement, not at its end.
engine::Routine FPCController::CrouchProcessing(bool crouch) {
    isCrouched = crouch;
    float time = 0.0f;
    const float rate = crouchDuration > 0.0f ? 1.0f / crouchDuration : kInstantCrouchRate;
    const float targetHeight = crouch ? crouchControllerHeight : defaultControllerHeight;
    const Vector3 targetCenter = crouch ? crouchControllerCenter : defaultControllerCenter;
    const CameraControl* camera = GetCameraControl();
    engine::Ref<engine::Transform> pivot = camera != nullptr ? camera->GetPivotTransform() : nullptr;
    Vector3 cameraPosition = pivot ? pivot->GetLocalPosition() : Vector3(0.0f);
    const float cameraTargetHeight = crouch ? crouchCameraHeight : defaultCameraHeight;
    while (time < 1.0f) {
        time += engine::Time::DeltaTime() * rate;
        // Each step blends from the present value and not from the starting one, so a change of
        // mind midway continues without a jump. Two steps with blend 0.5 take a height of 2
        // towards 1 through 1.5 to 1.25. The curve has to reach 1 at its end, or the movement
        // stops short of the target.
        const float blend = std::clamp(crouchCurve.Evaluate(time), 0.0f, 1.0f);
        if (engine::CharacterMover* mover = characterController.Get()) {
            mover->SetHeight(engine::Lerp(mover->GetHeight(), targetHeight, blend));
            mover->SetCenter(engine::Lerp(mover->GetCenter(), targetCenter, blend));
        }
        // Only y is blended; x and z keep the values read when the routine began and are written
        // back at each step.
        cameraPosition.y = engine::Lerp(cameraPosition.y, cameraTargetHeight, blend);
        if (engine::Transform* transform = pivot.Get()) {
            transform->SetLocalPosition(cameraPosition);
        }
        co_await engine::NextFrame{};
    }
}

void FPCController::PlayLandingEffect(float amount) {
    // A dip needs a transform to move (and a routine that ends at once would hold the handle).
    if (!cameraLandingEffectCoroutineObject || !cameraLandingEffect ||
        cameraLandingEffect->GetCamera() == nullptr) {
        return;
    }
    // CameraControlHandler asks this routine object whether a dip is playing, so starting the
    // effect any other way would let the head bob run at the same time.
    cameraLandingEffectCoroutineObject->Start(
        [this](float inAir) { return cameraLandingEffect->PlayEffect(inAir); }, amount);
}

void FPCController::OnControllerHit(const engine::ControllerHit& hit) {
    const engine::CharacterMover* mover = characterController.Get();
    // Equality, not a bit test: touching nothing but the ground pushes no bodies, while ground and
    // side contact together still does.
    if (mover == nullptr || mover->GetCollisionFlags() == engine::CollisionFlags::Below) {
        return;
    }
    engine::Rigidbody* body = hit.rigidbody.Get();
    if (body == nullptr || body->IsKinematic()) {
        return;
    }
    // The impulse is a tenth of the mover's velocity, so walking into a body at 5 m/s gives it
    // 0.5, which moves light bodies more than heavy ones.
    body->AddForceAtPosition(mover->GetVelocity() * kPushFactor, hit.point, engine::ForceMode::Impulse);
}

// Removes the layers from all three masks in place, so the effect of repeated calls adds up. An
// unknown name is logged and skipped, and the remaining names are still handled.
void FPCController::ExcludeCullingLayers(std::span<const std::string_view> layerNames) {
    for (const std::string_view layerName : layerNames) {
        const int layer = engine::Layers::NameToLayer(layerName);
        if (layer < 0) {
            engine::Log::Warning(VeltraExtension::GetPath(GetTransform()) + ": there is no layer named '" +
                                 std::string(layerName) +
                                 "' to leave out of the ground, roof and wall tests");
            continue;
        }
        groundCullingLayer = VeltraExtension::ExcludeLayer(groundCullingLayer, layer);
        roofCullingLayer = VeltraExtension::ExcludeLayer(roofCullingLayer, layer);
        wallCullingLayer = VeltraExtension::ExcludeLayer(wallCullingLayer, layer);
    }
}

} // namespace VeltraFPSRuntime
